/*
 * Loads nested property text of the form "namespace id : parent { name = value }".
 * createNonRefCounted reads the file named before any '#' and runs Parser over the whole text into
 * a root Properties. If a '#id' follows, it returns a deep copy of that direct child namespace
 * instead of the root. Parser keeps a stack of open namespaces with the root at the bottom, plus a
 * header waiting for its "{". Each trimmed line adds a property to the innermost namespace, opens
 * or closes one, or sets the pending header, and the first bad line stops parsing with its number.
 */
#include "engine/base/data/Properties.h"

#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace cocos2d {

namespace {

const char kBlanks[] = " \t\r";

std::string trimmed(const std::string& text) {
    // The blanks are space, tab and CR, so "  a = b \r" becomes "a = b" and an all-blank line
    // becomes empty.
    const size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string::npos)
        return std::string();
    return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

} // namespace

// Reads the text line by line into a tree; the first fault ends the reading.
class Properties::Parser {
public:
    // The root sits at the bottom of the stack, and the "}" check below never pops it.
    explicit Parser(Properties* root) : _open{root} {}

    // The line number of the first fault, or 0 when the text is well formed.
    int parse(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            if (!take(trimmed(line)))
                return number;
        }
        return _open.size() == 1 && !_pending ? 0 : number + 1;
    }

private:
    bool take(const std::string& line) {
        // Comments are recognised only as whole lines starting with "//" after trimming.
        if (line.empty() || line.compare(0, 2, "//") == 0)
            return true;
        if (line == "{")
            return _pending && open(std::move(_pending));
        if (_pending)
            return false; // a namespace line must be followed by its "{"
        if (line == "}") {
            // A "}" with only the root open closes more than was opened.
            if (_open.size() == 1)
                return false;
            _open.pop_back();
            return true;
        }
        // Any line containing '=' is a property, and only the first '=' splits it, so "a = b=c"
        // gives the value "b=c". The value may be empty, but the name may not.
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            const std::string name = trimmed(line.substr(0, equals));
            if (name.empty())
                return false;
            _open.back()->_properties.emplace_back(name, trimmed(line.substr(equals + 1)));
            return true;
        }
        return header(line);
    }

    // "name [id] [: parent] [{]"
    bool header(std::string line) {
        // The line cannot be empty here, because take returned early for empty lines.
        const bool opens = line.back() == '{';
        if (opens)
            line = trimmed(line.substr(0, line.size() - 1));
        auto properties = std::unique_ptr<Properties>(new Properties());
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            properties->_parentId = trimmed(line.substr(colon + 1));
            line = trimmed(line.substr(0, colon));
        }
        std::istringstream words(line);
        std::string extra;
        // A header needs a namespace word, may have an id, and nothing more. "sprite hero : base"
        // is accepted with parent "base", while "sprite hero extra" is a fault.
        if (!(words >> properties->_namespace) || (words >> properties->_id && words >> extra))
            return false;
        if (opens)
            return open(std::move(properties));
        _pending = std::move(properties);
        return true;
    }

    bool open(std::unique_ptr<Properties> properties) {
        // _open includes the root, so this refuses a namespace that would sit more than kMaxDepth
        // levels below the root.
        if (static_cast<int>(_open.size()) > kMaxDepth)
            return false;
        Properties* added = properties.get();
        // The parent takes ownership. The raw pointer kept on the stack stays valid because moving
        // the unique_ptr does not move the object.
        _open.back()->_namespaces.push_back(std::move(properties));
        _open.push_back(added);
        return true;
    }

    std::vector<Properties*> _open;
    std::unique_ptr<Properties> _pending;
};

Properties* Properties::createNonRefCounted(const std::string& url) {
    const size_t hash = url.find('#');
    const std::string file = url.substr(0, hash);
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    // The size is checked before the text is read, so an oversized file is never loaded.
    if (path.empty() || files->getFileSize(path) > static_cast<long>(kMaxFileSize)) {
        log("Properties: cannot read \"%s\"", file.c_str());
        return nullptr;
    }
    auto root = std::unique_ptr<Properties>(new Properties());
    // A nonzero result is the line of the first fault, and the partly built tree is discarded.
    if (const int line = Parser(root.get()).parse(files->getStringFromFile(path))) {
        log("Properties: \"%s\" is not well formed at line %d", file.c_str(), line);
        return nullptr;
    }
    // With no fragment, the caller receives the whole tree and owns it.
    if (hash == std::string::npos)
        return root.release();
    const Properties* chosen = root->getNamespace(url.substr(hash + 1));
    if (!chosen) {
        log("Properties: \"%s\" has no namespace \"%s\"", file.c_str(), url.substr(hash + 1).c_str());
        return nullptr;
    }
    // The chosen namespace belongs to root, which is destroyed on return, so a deep copy is handed
    // out instead.
    return chosen->copy().release();
}

const char* Properties::getString(const std::string& name) const {
    // Duplicate names are all kept, and the first one wins.
    for (const auto& property : _properties)
        if (property.first == name)
            return property.second.c_str();
    return nullptr;
}

const Properties* Properties::getNamespace(const std::string& id) const {
    // Only direct child namespaces are searched, and the first one with a matching id wins.
    for (const auto& space : _namespaces)
        if (space->_id == id)
            return space.get();
    return nullptr;
}

// Recursion here is bounded by the parser's depth limit.
std::unique_ptr<Properties> Properties::copy() const {
    auto result = std::unique_ptr<Properties>(new Properties());
    result->_namespace = _namespace;
    result->_id = _id;
    result->_parentId = _parentId;
    result->_properties = _properties;
    for (const auto& space : _namespaces)
        result->_namespaces.push_back(space->copy());
    return result;
}

} // namespace cocos2d
