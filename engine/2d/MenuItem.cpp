#include "engine/2d/MenuItem.h"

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
    if (_callback)
        _callback(this);
    BasicScriptData data(this);
    ScriptEvent event(ScriptEventKind::MenuClick, &data);
    ScriptEngineManager::sendEventToScript(event);
}

} // namespace cocos2d
