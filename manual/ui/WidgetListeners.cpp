#include "manual/ui/UiModule.h"

#include <memory>
#include <type_traits>

#include <lua.hpp>

#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStackGuard.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;
using namespace cocos2d::ui;

namespace {

// The entry of a listener's handler id in ScriptHandlerMgr, which releases the id with the
// widget's script object. It also goes, releasing the id, with the last copy of the listener:
// a listener replaced by another gives its id back at once.
class ListenerEntry {
public:
    explicit ListenerEntry(Ref* widget) : _widget(widget) {}
    ~ListenerEntry() {
        if (_registered)
            ScriptHandlerMgr::getInstance()->unregisterScriptHandler(_widget, _kind);
    }
    ListenerEntry(const ListenerEntry&) = delete;
    ListenerEntry& operator=(const ListenerEntry&) = delete;

    void add(int handler) {
        _kind = ScriptHandlerMgr::getInstance()->addCustomHandler(_widget, handler);
        _registered = true;
    }

private:
    Ref* _widget;
    ScriptHandlerKind _kind = ScriptHandlerKind::CustomBase;
    bool _registered = false;
};

// What the Lua function is called with, by argument type: the sender resolved to its most
// derived registered type, a radio button as one, event types and indexes as integers.
void push_argument(LuaStack* stack, Ref* sender) {
    stack->pushObject(sender, "cc.Ref");
}

void push_argument(LuaStack* stack, RadioButton* button) {
    stack->pushObject(button, "ccui.RadioButton");
}

void push_argument(LuaStack* stack, int number) {
    stack->pushInt(number);
}

template <class Enum, class = std::enable_if_t<std::is_enum_v<Enum>>>
void push_argument(LuaStack* stack, Enum value) {
    stack->pushInt(static_cast<int>(value));
}

// A listener of the engine's callback type that calls the handler with its arguments.
template <class Callback>
struct Forwarder;

template <class... Arguments>
struct Forwarder<std::function<void(Arguments...)>> {
    static std::function<void(Arguments...)> make(int handler, std::shared_ptr<ListenerEntry> entry) {
        return [handler, entry](Arguments... arguments) {
            LuaStack* stack = LuaEngine::getInstance()->getStack();
            LuaStackGuard guard(stack->getState());
            (push_argument(stack, arguments), ...);
            stack->runHandler(handler, static_cast<int>(sizeof...(Arguments)));
        };
    }
};

// widget:<function>(handler): the widget's listener of one family becomes the Lua function. A
// value that is not a function (id 0) still replaces the listener, which then calls nothing.
template <class W, class Callback, void (W::*Add)(const Callback&)>
int add_listener(lua_State* L) {
    W* self = receiver<W>(L);
    const int handler = toluafix_register_function(L, 2);
    auto entry = std::make_shared<ListenerEntry>(self);
    (self->*Add)(Forwarder<Callback>::make(handler, entry));
    entry->add(handler);
    return 0;
}

constexpr CountText kWidgetCount{"'%s' function of Widget has", "\n", true};
constexpr CountText kCheckBoxCount{"'%s' function of CheckBox has", "\n", true};
constexpr CountText kRadioButtonCount{"'%s' function of RadioButton has", "\n", true};
constexpr CountText kRadioButtonGroupCount{"'%s' function of RadioButtonGroup has", "\n", true};
constexpr CountText kSliderCount{"'%s' function of Slider has", "\n", true};
constexpr CountText kTextFieldCount{"'%s' function of TextField has", "\n", true};
constexpr CountText kPageViewCount{"'%s' function of PageView has", "\n", true};
constexpr CountText kScrollViewCount{"'%s' function of ScrollView has", "\n", true};
constexpr CountText kListViewCount{"'%s' function of ListView has", "\n", true};

template <class W, class Callback, void (W::*Add)(const Callback&), const CountText& Text>
inline constexpr Function listener = counted<1, add_listener<W, Callback, Add>, Text>;

const FunctionRow widgetRows[] = {
    {"addTouchEventListener",
     listener<Widget, Widget::ccWidgetTouchCallback, &Widget::addTouchEventListener, kWidgetCount>},
    {"addClickEventListener",
     listener<Widget, Widget::ccWidgetClickCallback, &Widget::addClickEventListener, kWidgetCount>},
};
const FunctionRow checkBoxRows[] = {
    {"addEventListener", listener<CheckBox, CheckBox::ccCheckBoxCallback, &CheckBox::addEventListener, kCheckBoxCount>},
};
const FunctionRow radioButtonRows[] = {
    {"addEventListener",
     listener<RadioButton, RadioButton::ccRadioButtonCallback, &RadioButton::addEventListener, kRadioButtonCount>},
};
const FunctionRow radioButtonGroupRows[] = {
    {"addEventListener", listener<RadioButtonGroup, RadioButtonGroup::ccRadioButtonGroupCallback,
                                  &RadioButtonGroup::addEventListener, kRadioButtonGroupCount>},
};
const FunctionRow sliderRows[] = {
    {"addEventListener", listener<Slider, Slider::ccSliderCallback, &Slider::addEventListener, kSliderCount>},
};
const FunctionRow textFieldRows[] = {
    {"addEventListener",
     listener<TextField, TextField::ccTextFieldCallback, &TextField::addEventListener, kTextFieldCount>},
};
const FunctionRow pageViewRows[] = {
    {"addEventListener", listener<PageView, PageView::ccPageViewCallback, &PageView::addEventListener, kPageViewCount>},
};
// The scroll-view listener is set through the virtual operation, so a list view's own
// version (if it has one) is the one that runs.
const FunctionRow scrollViewRows[] = {
    {"addEventListener",
     listener<ScrollView, ScrollView::ccScrollViewCallback, &ScrollView::addEventListener, kScrollViewCount>},
};
const FunctionRow listViewRows[] = {
    {"addEventListener",
     listener<ListView, ListView::ccListViewCallback,
              static_cast<void (ListView::*)(const ListView::ccListViewCallback&)>(&ListView::addEventListener),
              kListViewCount>},
    {"addScrollViewEventListener",
     listener<ScrollView, ScrollView::ccScrollViewCallback, &ScrollView::addEventListener, kListViewCount>},
};

} // namespace

void extend_widget_listeners(lua_State* L) {
    extend_class(L, "ccui.Widget", widgetRows);
    extend_class(L, "ccui.CheckBox", checkBoxRows);
    extend_class(L, "ccui.RadioButton", radioButtonRows);
    extend_class(L, "ccui.RadioButtonGroup", radioButtonGroupRows);
    extend_class(L, "ccui.Slider", sliderRows);
    extend_class(L, "ccui.TextField", textFieldRows);
    extend_class(L, "ccui.PageView", pageViewRows);
    extend_class(L, "ccui.ScrollView", scrollViewRows);
    extend_class(L, "ccui.ListView", listViewRows);
}
