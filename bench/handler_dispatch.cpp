// Handler dispatch as the engine does it (ScriptHandlerMgr lookup + LuaStack::runHandler)
// against a bare lua_pcall of the same Lua function, in one run. Prints the ratio of the
// medians of interleaved repetitions (a single measurement drifts with the machine's load);
// command-line flags override these defaults.
#include "bench/RatioReporter.h"

#include <cstdio>

#include <lauxlib.h>
#include <lua.h>

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"

using namespace cocos2d;

namespace {

// The usual shape of a node-event handler in the game's scripts: dispatch on the event name to
// a method of the view object that registered it.
const char kHandler[] = R"(
local view = { entered = 0, exited = 0 }
function view:onEnter() self.entered = self.entered + 1 end
function view:onExit() self.exited = self.exited + 1 end
return function(event)
  if event == "enter" then view:onEnter()
  elseif event == "exit" then view:onExit()
  end
  return view.entered
end)";

struct Fixture {
    LuaStack* stack = LuaEngine::getInstance()->getStack();
    lua_State* L = stack->getState();
    Node* node = Node::create();
    int handler = 0;

    Fixture() {
        node->retain();
        lua("function __G__TRACKBACK__(msg) return msg end");
        luaL_dostring(L, kHandler);
        handler = toluafix_register_function(L, lua_gettop(L));
        lua_settop(L, 0);
        ScriptHandlerMgr::getInstance()->registerScriptHandler(node, handler, ScriptHandlerKind::NodeEvent);
    }
    ~Fixture() {
        ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(node);
        node->release();
    }
    void lua(const char* code) {
        luaL_dostring(L, code);
        lua_settop(L, 0);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_BareLuaPcall(benchmark::State& state) {
    Fixture& f = fixture();
    toluafix_push_function(f.L, f.handler); // the same function, held on the stack
    const int function = lua_gettop(f.L);
    for (auto _ : state) {
        lua_pushvalue(f.L, function);
        lua_pushstring(f.L, "enter");
        if (lua_pcall(f.L, 1, 1, 0) != 0) {
            state.SkipWithError("handler failed");
        }
        benchmark::DoNotOptimize(lua_tointeger(f.L, -1));
        lua_pop(f.L, 1);
    }
    lua_settop(f.L, 0);
}

void BM_HandlerDispatch(benchmark::State& state) {
    Fixture& f = fixture();
    ScriptHandlerMgr* registry = ScriptHandlerMgr::getInstance();
    for (auto _ : state) {
        const int handler = registry->findObjectHandler(f.node, ScriptHandlerKind::NodeEvent);
        f.stack->pushString("enter");
        benchmark::DoNotOptimize(f.stack->runHandler(handler, 1));
    }
}

BENCHMARK(BM_BareLuaPcall);
BENCHMARK(BM_HandlerDispatch);

// Flags that come first, so the caller's own flags win.
const char* const kDefaultFlags[] = {
    "--benchmark_repetitions=15",
    "--benchmark_min_time=0.1",
    "--benchmark_enable_random_interleaving=true",
    "--benchmark_report_aggregates_only=true",
};

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    bench::runWithDefaults(argc, argv, kDefaultFlags, reporter);
    const double bare = reporter.timeOf("BM_BareLuaPcall");
    const double dispatch = reporter.timeOf("BM_HandlerDispatch");
    if (bare <= 0 || dispatch <= 0) {
        std::printf("ratio: not measured (both benchmarks must run)\n");
        return 1;
    }
    const double ratio = dispatch / bare;
    std::printf("handler dispatch / bare lua_pcall: %.2fx (target <= 1.50x); dispatch adds %.0f ns per call\n", ratio,
                dispatch - bare);
    PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
