// Calls into Lua through the stack: results, traceback handling, assertions, handlers and the
// stack balance of every host operation.
#include "LuaStackTestKit.h"
#include "lua-host/LuaStackGuard.h"

#include "engine/2d/Node.h"
#include "engine/base/Macros.h"
#include "engine/base/Types.h"

using namespace cocos2d;
using luastacktest::LuaHostTest;

namespace {

class LuaStackCalls : public LuaHostTest {
protected:
    // Runs `return <expression>` as a function through runFunction.
    int runReturning(const std::string& expression) {
        // luaL_loadstring pushes the compiled chunk. With an empty expression the text is "return
        // ", which is valid Lua and returns nothing, so the ByValue row expects runFunction to
        // give 0.
        luaL_loadstring(L, ("return " + expression).c_str());
        // The chunk is the only value pushed here and there are no arguments. The tests check that
        // runFunction removes it and its results, leaving the stack at its earlier height.
        return stack->runFunction(0);
    }

    void defineTraceback() {
        // The traceback stores tostring(msg) in the global traced and returns msg unchanged. Tests
        // read traced to learn whether the host called it and with what text; redefining it also
        // resets traced to nil.
        lua("traced = nil; function __G__TRACKBACK__(msg) traced = tostring(msg); return msg end");
    }
};

// One ByValue row: the Lua expression a chunk returns and the int that runFunction is expected to
// turn it into.
struct ReturnedValue {
    const char* expression;
    int expected;
};

class RunFunctionResult : public LuaStackCalls, public ::testing::WithParamInterface<ReturnedValue> {};

TEST_P(RunFunctionResult, ConvertsTheReturnedValue) {
    // The height is taken before runReturning pushes the chunk, so equal heights afterwards prove
    // the chunk and its result were both removed.
    const int top = lua_gettop(L);
    EXPECT_EQ(runReturning(GetParam().expression), GetParam().expected);
    EXPECT_EQ(lua_gettop(L), top);
}

// True gives 1. False, nil, no value, a table, a function and a non-numeric string give 0. Numeric
// strings convert even with spaces, so "' -5 '" gives -5, and 3.9 gives 3.
INSTANTIATE_TEST_SUITE_P(ByValue, RunFunctionResult,
                         ::testing::Values(ReturnedValue{"true", 1}, ReturnedValue{"false", 0}, ReturnedValue{"", 0},
                                           ReturnedValue{"nil", 0}, ReturnedValue{"{}", 0}, ReturnedValue{"'abc'", 0},
                                           ReturnedValue{"'42'", 42}, ReturnedValue{"' -5 '", -5},
                                           ReturnedValue{"7", 7}, ReturnedValue{"3.9", 3}, ReturnedValue{"print", 0}));

TEST_F(LuaStackCalls, FailingCallWithoutTracebackReturnsZeroAndBalances) {
    lua_pushinteger(L, 99); // a caller's value below the call
    // The stack is now 99, chunk, "x", "y". The error text becomes "boom xy", and runFunction(2)
    // must remove the chunk and both strings but not the 99.
    luaL_loadstring(L, "local a, b = ...; error('boom ' .. a .. b)");
    lua_pushstring(L, "x");
    lua_pushstring(L, "y");
    EXPECT_EQ(stack->runFunction(2), 0);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_tointeger(L, 1), 99);
    // A depth of 0 after the failure shows the error path undoes the depth count taken for the
    // call.
    EXPECT_EQ(stack->callDepth(), 0);
    lua_settop(L, 0);
}

TEST_F(LuaStackCalls, TracebackSeesTheErrorAndIsRemoved) {
    defineTraceback();
    // Level 0 keeps position information off the message, so the traceback records exactly "boom".
    luaL_loadstring(L, "error('boom', 0)");
    EXPECT_EQ(stack->runFunction(0), 0);
    // An empty stack shows the traceback, placed under the chunk for the call, is removed along
    // with it.
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(eval("traced"), "boom");
}

TEST_F(LuaStackCalls, TracebackIsNotCalledOnSuccess) {
    defineTraceback();
    EXPECT_EQ(runReturning("5"), 5);
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(eval("traced"), "nil");
}

TEST_F(LuaStackCalls, TracebackThatIsNoFunctionIsIgnored) {
    // A table in __G__TRACKBACK__ is not used as a handler. The failing call still returns 0 and
    // leaves nothing behind.
    lua("__G__TRACKBACK__ = {}");
    luaL_loadstring(L, "error('boom')");
    EXPECT_EQ(stack->runFunction(0), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackCalls, NonFunctionBelowArgumentsIsDroppedWithThem) {
    // The stack holds 1, "not a function", 2. With one argument, 2 is the argument and the string
    // is treated as the function; both go, and only the 1 stays.
    lua_pushinteger(L, 1);
    lua_pushstring(L, "not a function");
    lua_pushinteger(L, 2);
    EXPECT_EQ(stack->runFunction(1), 0);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_settop(L, 0);
}

// Counts CountsDestruction destructors; tests zero it before the call they measure.
int g_destructed = 0;
struct CountsDestruction {
    ~CountsDestruction() { ++g_destructed; }
};

// A binding that hits an engine assertion: the Lua error unwinds through this C++ frame.
int assertingBinding(lua_State* L) {
    // Its destructor running exactly once proves the Lua error unwound this frame.
    CountsDestruction local;
    // A false first argument fails the assertion. The handler test expects the second argument in
    // the traced message, and the push below never to run.
    CCASSERT(lua_toboolean(L, 1), luaL_optstring(L, 2, nullptr));
    lua_pushstring(L, "not reached");
    return 1;
}

int reportWithoutMessage(lua_State* L) {
    // A null message; AssertWithoutMessageSaysUnknown expects "unknown" in the reported text.
    LuaEngine::getInstance()->reportAssert(nullptr);
    return 0;
}

TEST_F(LuaStackCalls, ReportAssertOutsideACallDeclines) {
    const int top = lua_gettop(L);
    // With no Lua call in progress, both the stack and the engine decline the report and leave the
    // stack untouched.
    EXPECT_FALSE(stack->reportAssert("anything"));
    EXPECT_FALSE(engine->reportAssert("anything"));
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaStackCalls, EngineAssertionInsideAHandlerEndsItWithALuaError) {
    defineTraceback();
    lua_register(L, "asserting_binding", assertingBinding);
    const int id = handler("function() asserting_binding(false, 'bad thing'); reached = true end");
    g_destructed = 0;
    // The 7 stands for a caller's value below the handler. The checks after the call want it to be
    // the only thing left.
    lua_pushinteger(L, 7); // a value of an enclosing binding
    EXPECT_EQ(stack->runHandler(id, 0), 0);
    EXPECT_EQ(lua_gettop(L), 1);
    // The binding's local was destroyed exactly once. Because "reached" stays nil, the handler
    // stopped at the failing call.
    EXPECT_EQ(g_destructed, 1);
    EXPECT_EQ(eval("traced"), "ASSERT FAILED ON LUA EXECUTE: bad thing");
    EXPECT_EQ(eval("reached"), "nil");
    EXPECT_EQ(stack->callDepth(), 0);
    // The assertion reaches Lua through the traceback, so nothing is written to the log.
    EXPECT_TRUE(logLines.empty());
    lua_settop(L, 0);
}

TEST_F(LuaStackCalls, AssertWithoutMessageSaysUnknown) {
    defineTraceback();
    lua_register(L, "report_nothing", reportWithoutMessage);
    const int id = handler("function() report_nothing() end");
    EXPECT_EQ(stack->runHandler(id, 0), 0);
    EXPECT_EQ(eval("traced"), "ASSERT FAILED ON LUA EXECUTE: unknown");
}

TEST_F(LuaStackCalls, RunHandlerDropsItsArgumentsInEveryCase) {
    // The handler concatenates its two arguments into seen and returns 3, which runHandler passes
    // back.
    const int id = handler("function(a, b) seen = a .. b; return 3 end");
    lua_pushstring(L, "below");
    lua_pushstring(L, "x");
    lua_pushstring(L, "y");
    EXPECT_EQ(stack->runHandler(id, 2), 3);
    EXPECT_EQ(eval("seen"), "xy");
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "below");

    lua_pushstring(L, "x");
    // An unknown id still removes its one argument and returns 0.
    EXPECT_EQ(stack->runHandler(123456, 1), 0); // no such handler
    EXPECT_EQ(lua_gettop(L), 1);
    lua_settop(L, 0);

    lua_pushstring(L, "x");
    // Naming more arguments than are pushed returns 0, for runHandler and then for runFunction,
    // and leaves the stack empty.
    EXPECT_EQ(stack->runHandler(id, 3), 0); // more arguments named than pushed
    EXPECT_EQ(stack->runFunction(4), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

struct HandlerCall {
    int argCount;
    bool traceback;
    bool fails;
};

class RunHandlerCalls : public LuaStackCalls, public ::testing::WithParamInterface<HandlerCall> {};

// The handler sees exactly its arguments, in order (1, 2, ... n); a failure reaches the
// traceback with the same count; the caller's value below the arguments stays in every case.
TEST_P(RunHandlerCalls, PassesTheArgumentsInOrderAndRestoresTheStack) {
    const HandlerCall& call = GetParam();
    lua("traced = nil");
    if (call.traceback) {
        defineTraceback();
    }
    // The succeeding handler returns -i at the first argument that is not i, otherwise the count,
    // so a misordered call shows as a negative result. The failing handler puts the count in its
    // error, for example "boom 3".
    const int id = handler(
        call.fails
            ? "function(...) error('boom ' .. select('#', ...), 0) end"
            : "function(...) local a = {...}; for i = 1, select('#', ...) do if a[i] ~= i then return -i end end;"
              " return select('#', ...) end");
    // Pushing 200 integers needs room for them plus "below". lua_checkstack grows the stack first.
    ASSERT_TRUE(lua_checkstack(L, call.argCount + 1));
    lua_pushstring(L, "below");
    for (int i = 1; i <= call.argCount; ++i) {
        lua_pushinteger(L, i);
    }
    EXPECT_EQ(stack->runHandler(id, call.argCount), call.fails ? 0 : call.argCount);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "below");
    // traced is set only when a traceback exists and the handler fails. For example, {1, true,
    // true} expects "boom 1" and {3, false, true} expects "nil".
    const bool traced = call.traceback && call.fails;
    EXPECT_EQ(eval("traced"), traced ? "boom " + std::to_string(call.argCount) : "nil");
    EXPECT_EQ(stack->callDepth(), 0);
    lua_settop(L, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, RunHandlerCalls,
    ::testing::Values(HandlerCall{0, true, false}, HandlerCall{1, true, false}, HandlerCall{3, false, false},
                      HandlerCall{200, true, false}, // far beyond the headroom a host push may assume
                      HandlerCall{0, false, true}, HandlerCall{1, true, true}, HandlerCall{3, false, true},
                      HandlerCall{200, true, true}));

TEST_F(LuaStackCalls, RunFunctionWithResultsHandsTheResultsToTheReader) {
    defineTraceback();
    const int id = handler("function(a) return a * 2, a * 3 end");
    std::vector<double> read;
    stack->pushInt(5);
    // The reader gets the state and the result count with the results on top, and it pops them
    // itself. With a = 5 the results are 10 and 15.
    const int ok = stack->runFunctionWithResults(id, 1, 2, [&](lua_State* state, int count) {
        // The loop starts at -count, so index -2 holds the first result (10) and -1 the second
        // (15), and read keeps return order.
        for (int i = count; i >= 1; --i) {
            read.push_back(lua_tonumber(state, -i));
        }
        lua_pop(state, count);
    });
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(read, (std::vector<double>{10, 15}));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackCalls, RunFunctionWithResultsLeavesUnreadResultsAndRemovesTheTraceback) {
    defineTraceback();
    const int id = handler("function() return 'r1' end");
    // Without a reader, 'r1' stays on the stack for the caller while the traceback is still
    // removed.
    EXPECT_EQ(stack->runFunctionWithResults(id, 0, 1, nullptr), 1);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "r1");
    lua_settop(L, 0);
}

TEST_F(LuaStackCalls, RunFunctionWithResultsAnswers) {
    defineTraceback();
    stack->pushInt(1);
    // An id that names no function returns 1 and leaves the pushed argument in place. The failing
    // handler below returns 0 with nothing left.
    EXPECT_EQ(stack->runFunctionWithResults(424242, 1, 1, nullptr), 1); // not a function
    EXPECT_EQ(lua_gettop(L), 1);                                        // the arguments stay
    lua_settop(L, 0);
    const int failing = handler("function() error('no') end");
    EXPECT_EQ(stack->runFunctionWithResults(failing, 0, 1, nullptr), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

// One row: the Lua return list, the number of results requested, and the expected labels in array
// order.
struct Collected {
    const char* returns;
    int resultCount;
    std::vector<std::string> kinds; // in the order appended
};

// Labels a collected object by its dynamic type, with its value where it has one. Doubles are cast
// to int, so 1 shows as "double:1".
std::string kindOf(Ref* object) {
    if (auto* b = dynamic_cast<__Bool*>(object))
        return std::string("bool:") + (b->getValue() ? "true" : "false");
    if (auto* d = dynamic_cast<__Double*>(object))
        return "double:" + std::to_string(static_cast<int>(d->getValue()));
    if (auto* s = dynamic_cast<__String*>(object))
        return "string:" + std::string(s->getCString());
    if (dynamic_cast<Node*>(object))
        return "node";
    return "other";
}

class RunHandlerCollect : public LuaStackCalls, public ::testing::WithParamInterface<Collected> {};

// For "1, 'text', true" the array holds bool:true, string:text, double:1, the reverse of return
// order. The "below" string must stay.
TEST_P(RunHandlerCollect, AppendsTheResultsLastFirst) {
    lua("probe_node = cc.Node:create()");
    const int id = handler(std::string("function() return ") + GetParam().returns + " end");
    auto* results = __Array::create();
    lua_pushstring(L, "below");
    ASSERT_TRUE(stack->runHandlerCollect(id, 0, GetParam().resultCount, results));
    EXPECT_EQ(lua_gettop(L), 1);
    std::vector<std::string> kinds;
    for (ssize_t i = 0; i < results->count(); ++i) {
        kinds.push_back(kindOf(results->getObjectAtIndex(i)));
    }
    EXPECT_EQ(kinds, GetParam().kinds);
    lua_settop(L, 0);
}

INSTANTIATE_TEST_SUITE_P(Types, RunHandlerCollect,
                         ::testing::Values(Collected{"1, 'text', true", 3, {"bool:true", "string:text", "double:1"}},
                                           Collected{"'12'", 1, {"string:12"}},
                                           Collected{"probe_node, false", 2, {"bool:false", "node"}},
                                           // a table, a non-engine user type and a function append nothing
                                           Collected{"{}, ScriptHandlerMgr:getInstance(), print", 3, {}}));

TEST_F(LuaStackCalls, RunHandlerCollectAnswers) {
    auto* results = __Array::create();
    lua_pushinteger(L, 1);
    // A missing handler returns true and still removes its one argument.
    EXPECT_TRUE(stack->runHandlerCollect(777777, 1, 1, results)); // no handler
    EXPECT_EQ(lua_gettop(L), 0);
    const int failing = handler("function() error('x') end");
    EXPECT_FALSE(stack->runHandlerCollect(failing, 0, 1, results));
    const int plain = handler("function() return 1 end");
    // A failing handler and a request for zero results both return false, and neither appends
    // anything.
    EXPECT_FALSE(stack->runHandlerCollect(plain, 0, 0, results));
    EXPECT_EQ(results->count(), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackCalls, DuplicateHandlerNamesTheSameFunction) {
    const int id = handler("function() return 11 end");
    // The copy gets a larger id naming the same function. Releasing the original leaves the copy
    // callable, the released id runs as 0, and it duplicates to -1.
    const int copy = engine->duplicateHandler(id);
    EXPECT_GT(copy, id);
    EXPECT_EQ(lua_gettop(L), 0);
    stack->releaseHandler(id);
    EXPECT_EQ(stack->runHandler(copy, 0), 11);
    EXPECT_EQ(stack->runHandler(id, 0), 0);
    EXPECT_EQ(engine->duplicateHandler(id), -1);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackCalls, RunStringAndGlobals) {
    // runString gives the chunk's integer result, or 0 when it does not compile.
    // callGlobalFunction gives 0 for a global that is not a function or does not exist.
    EXPECT_EQ(engine->runString("return 4"), 4);
    EXPECT_EQ(engine->runString("this is not lua"), 0);
    lua("function answer() return 42 end; not_a_function = 1");
    EXPECT_EQ(engine->callGlobalFunction("answer"), 42);
    EXPECT_EQ(engine->callGlobalFunction("not_a_function"), 0);
    EXPECT_EQ(engine->callGlobalFunction("missing"), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackCalls, ReloadModuleRequiresAgainWithTheNameAsAValue) {
    // The module name holds a quote. Two reloads each run the preload loader, so loads reaches 2.
    // Empty and null names answer 1, and an unknown module answers 0.
    lua("loads = 0; package.preload[\"odd'name\"] = function() loads = loads + 1; return true end");
    EXPECT_EQ(engine->reloadModule("odd'name"), 0);
    EXPECT_EQ(engine->reloadModule("odd'name"), 0);
    EXPECT_EQ(eval("loads"), "2");
    EXPECT_EQ(engine->reloadModule(""), 1);
    EXPECT_EQ(engine->reloadModule(nullptr), 1);
    EXPECT_EQ(engine->reloadModule("no.such.module"), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

int currentDepth(lua_State* state) {
    // Reports the host's current call depth to Lua.
    lua_pushinteger(state, LuaEngine::getInstance()->getStack()->callDepth());
    return 1;
}

int runInner(lua_State* state) {
    LuaStack* stack = LuaEngine::getInstance()->getStack();
    // Runs the handler whose id is argument 1 and returns its result, nesting a host call inside a
    // running one.
    lua_pushinteger(state, stack->runHandler(static_cast<int>(lua_tointeger(state, 1)), 0));
    return 1;
}

TEST_F(LuaStackCalls, CallDepthCountsNestedCalls) {
    lua_register(L, "depth", currentDepth);
    const int inner = handler("function() return depth() end");
    lua_pushinteger(L, inner);
    lua_setglobal(L, "inner_id");
    lua_register(L, "run_inner", runInner);
    // runString is depth 1 and the inner runHandler is depth 2, so depth() returns 2. The count
    // falls back to 0 afterwards.
    EXPECT_EQ(engine->runString("return run_inner(inner_id)"), 2);
    EXPECT_EQ(stack->callDepth(), 0);
}

} // namespace

// A binding that leaves a value behind in a guarded host scope is a fault: debug and sanitizer
// builds stop there and name the scope; release builds put the stack back and go on.
int unbalancedBinding(lua_State* L) {
    // The guard covers this scope; the integer pushed without being returned leaves the stack one
    // higher when it is destroyed.
    LuaStackGuard guard(L);
    lua_pushinteger(L, 1);
    return 0;
}

TEST_F(LuaStackCalls, UnbalancedGuardedScopeIsCaughtWhereItIsMade) {
    lua_register(L, "unbalanced", unbalancedBinding);
#ifndef NDEBUG
    // The message must name this file and a line, and a surplus of exactly 1.
    EXPECT_DEATH(lua("unbalanced()"), "Lua stack unbalanced: the scope guarded at .*lua_stack_calls.cpp:[0-9]+ "
                                      "left it higher by 1");
#else
    lua("unbalanced()");
    // Release builds put the stack back, so the surplus value is gone.
    EXPECT_EQ(lua_gettop(L), 0);
#endif
}
