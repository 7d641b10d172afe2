/*
 * Keeps the player's paths in a stored form and turns them back into full paths on demand. Each
 * path setter stores its text and then reruns normalize, which rewrites separators, gives the
 * project folder a trailing '/', and collapses the writable path, the script file and each package
 * path piece against the project folder through the "$(PROJDIR)" macro. expandProjectPath undoes
 * that collapse, so the Path and FullPath getters and validate see real locations while the plain
 * getters return the stored form. The frame size and scale setters drop non-positive values and
 * keep the old ones.
 */
#include "player/settings/ProjectSettings.h"

#include <utility>

#include "engine/platform/FileUtils.h"
#include "player/settings/PathList.h"

namespace {

constexpr char kSeparator = '/';

// An empty path stays empty, so an unset path is never turned into a bare "/" that isAbsolutePath
// would take for the root.
void appendSeparatorIfMissing(std::string& path) {
    if (!path.empty() && path.back() != kSeparator) {
        path += kSeparator;
    }
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // compare clips the length to the text, so a text shorter than the prefix gives false instead
    // of throwing.
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

ProjectSettings::ProjectSettings() {
    // With every path empty, normalize leaves the writable path and the script file as the macro
    // followed by '/', which expandProjectPath turns back into the project folder.
    normalize();
}

bool ProjectSettings::isAbsolutePath(const std::string& path) {
    // Only a leading '/' counts as absolute; any other form, a drive letter included, is handled
    // as relative.
    return !path.empty() && path.front() == kSeparator;
}

void ProjectSettings::setProjectDir(const std::string& path) {
    _projectDir = path;
    normalize();
}

void ProjectSettings::setScriptFile(const std::string& path) {
    _scriptFile = path;
    normalize();
}

void ProjectSettings::setWritablePath(const std::string& path) {
    _writablePath = path;
    normalize();
}

void ProjectSettings::addPackagePath(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // Pieces are joined with ';'; the normalize call below then collapses each piece, the new one
    // included.
    if (!_packagePath.empty()) {
        _packagePath += ';';
    }
    _packagePath += path;
    normalize();
}

std::vector<std::string> ProjectSettings::getPackagePathList() const {
    return player::splitNonEmpty(_packagePath);
}

// One pass from left to right: a project folder that itself holds the macro text must not make
// the replacement run forever.
std::string ProjectSettings::getExpandedPackagePath() const {
    const std::string macro = kProjectDirMacro;
    std::string expanded;
    std::string::size_type start = 0;
    // Each search resumes after the macro just replaced, in the stored text and not in expanded:
    // "$(PROJDIR)a;$(PROJDIR)b" with project "/p/" gives "/p/a;/p/b" before the trailing
    // separators are added.
    for (auto found = _packagePath.find(macro); found != std::string::npos; found = _packagePath.find(macro, start)) {
        expanded.append(_packagePath, start, found - start).append(_projectDir);
        start = found + macro.size();
    }
    expanded.append(_packagePath, start, std::string::npos);
    if (!expanded.empty() && expanded.back() != ';') {
        expanded += ';';
    }
    expanded += ';';
    return player::rewriteSeparators(expanded);
}

void ProjectSettings::setFrameSize(const cocos2d::Size& size) {
    // A size with a zero or negative side is ignored, so the frame keeps its last valid size.
    if (size.width > 0.0f && size.height > 0.0f) {
        _frameSize = size;
    }
}

void ProjectSettings::makeFrameLandscape() {
    // A square frame is neither landscape nor portrait; swapping its sides changes nothing.
    if (!isFrameLandscape()) {
        changeFrameOrientation();
    }
}

void ProjectSettings::makeFramePortrait() {
    if (isFrameLandscape()) {
        changeFrameOrientation();
    }
}

void ProjectSettings::changeFrameOrientation() {
    std::swap(_frameSize.width, _frameSize.height);
}

void ProjectSettings::setFrameScale(float scale) {
    if (scale > 0.0f) {
        _frameScale = scale;
    }
}

std::string ProjectSettings::getDebugLogFullPath() const {
    // A relative log name is joined straight to the project folder, relying on normalize having
    // given that folder a trailing '/': "debug.log" with "/p/" gives "/p/debug.log".
    return isAbsolutePath(_debugLogFile) ? _debugLogFile : _projectDir + _debugLogFile;
}

std::string ProjectSettings::expandProjectPath(const std::string& path) const {
    if (isAbsolutePath(path)) {
        return path;
    }
    // An empty path stands for the project folder itself.
    if (path.empty()) {
        return _projectDir;
    }
    // A relative path without the macro is returned unchanged, not joined to the project folder.
    if (!startsWith(path, kProjectDirMacro)) {
        return path;
    }
    std::string rest = path.substr(std::char_traits<char>::length(kProjectDirMacro));
    // The '/' after the macro is dropped because the project folder already ends with one:
    // "$(PROJDIR)/src/main.lua" with "/p/" gives "/p/src/main.lua".
    if (!rest.empty() && rest.front() == kSeparator) {
        rest.erase(0, 1);
    }
    return _projectDir + rest;
}

std::string ProjectSettings::collapseProjectPath(const std::string& path) const {
    const std::string macro = kProjectDirMacro;
    if (isAbsolutePath(path)) {
        // The prefix test relies on the project folder's trailing '/': with "/p/", "/p/res/a.png"
        // becomes "$(PROJDIR)/res/a.png" while "/pq/a.png" stays absolute.
        if (!_projectDir.empty() && startsWith(path, _projectDir)) {
            return macro + kSeparator + path.substr(_projectDir.size());
        }
        return path;
    }
    // Text that already starts with the macro is kept, so collapsing a stored path changes
    // nothing.
    if (startsWith(path, macro)) {
        return path;
    }
    // Any other relative path, the empty one included, is taken as relative to the project folder:
    // "res" becomes "$(PROJDIR)/res".
    return macro + kSeparator + path;
}

void ProjectSettings::normalize() {
    _projectDir = player::rewriteSeparators(_projectDir);
    _scriptFile = player::rewriteSeparators(_scriptFile);
    _writablePath = player::rewriteSeparators(_writablePath);
    _packagePath = player::rewriteSeparators(_packagePath);

    // The trailing '/' must be added before the collapses below, since collapseProjectPath cuts
    // the project folder off as a prefix. An unset writable path takes the project folder, which
    // then collapses to the macro followed by '/'.
    if (!_projectDir.empty()) {
        appendSeparatorIfMissing(_projectDir);
        if (_writablePath.empty()) {
            _writablePath = _projectDir;
        }
    }
    appendSeparatorIfMissing(_writablePath);
    _writablePath = collapseProjectPath(_writablePath);
    _scriptFile = collapseProjectPath(_scriptFile);

    std::string packages;
    // Pieces come from player::splitNonEmpty; each is collapsed on its own and the results are
    // rejoined with ';'.
    for (const std::string& piece : player::splitNonEmpty(_packagePath)) {
        if (!packages.empty()) {
            packages += ';';
        }
        packages += collapseProjectPath(piece);
    }
    _packagePath = packages;
}

bool ProjectSettings::validate() const {
    // The writable folder and the script are checked through their expanded forms, so
    // macro-prefixed values are resolved first.
    auto* files = cocos2d::FileUtils::getInstance();
    return files->isDirectoryExist(_projectDir) && files->isDirectoryExist(getWritableFullPath()) &&
           files->isFileExist(getScriptFilePath());
}
