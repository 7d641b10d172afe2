/*
 * Keeps a map from class name to node loader. There is one shared library, built on first use with
 * the default loaders registered, and any number of separate autoreleased libraries that start
 * empty. Registering a name again replaces its loader in place. A pointer from getNodeLoader stays
 * valid until that class is unregistered.
 */
#include "engine/builder/NodeLoaderLibrary.h"

#include "engine/base/Macros.h"

#include <algorithm>
#include <new>
#include <vector>

namespace cocosbuilder {

namespace {

NodeLoaderLibrary* s_shared = nullptr;

} // namespace

// Built and filled on the first call. Later calls return the same library until destroyInstance.
NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    if (!s_shared) {
        s_shared = new NodeLoaderLibrary();
        s_shared->registerDefaultNodeLoaders();
    }
    return s_shared;
}

void NodeLoaderLibrary::destroyInstance() {
    // Releases the shared library and nulls the pointer, so the next getInstance builds a fresh
    // one and registers the defaults again.
    CC_SAFE_RELEASE_NULL(s_shared);
}

NodeLoaderLibrary* NodeLoaderLibrary::library() {
    auto* library = new (std::nothrow) NodeLoaderLibrary();
    if (library)
        library->autorelease();
    return library;
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader loader) {
    _loaders[className] = std::move(loader);
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    _loaders.erase(className);
}

const NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    const auto found = _loaders.find(className);
    return found == _loaders.end() ? nullptr : &found->second;
}

std::string NodeLoaderLibrary::classNames() const {
    std::vector<std::string> names;
    for (const auto& entry : _loaders)
        names.push_back(entry.first);
    // Sorted because the map's order is unspecified, which keeps messages stable from run to run.
    // An empty library gives an empty string.
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

} // namespace cocosbuilder
