/*
 * Keeps a table from class name to maker as a singleton made on first use. registerType adds or
 * replaces a TInfo under its _class, and createObject looks the name up and calls the function
 * object if it is set, otherwise the plain function.
 */
#include "engine/studio/ObjectFactory.h"

namespace cocos2d {

namespace {
ObjectFactory* s_instance = nullptr;
}

ObjectFactory* ObjectFactory::getInstance() {
    if (!s_instance)
        s_instance = new ObjectFactory();
    return s_instance;
}

void ObjectFactory::destroyInstance() {
    // Deleting the instance drops every registration, so the next getInstance starts empty.
    delete s_instance;
    s_instance = nullptr;
}

void ObjectFactory::registerType(const TInfo& info) {
    _typeMap[info._class] = info;
}

void ObjectFactory::unregisterType(const std::string& type) {
    _typeMap.erase(type);
}

bool ObjectFactory::isRegistered(const std::string& type) const {
    return _typeMap.count(type) != 0;
}

Ref* ObjectFactory::createObject(const std::string& type) {
    const auto found = _typeMap.find(type);
    if (found == _typeMap.end())
        return nullptr;
    // A copy: the maker may register or unregister types while it runs.
    const TInfo info = found->second;
    if (info._func)
        return info._func();
    return info._fun ? info._fun() : nullptr;
}

} // namespace cocos2d
