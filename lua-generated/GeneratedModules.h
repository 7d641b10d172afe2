#pragma once

// Register functions of the engine's generated Lua modules. Each registers its classes into the
// table on top of the Lua stack (the host keeps "_G" there) and returns 1.

struct lua_State;

// "cc": Ref, Node, String, Scene, Layer, Sprite, Menu, MenuItem, Touch, Event, EventCustom, Action,
// FiniteTimeAction, ActionInstant, CallFunc.
int register_generated_core_module(lua_State* L);
// "cc": Director, Scheduler, FileUtils, UserDefault (called by register_generated_core_module).
int register_generated_core_service_classes(lua_State* L);
// "cc": LayerColor, LayerGradient, Label, DrawNode, and the scene methods of Node and Director (called by
// register_generated_core_module).
int register_generated_core_scene_classes(lua_State* L);
// "cc": EventDispatcher, the event listeners and events, and the dispatcher getters of Node and
// Director (called by register_generated_core_module).
int register_generated_core_event_classes(lua_State* L);
// "cc": the interval, move, curve and grid actions, and the node's action methods (called by
// register_generated_core_module).
int register_generated_core_action_classes(lua_State* L);
// "cc": the menu item kinds (MenuItemAtlasFont among them) and LayerMultiplex (called by
// register_generated_core_module).
int register_generated_core_menu_classes(lua_State* L);
// "cc": the drawing, shader, texture, sprite-batch, particle, polygon and tile-map classes, and the
// blend-function methods (called by register_generated_core_module).
int register_generated_core_drawing_classes(lua_State* L);
// "cc": Camera, ActionCamera, OrbitCamera, NavMesh, PhysicsWorld, Physics3DWorld, GLView,
// Application, Console, Properties, and the Director's and FileUtils' methods that reach them
// (called by register_generated_core_module).
int register_generated_core_platform_classes(lua_State* L);
// "cc": SpriteFrame, Animation (called by register_generated_core_module).
int register_generated_core_animation_classes(lua_State* L);
// "cc": the older interface's labels LabelBMFont and LabelTTF, one class each.
int register_generated_label_bmfont_class(lua_State* L);
int register_generated_label_ttf_class(lua_State* L);
// "ccexp": TMXLayer.
int register_generated_experimental_module(lua_State* L);
// "cc": the physics bodies, shapes, joints, world and contacts, and Node's getScene.
int register_generated_physics_module(lua_State* L);
// "cc": ScrollView, TableView, TableViewCell, Control, ControlButton, the assets managers and
// their events, ParticleSystem3D, ParticlePool.
int register_generated_extension_module(lua_State* L);
// "cc": CCBReader, CCBAnimationManager.
int register_generated_cocosbuilder_module(lua_State* L);
// "ccui": the widgets with listeners (Widget, Layout, CheckBox, RadioButton, RadioButtonGroup,
// Slider, TextField, PageView, ScrollView, ListView), Scale9Sprite, LayoutParameter, EditBox.
int register_generated_ui_module(lua_State* L);
// "ccs": Armature, ArmatureAnimation, ArmatureDataManager, Bone, the timeline classes and the
// GUI reader.
int register_generated_studio_module(lua_State* L);
// "cc": CSLoader.
int register_generated_csloader_module(lua_State* L);
// "sp": SkeletonRenderer, SkeletonAnimation.
int register_generated_spine_module(lua_State* L);
// "cc": SimpleAudioEngine.
int register_generated_cocosdenshion_module(lua_State* L);
// "cc": Sprite3D, Terrain, Bundle3D.
int register_generated_3d_module(lua_State* L);
// "cc": Physics3DShape, Physics3DObject, Physics3DRigidBody, Physics3DComponent, Physics3DWorld,
// PhysicsSprite3D.
int register_generated_physics3d_module(lua_State* L);
// "ccexp": AudioEngine, AudioProfile.
int register_generated_audioengine_module(lua_State* L);
// "cc": NavMeshAgent.
int register_generated_navmesh_module(lua_State* L);
