#pragma once

// The hand-written additions of the studio and scene-loader modules.

struct lua_State;

// Extends "ccs.ArmatureAnimation", "ccs.ArmatureDataManager", "ccs.Bone",
// "ccs.ActionTimelineCache" and "ccs.ActionTimeline" (each when registered); answers 0.
int register_cocostudio_manual_bindings(lua_State* L);
// Adds createTimeline and createNode to "cc.CSLoader"; answers 0.
int register_csloader_manual_bindings(lua_State* L);
// Registers "ccs.CustomGUIReader" in the module table "ccs"; answers 1.
int register_custom_gui_reader_binding(lua_State* L);

// The per-class parts of register_cocostudio_manual_bindings.
void extend_armature_classes(lua_State* L);
void extend_timeline_classes(lua_State* L);
