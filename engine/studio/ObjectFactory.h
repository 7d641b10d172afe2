#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace cocos2d {

class Ref;

// Makes objects by class name for the studio readers: a layout file names a class that a game
// registered here (GUIReader). Main thread.
class ObjectFactory {
public:
    using Instance = Ref* (*)();
    using InstanceFunc = std::function<Ref*()>;

    // How to make one class: a plain function or a function object (the function object wins).
    struct TInfo {
        TInfo() = default;
        TInfo(const std::string& type, Instance instance) : _class(type), _fun(instance) {}
        TInfo(const std::string& type, const InstanceFunc& instance) : _class(type), _func(instance) {}

        std::string _class;
        Instance _fun = nullptr;
        InstanceFunc _func;
    };

    static ObjectFactory* getInstance();
    static void destroyInstance();

    // Registers the class, replacing an earlier registration of the same name.
    void registerType(const TInfo& info);
    void unregisterType(const std::string& type);
    bool isRegistered(const std::string& type) const;
    // The made object (autoreleased by its maker), or null for an unknown class or a maker that
    // made nothing.
    Ref* createObject(const std::string& type);
    void removeAll() { _typeMap.clear(); }

private:
    ObjectFactory() = default;

    std::unordered_map<std::string, TInfo> _typeMap;
};

} // namespace cocos2d
