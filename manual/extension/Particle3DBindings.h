#pragma once

struct lua_State;

// "cc.ParticleSystem3D": getParticlePool; "cc.ParticlePool": getActiveDataList.
void extend_ParticleSystem3D(lua_State* L);
void extend_ParticlePool(lua_State* L);
