#pragma once

// A property file: nested namespaces of "name = value" pairs.
//
//   // a comment
//   material wood : base
//   {
//       shininess = 8
//       technique
//       {
//           pass = 0
//       }
//   }
//
// A namespace line is a namespace name, an optional id and an optional ": parent id"; its "{"
// may stand on the same line or the next. The outermost object is an unnamed namespace holding
// the file's top-level namespaces and properties.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cocos2d {

class Properties {
public:
    // Nesting deeper than this, like a file larger than kMaxFileSize, is refused.
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxFileSize = 16 << 20;

    // The file at `url` (looked up by FileUtils) read into a new object the caller deletes; null,
    // with a log line, when it cannot be read or is not well formed. "file#id" answers the
    // top-level namespace of that id instead (a copy the caller deletes).
    static Properties* createNonRefCounted(const std::string& url);

    const std::string& getNamespace() const { return _namespace; }
    const std::string& getId() const { return _id; }
    const std::string& getParentId() const { return _parentId; }
    // The value of `name`, or null when there is none.
    const char* getString(const std::string& name) const;
    bool exists(const std::string& name) const { return getString(name) != nullptr; }
    // Nested namespaces in file order; owned by this object.
    const std::vector<std::unique_ptr<Properties>>& getNamespaces() const { return _namespaces; }
    const Properties* getNamespace(const std::string& id) const;

private:
    class Parser;

    Properties() = default;
    std::unique_ptr<Properties> copy() const;

    std::string _namespace;
    std::string _id;
    std::string _parentId;
    std::vector<std::pair<std::string, std::string>> _properties;
    std::vector<std::unique_ptr<Properties>> _namespaces;
};

} // namespace cocos2d
