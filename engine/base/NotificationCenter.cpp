/*
 * Maps notification names to script handler ids in one process-wide center that is created on
 * first use and never deleted.
 */
#include "engine/base/NotificationCenter.h"

namespace cocos2d {

__NotificationCenter* __NotificationCenter::getInstance() {
    // The static is initialised only once, even under concurrent first calls; the center is never
    // released, so it lives until the process exits.
    static __NotificationCenter* center = new __NotificationCenter();
    return center;
}

void __NotificationCenter::registerScriptObserver(const std::string& name, int handler) {
    _scriptObservers[name] = handler;
}

void __NotificationCenter::unregisterScriptObserver(const std::string& name) {
    _scriptObservers.erase(name);
}

int __NotificationCenter::getObserverHandlerByName(const std::string& name) const {
    auto found = _scriptObservers.find(name);
    return found == _scriptObservers.end() ? 0 : found->second;
}

} // namespace cocos2d
