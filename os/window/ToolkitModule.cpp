/*
 * Opens the toolkit module and hands it the program's host table. toolkitModule caches its first
 * result, null included, in a function-local static, so the folder lookup, the open and the
 * failure log happen only on the first call. openToolkitModule resolves the entry symbol, calls it
 * with the host table's size, and accepts the table only when its size matches this build's.
 */
#include "os/window/ToolkitModule.h"

#include "engine/base/Log.h"
#include "engine/platform/ExecutablePath.h"
#include "engine/platform/ModuleEntry.h"

namespace zant {
namespace os {

namespace {

void logLine(const std::string& line) {
    // Passing the line through "%s" keeps a '%' in it from being read as a format directive.
    cocos2d::log("%s", line.c_str());
}

// Static storage, so the table outlives any module that keeps a pointer to it.
const ToolkitHost programHost{&cocos2d::GLView::addEventSource, &cocos2d::GLView::removeEventSource, &logLine};

} // namespace

const ToolkitModule* openToolkitModule(const std::string& path, std::string& failure) {
    // The toolkit's symbols stay out of the program's way.
    const auto entry = reinterpret_cast<ToolkitModuleEntry>(cocos2d::moduleEntry(path, kToolkitModuleEntry, failure));
    if (!entry)
        return nullptr;
    const ToolkitModule* module = entry(sizeof(ToolkitHost), &programHost);
    // A null table and a size mismatch are both reported as coming from another build.
    if (!module || module->size != sizeof(ToolkitModule)) {
        failure = path + " is from another build";
        return nullptr;
    }
    return module;
}

const ToolkitModule* toolkitModule() {
    static const ToolkitModule* const module = [] {
        const std::string folder = cocos2d::executableFolder();
        // This reason is the one logged when the folder is empty and no open is tried.
        std::string failure = "the executable's folder is unknown";
        const ToolkitModule* opened =
            folder.empty() ? nullptr : openToolkitModule(folder + kToolkitModuleFile, failure);
        if (!opened)
            cocos2d::log("zant-client: no toolkit module (%s): web views and dialogs are unavailable", failure.c_str());
        return opened;
    }();
    return module;
}

} // namespace os
} // namespace zant
