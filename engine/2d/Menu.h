#pragma once

#include "engine/2d/Layer.h"
#include "engine/2d/MenuItem.h"
#include "engine/base/data/Value.h"
#include "engine/base/data/Vector.h"

namespace cocos2d {

class Event;
class Touch;

// A layer holding menu items. It takes touches one at a time with scene-graph priority: a touch
// that begins on an enabled, visible item is claimed and swallowed, the item under it is shown
// pressed while it moves, and the item it ends on is activated. A disabled or hidden menu (or one
// inside a hidden node) takes no touch.
class Menu : public Layer {
public:
    CREATE_FUNC(Menu);
    static Menu* createWithArray(const Vector<MenuItem*>& items);

    bool init() override;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Lays the items out in rows holding the given numbers of items, top to bottom, each row
    // centred on the menu.
    void alignItemsInColumnsWithArray(const ValueVector& rows);
    // Lays the items out in columns holding the given numbers of items, left to right.
    void alignItemsInRowsWithArray(const ValueVector& columns);

    // A touch in progress is dropped without activating anything.
    void onExit() override;

protected:
    Menu() = default;
    ~Menu() override;

private:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    // Releases the item shown pressed; the next touch may begin.
    void stopTracking();

    // The front-most enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(Touch* touch) const;
    // Shows `item` pressed (null: none), the item shown before released.
    void select(MenuItem* item);
    bool isShownOnStage() const;

    // Places the items in lines of the given lengths; `rows` puts the lines one below the other.
    void alignInLines(const ValueVector& lengths, bool rows);

    bool _enabled = true;
    bool _tracking = false;
    // Retained while shown pressed.
    MenuItem* _selectedItem = nullptr;
};

} // namespace cocos2d
