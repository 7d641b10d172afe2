/*
 * Builds and sends the player's custom events. Each dispatch helper makes an event on its own
 * stack, fills the data string, and for menu clicks also the menu item as user data. It then hands
 * the event to the director's dispatcher, which delivers it before the helper returns. The
 * menu-click data is a small JSON object written by rapidjson.
 */
#include "player/services/AppEvent.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Director.h"
#include "engine/base/events/EventDispatcher.h"

AppEvent::AppEvent(const std::string& eventName, int type)
    : cocos2d::EventCustom(eventName), _eventName(eventName), _eventType(type) {}

AppEvent::~AppEvent() = default;

std::string AppEvent::menuClickedData(const std::string& menuId) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("data");
    writer.String(menuId.c_str(), static_cast<rapidjson::SizeType>(menuId.size()));
    writer.Key("name");
    writer.String("menuClicked");
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void AppEvent::dispatchMenuClicked(const std::string& menuId, void* menuItem) {
    AppEvent event(kMenuClickedName, kMenuClickedType);
    event.setDataString(menuClickedData(menuId));
    event.setUserData(menuItem);
    // The event lives in this stack frame, so a listener must not keep its address after dispatch
    // returns.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void AppEvent::dispatchFileDropped(const std::string& utf8Path) {
    AppEvent event(kFileDroppedName, kFileDroppedType);
    event.setDataString(utf8Path);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}
