#pragma once

// Studio timeline animation ranges and navigation mesh records as Lua tables. Readers answer
// false for a null state or out and for a value that is not a table, never raise and leave the
// Lua stack as they found it; pushers push one new table (nothing for a null state).

struct lua_State;

namespace cocostudio {
namespace timeline {
struct AnimationInfo;
} // namespace timeline
} // namespace cocostudio

namespace cocos2d {
struct NavMeshAgentParam;
struct OffMeshLinkData;
} // namespace cocos2d

// "name" (a string or number, else empty), "startIndex", "endIndex" (numbers truncated toward
// zero, else 0).
bool read_animation_info(lua_State* L, int index, cocostudio::timeline::AnimationInfo* out, const char* functionName);
void push_animation_info(lua_State* L, const cocostudio::timeline::AnimationInfo& info);

// Each key takes a number (or numeric string), else its default: radius 0.6, height 2,
// maxAcceleration 8, maxSpeed 3.5, collisionQueryRange radius * 12, pathOptimizationRange
// radius * 30, separationWeight 2, updateFlags 27, obstacleAvoidanceType 3, queryFilterType 0.
// The three byte fields keep the low 8 bits of their truncation (300 -> 44).
bool read_navmesh_agent_param(lua_State* L, int index, cocos2d::NavMeshAgentParam* out, const char* functionName);
void push_navmesh_agent_param(lua_State* L, const cocos2d::NavMeshAgentParam& param);

// "startPosition" and "endPosition" must both be Vec3 tables; after a false answer the start
// position may already be written.
bool read_offmesh_link_data(lua_State* L, int index, cocos2d::OffMeshLinkData* out);
void push_offmesh_link_data(lua_State* L, const cocos2d::OffMeshLinkData& data);
