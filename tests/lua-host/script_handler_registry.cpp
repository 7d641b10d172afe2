// The handler registry, its Lua class and the call-func action that carries its handler.
#include "LuaStackTestKit.h"

#include "engine/2d/Node.h"
#include "lua-host/handlers/LuaCallFunc.h"

using namespace cocos2d;
using luastacktest::LuaHostTest;

namespace {

using Kind = ScriptHandlerKind;

// Each test gets a fresh Node and the registry singleton. alive() shows whether a handler id still
// leads to a Lua function.
class HandlerRegistry : public LuaHostTest {
protected:
    ScriptHandlerMgr* registry() { return ScriptHandlerMgr::getInstance(); }
    bool alive(int id) {
        // pushFunctionByHandler answers false once the id has been released. When it answers true,
        // the pushed function is popped so the stack stays balanced.
        const bool found = stack->pushFunctionByHandler(id);
        if (found)
            lua_pop(L, 1);
        return found;
    }
    // kindOf turns a kind into an int, to compare it with the numeric custom kinds starting at
    // 10000.
    int kindOf(Kind kind) { return static_cast<int>(kind); }

    Node* node = Node::create();
};

// Registering a second handler under the same kind replaces the first. The node keeps one entry,
// and the first id is released, so it no longer leads to a function.
TEST_F(HandlerRegistry, RegisteringAKindAgainReplacesAndReleases) {
    const int first = handler("function() end");
    const int second = handler("function() end");
    registry()->registerScriptHandler(node, first, Kind::NodeEvent);
    registry()->registerScriptHandler(node, second, Kind::NodeEvent);
    ASSERT_NE(registry()->handlersOf(node), nullptr);
    EXPECT_EQ(registry()->handlersOf(node)->size(), 1u);
    EXPECT_EQ(registry()->findObjectHandler(node, Kind::NodeEvent), second);
    EXPECT_FALSE(alive(first));
    EXPECT_TRUE(alive(second));
}

// unregisterScriptHandler releases the handler but leaves the node's empty entry in place, unlike
// removeObjectAllHandlers. A custom handler added afterwards still starts at 10000.
TEST_F(HandlerRegistry, UnregisterKeepsAnEmptyEntry) {
    const int id = handler("function() end");
    registry()->registerScriptHandler(node, id, Kind::Keypad);
    registry()->unregisterScriptHandler(node, Kind::Keypad);
    EXPECT_EQ(registry()->findObjectHandler(node, Kind::Keypad), 0);
    EXPECT_FALSE(alive(id));
    ASSERT_NE(registry()->handlersOf(node), nullptr);
    EXPECT_TRUE(registry()->handlersOf(node)->empty());
    EXPECT_EQ(kindOf(registry()->addCustomHandler(node, handler("function() end"))), 10000);
}

struct CustomRow {
    const char* name;
    // For example, the "mixed" row registers fixed kinds 5 and 3, adds one custom handler (10000),
    // and expects the next one to get 10001.
    std::vector<int> kindsBefore; // registered fixed kinds, then custom ones through addCustomHandler
    int customBefore;
    int expected;
};

class AddCustomHandler : public HandlerRegistry, public ::testing::WithParamInterface<CustomRow> {};

// Custom kinds start at 10000 and go up by one for each custom handler already on the node. Fixed
// kinds do not move the start.
TEST_P(AddCustomHandler, HandsOutAKindOfItsOwn) {
    for (int kind : GetParam().kindsBefore) {
        registry()->registerScriptHandler(node, handler("function() end"), static_cast<Kind>(kind));
    }
    for (int i = 0; i < GetParam().customBefore; ++i) {
        registry()->addCustomHandler(node, handler("function() end"));
    }
    const int id = handler("function() end");
    const int kind = kindOf(registry()->addCustomHandler(node, id));
    EXPECT_EQ(kind, GetParam().expected);
    // The kind handed out can be passed back as a Kind to look up the handler just added.
    EXPECT_EQ(registry()->findObjectHandler(node, static_cast<Kind>(kind)), id);
}

INSTANTIATE_TEST_SUITE_P(Lists, AddCustomHandler,
                         ::testing::Values(CustomRow{"empty", {}, 0, 10000},
                                           // a fixed kind never seeds the custom range
                                           CustomRow{"after_fixed_kind", {0}, 0, 10000},
                                           CustomRow{"after_two_custom", {}, 2, 10002},
                                           CustomRow{"mixed", {5, 3}, 1, 10001}),
                         [](const auto& info) { return std::string(info.param.name); });

// removeObjectAllHandlers drops the node's entry entirely and releases both fixed and custom
// handlers.
TEST_F(HandlerRegistry, RemoveObjectAllHandlersReleasesEveryOne) {
    const int a = handler("function() end");
    const int b = handler("function() end");
    registry()->registerScriptHandler(node, a, Kind::NodeEvent);
    registry()->addCustomHandler(node, b);
    registry()->removeObjectAllHandlers(node);
    EXPECT_EQ(registry()->handlersOf(node), nullptr);
    EXPECT_FALSE(alive(a));
    EXPECT_FALSE(alive(b));
}

// Every call with a null object does nothing. objectCount() of 0 shows that the null registration
// stored no entry.
TEST_F(HandlerRegistry, NullObjectsAreIgnored) {
    registry()->registerScriptHandler(nullptr, handler("function() end"), Kind::NodeEvent);
    registry()->unregisterScriptHandler(nullptr, Kind::NodeEvent);
    registry()->removeObjectAllHandlers(nullptr);
    EXPECT_EQ(registry()->findObjectHandler(nullptr, Kind::NodeEvent), 0);
    EXPECT_EQ(registry()->findObjectHandler(node, Kind::NodeEvent), 0);
    EXPECT_EQ(registry()->objectCount(), 0u);
}

TEST_F(HandlerRegistry, LuaClassRegistersAndUnregisters) {
    stack->pushObject(node, "cc.Node");
    lua_setglobal(L, "probe");
    // The kind argument 1.7 is read as kind 1, which the unregister call below shows to be
    // MenuItemClick. The Lua call answers its kind argument unchanged.
    lua("mgr = ScriptHandlerMgr:getInstance(); returned = mgr:registerScriptHandler(probe, function() return 9 end, "
        "1.7)");
    EXPECT_EQ(eval("returned"), "1.7");
    const int id = registry()->findObjectHandler(node, Kind::MenuItemClick);
    EXPECT_GT(id, 0);
    // runHandler calls the registered function with no arguments and answers its integer result,
    // here 9.
    EXPECT_EQ(stack->runHandler(id, 0), 9);
    lua("returned = mgr:unregisterScriptHandler(probe, 1)");
    EXPECT_EQ(eval("returned"), "1");
    EXPECT_EQ(registry()->findObjectHandler(node, Kind::MenuItemClick), 0);
    // Registering under kind 0 first gives removeObjectAllHandlers an entry to delete.
    lua("mgr:registerScriptHandler(probe, function() end, 0); mgr:removeObjectAllHandlers(probe)");
    EXPECT_EQ(registry()->handlersOf(node), nullptr);
    EXPECT_EQ(lua_gettop(L), 0);
}

struct LuaErrorRow {
    const char* name;
    const char* code;
    std::vector<std::string> parts;
};

class LuaClassErrors : public HandlerRegistry, public ::testing::WithParamInterface<LuaErrorRow> {};

TEST_P(LuaClassErrors, RaiseTheirTexts) {
    stack->pushObject(node, "cc.Node");
    lua_setglobal(L, "probe");
    // The bad call runs inside pcall, so its error comes back in message instead of stopping the
    // script.
    lua(std::string("mgr = ScriptHandlerMgr:getInstance(); ok, message = pcall(function() ") + GetParam().code +
        " end)");
    EXPECT_EQ(eval("ok"), "false");
    const std::string message = eval("message");
    for (const std::string& part : GetParam().parts) {
        EXPECT_NE(message.find(part), std::string::npos) << message;
    }
    // A failed call leaves no NodeEvent handler on the node.
    EXPECT_EQ(registry()->findObjectHandler(node, Kind::NodeEvent), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LuaClassErrors,
    ::testing::Values(
        LuaErrorRow{"table_for_function",
                    "mgr:registerScriptHandler(probe, {}, 0)",
                    {"error in function 'registerScriptHandler'.", "[not function]"}},
        LuaErrorRow{"missing_kind", "mgr:registerScriptHandler(probe, print)", {"'registerScriptHandler'"}},
        LuaErrorRow{"extra_argument", "mgr:unregisterScriptHandler(probe, 0, 1)", {"'unregisterScriptHandler'"}},
        LuaErrorRow{"not_an_object", "mgr:removeObjectAllHandlers(5)", {"'removeObjectAllHandlers'"}},
        LuaErrorRow{"get_instance_on_object", "ScriptHandlerMgr.getInstance(mgr)", {"'getInstance'"}},
        LuaErrorRow{"nil_receiver",
                    "ScriptHandlerMgr.registerScriptHandler(nil, probe, print, 0)",
                    {"invalid 'scriptHanlderMgr' in function "
                     "'tolua_Cocos2d_ScriptHandlerMgr_registerScriptHandler00'\n"}},
        LuaErrorRow{"nil_receiver_remove",
                    "ScriptHandlerMgr.removeObjectAllHandlers(nil, probe)",
                    {"invalid 'scriptHanlderMgr' in function "
                     "'tolua_Cocos2d_ScriptHandlerMgr_removeObjectAllHandlers00'\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandlerRegistry, UserTypesAreDeclared) {
    // Both user types need a metatable in the Lua registry once the host is set up.
    for (const char* type : {"ScheduleHandlerDelegate", "ScriptHandlerMgr"}) {
        luaL_getmetatable(L, type);
        EXPECT_TRUE(lua_istable(L, -1)) << type;
        lua_pop(L, 1);
    }
}

TEST_F(HandlerRegistry, LuaCallFuncCloneCarriesTheHandler) {
    // Cloning an action that has no handler answers nullptr.
    auto* original = LuaCallFunc::create(nullptr);
    EXPECT_EQ(original->clone(), nullptr);

    const int id = handler("function() return 21 end");
    registry()->registerScriptHandler(static_cast<Ref*>(original), id, Kind::CallFuncAction);
    // The clone registers its own handler id under the copy. That id differs from the original's
    // but calls the same function, which answers 21.
    LuaCallFunc* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    const int copied = registry()->findObjectHandler(static_cast<Ref*>(copy), Kind::CallFuncAction);
    EXPECT_NE(copied, id);
    EXPECT_EQ(stack->runHandler(copied, 0), 21);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HandlerRegistry, LuaCallFuncExecutesItsCallback) {
    void* seenAction = nullptr;
    // seenTarget starts as the node, so the null read afterwards proves that execute overwrote it.
    Node* seenTarget = node;
    auto* action = LuaCallFunc::create([&](void* a, Node* target) {
        seenAction = a;
        seenTarget = target;
    });
    // execute passes the action itself as the first argument and a null target.
    action->execute();
    EXPECT_EQ(seenAction, action);
    EXPECT_EQ(seenTarget, nullptr);
}

} // namespace
