#pragma once

#include <string>

#include "engine/base/events/EventCustom.h"

// The custom event by which the player tells the game about player-level happenings: a click on
// a player menu item ("APP.EVENT", type 1) and a file dropped on the window ("APP.EVENT.DROP",
// type 2). Created, dispatched and destroyed on the main thread.
class AppEvent : public cocos2d::EventCustom {
public:
    static constexpr const char* kMenuClickedName = "APP.EVENT";
    static constexpr int kMenuClickedType = 1;
    static constexpr const char* kFileDroppedName = "APP.EVENT.DROP";
    static constexpr int kFileDroppedType = 2;

    AppEvent(const std::string& eventName, int type);
    ~AppEvent() override;

    std::string getDataString() const { return _dataString; }
    void setDataString(const std::string& text) { _dataString = text; }
    int getEventType() const { return _eventType; }
    void setEventType(int type) { _eventType = type; }

    // {"data":"<menu id>","name":"menuClicked"} with no blanks; the id is escaped as JSON needs.
    static std::string menuClickedData(const std::string& menuId);

    // Send the event synchronously through the director's event dispatcher. The menu item
    // travels as the event's user data.
    static void dispatchMenuClicked(const std::string& menuId, void* menuItem);
    static void dispatchFileDropped(const std::string& utf8Path);

private:
    std::string _eventName;
    std::string _dataString;
    int _eventType;
};
