#include "engine/2d/MenuItem.h"

#include "engine/base/Retained.h"

namespace cocos2d {

MenuItem* MenuItem::create(const std::function<void(Ref*)>& callback) {
    MenuItem* item = create();
    if (item)
        item->_callback = callback;
    return item;
}

void MenuItem::activate() {
    if (!_enabled)
        return;
    // The callback may drop the last other reference to this item, or replace itself.
    const Retained<MenuItem> keep(this);
    if (_callback) {
        const std::function<void(Ref*)> callback = _callback;
        callback(this);
    }
    BasicScriptData data(this);
    ScriptEvent event(ScriptEventKind::MenuClick, &data);
    ScriptEngineManager::sendEventToScript(event);
}

} // namespace cocos2d
