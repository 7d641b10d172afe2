#include "manual/extension/ExtensionModule.h"

#include <lua.hpp>

#include <vector>

#include "engine/extension/Particle3D.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// system:getParticlePool() -> the pool. It goes through the script-id layer like every engine
// object, so a pool kept by a script after its system has gone reads as a dead object instead
// of reaching freed memory.
int getParticlePool(lua_State* L) {
    ParticleSystem3D* self = receiver<ParticleSystem3D>(L);
    push_native_object(L, "cc.ParticlePool", self->getParticlePool());
    return 1;
}

// pool:getActiveDataList() -> {{position = {x, y, z}, timeToLive = seconds}, ...} in list order.
// Its count error names the function as the engine's own binding did.
int getActiveDataList(lua_State* L) {
    check_count(L, 0, "cc.ParticlePool:getActiveParticleList", kCountB);
    ParticlePool* self = receiver<ParticlePool>(L);
    luaL_checkstack(L, 4, "particle list");
    // Read first: each push may run a finalizer that empties the pool and frees its particles.
    std::vector<Particle3D> shown;
    for (const Particle3D* particle : self->getActiveDataList()) {
        if (particle)
            shown.push_back(*particle);
    }
    lua_createtable(L, static_cast<int>(shown.size()), 0);
    int next = 1;
    for (const Particle3D& particle : shown) {
        lua_createtable(L, 0, 2);
        push_vec3(L, particle.position);
        lua_setfield(L, -2, "position");
        lua_pushnumber(L, particle.timeToLive);
        lua_setfield(L, -2, "timeToLive");
        lua_rawseti(L, -2, next++);
    }
    return 1;
}

const FunctionRow systemRows[] = {{"getParticlePool", counted<0, getParticlePool, kCountB>}};
const FunctionRow poolRows[] = {{"getActiveDataList", guarded<getActiveDataList>}};

} // namespace

void extend_ParticleSystem3D(lua_State* L) {
    extend_class(L, "cc.ParticleSystem3D", systemRows);
}

void extend_ParticlePool(lua_State* L) {
    extend_class(L, "cc.ParticlePool", poolRows);
}
