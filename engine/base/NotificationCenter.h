#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace cocos2d {

// The legacy notification center, reduced to what scripts use: observers registered by name
// with a script handler id. Main thread only.
class __NotificationCenter : public Ref {
public:
    static __NotificationCenter* getInstance();

    // One script observer per name; registering a name again replaces its handler.
    void registerScriptObserver(const std::string& name, int handler);
    void unregisterScriptObserver(const std::string& name);
    // 0 when no script observer has that name.
    int getObserverHandlerByName(const std::string& name) const;

private:
    std::unordered_map<std::string, int> _scriptObservers;
};

} // namespace cocos2d
