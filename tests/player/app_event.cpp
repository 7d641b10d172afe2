// The player's two application events: names, types, data and how they reach listeners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "player/services/AppEvent.h"

namespace {

// Covers a newly made event's defaults, then shows that data and type can still be changed after
// construction.
TEST(AppEvent, NewEventHasNameTypeAndNoData) {
    AppEvent event("APP.EVENT", 1);
    EXPECT_EQ(event.getEventName(), "APP.EVENT");
    EXPECT_EQ(event.getEventType(), 1);
    EXPECT_EQ(event.getDataString(), "");
    EXPECT_EQ(event.getUserData(), nullptr);
    // AppEvent goes through the engine's custom-event path.
    EXPECT_EQ(event.getType(), cocos2d::Event::Type::CUSTOM);

    event.setDataString("x");
    event.setEventType(7);
    EXPECT_EQ(event.getDataString(), "x");
    EXPECT_EQ(event.getEventType(), 7);
}

// A menu id and the exact JSON text expected for it.
struct MenuDataCase {
    const char* menuId;
    const char* json;
};

class MenuClickedData : public testing::TestWithParam<MenuDataCase> {};

// Compared as an exact string, so the key order ("data" before "name") and the absence of blanks
// both matter.
TEST_P(MenuClickedData, DataFirstThenNameWithoutBlanks) {
    EXPECT_EQ(AppEvent::menuClickedData(GetParam().menuId), GetParam().json);
}

// An empty id gives an empty data string, and non-ASCII text passes through unescaped. Quotes,
// backslashes, newlines and tabs are escaped, so an id holding a closing quote stays inside "data"
// and cannot add or override members.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuClickedData,
    testing::Values(MenuDataCase{"VIEWSIZE_ITEM_MENU_3", R"({"data":"VIEWSIZE_ITEM_MENU_3","name":"menuClicked"})"},
                    MenuDataCase{"", R"({"data":"","name":"menuClicked"})"},
                    MenuDataCase{"Thu phóng 50%", R"({"data":"Thu phóng 50%","name":"menuClicked"})"},
                    // Ids that would otherwise break the JSON text, or change its members.
                    MenuDataCase{R"(a"b)", R"({"data":"a\"b","name":"menuClicked"})"},
                    MenuDataCase{R"(x","name":"evil)", R"({"data":"x\",\"name\":\"evil","name":"menuClicked"})"},
                    MenuDataCase{"back\\slash", R"({"data":"back\\slash","name":"menuClicked"})"},
                    MenuDataCase{"line\nbreak\t", R"({"data":"line\nbreak\t","name":"menuClicked"})"}));

// Listens for both events and records what arrives.
class AppEventDispatch : public testing::Test {
protected:
    // Fields are copied while the listener runs, so they can be checked after dispatch; type -1
    // and empty data mark an event that was not an AppEvent.
    struct Received {
        std::string name;
        bool isAppEvent;
        int type;
        std::string data;
        void* userData;
    };

    void SetUp() override {
        auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
        // One listener for each of the two event names, each writing into the same list.
        for (const char* name : {AppEvent::kMenuClickedName, AppEvent::kFileDroppedName}) {
            dispatcher->addCustomEventListener(name, [this](cocos2d::EventCustom* event) {
                // Detects whether the dispatched object really is an AppEvent rather than a plain
                // EventCustom.
                auto* app = dynamic_cast<AppEvent*>(event);
                _received.push_back({event->getEventName(), app != nullptr, app ? app->getEventType() : -1,
                                     app ? app->getDataString() : "", event->getUserData()});
            });
        }
    }
    // Listeners are added to the shared Director's dispatcher, so each test removes them by name;
    // otherwise the next SetUp would add a second listener and every event would be recorded
    // twice.
    void TearDown() override {
        auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
        dispatcher->removeCustomEventListeners(AppEvent::kMenuClickedName);
        dispatcher->removeCustomEventListeners(AppEvent::kFileDroppedName);
    }

    std::vector<Received> _received;
};

TEST_F(AppEventDispatch, MenuClickCarriesJsonAndTheItem) {
    int menuItem = 0;
    AppEvent::dispatchMenuClicked("VIEWSIZE_ITEM_MENU_2", &menuItem);
    // The event is already recorded once dispatchMenuClicked returns.
    ASSERT_EQ(_received.size(), 1u);
    EXPECT_EQ(_received[0].name, "APP.EVENT");
    EXPECT_TRUE(_received[0].isAppEvent);
    // A menu click is type 1 under the name "APP.EVENT", with its data wrapped as JSON.
    EXPECT_EQ(_received[0].type, 1);
    EXPECT_EQ(_received[0].data, R"({"data":"VIEWSIZE_ITEM_MENU_2","name":"menuClicked"})");
    // The user data pointer reaches the listener unchanged.
    EXPECT_EQ(_received[0].userData, &menuItem);
}

TEST_F(AppEventDispatch, DropCarriesTheUtf8PathAndNoUserData) {
    // A drop is type 2 under "APP.EVENT.DROP", and its data is the bare path with no JSON around
    // it.
    AppEvent::dispatchFileDropped("/home/người chơi/Tài liệu/game");
    ASSERT_EQ(_received.size(), 1u);
    EXPECT_EQ(_received[0].name, "APP.EVENT.DROP");
    EXPECT_TRUE(_received[0].isAppEvent);
    EXPECT_EQ(_received[0].type, 2);
    EXPECT_EQ(_received[0].data, "/home/người chơi/Tài liệu/game");
    // Dropping carries no user data.
    EXPECT_EQ(_received[0].userData, nullptr);
}

} // namespace
