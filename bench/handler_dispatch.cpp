// Handler dispatch as the engine does it (ScriptHandlerMgr lookup + LuaStack::runHandler)
// against a bare lua_pcall of the same Lua function, in one run. Prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <lauxlib.h>
#include <lua.h>

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/ScriptHandlerMgr.h"
#include "lua-host/tolua_fix.h"

using namespace cocos2d;

namespace {

// A typical per-frame handler: reads its argument and updates script state.
const char kHandler[] = "elapsed = 0; frames = 0\n"
                        "return function(dt) elapsed = elapsed + dt; frames = frames + 1; return frames end";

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
    toluafix_push_function(f.L, f.handler);  // the same function, held on the stack
    const int function = lua_gettop(f.L);
    for (auto _ : state) {
        lua_pushvalue(f.L, function);
        lua_pushnumber(f.L, 0.016);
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
        f.stack->pushFloat(0.016f);
        benchmark::DoNotOptimize(f.stack->runHandler(handler, 1));
    }
}

BENCHMARK(BM_BareLuaPcall);
BENCHMARK(BM_HandlerDispatch);

// Keeps the console output and remembers each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> nanoseconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto bare = reporter.nanoseconds.find("BM_BareLuaPcall");
    const auto dispatch = reporter.nanoseconds.find("BM_HandlerDispatch");
    if (bare == reporter.nanoseconds.end() || dispatch == reporter.nanoseconds.end() || bare->second <= 0) {
        std::printf("ratio: not measured (both benchmarks must run)\n");
        return 1;
    }
    const double ratio = dispatch->second / bare->second;
    std::printf("handler dispatch / bare lua_pcall: %.2fx (target <= 1.50x)\n", ratio);
    PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
