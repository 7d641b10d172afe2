#pragma once

#include <functional>

#include "engine/2d/Node.h"

namespace cocos2d {

// A clickable entry of a Menu. Activating an enabled item calls its callback and tells the
// script engine (a MenuClick event with the item).
class MenuItem : public Node {
public:
    CREATE_FUNC(MenuItem);
    static MenuItem* create(const std::function<void(Ref*)>& callback);

    virtual void activate();
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Shown pressed while a touch that began on the item stays on it.
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    void setCallback(const std::function<void(Ref*)>& callback) { _callback = callback; }

protected:
    MenuItem() = default;

private:
    bool _enabled = true;
    bool _selected = false;
    std::function<void(Ref*)> _callback;
};

} // namespace cocos2d
