#pragma once

// Every value conversion between engine types and Lua values, for bindings that use many of
// them. Objects: lua-host/LuaObjectConversions.h.

#include "lua-host/GeometryConversions.h"
#include "lua-host/LegacyContainerConversions.h"
#include "lua-host/PhysicsRecordConversions.h"
#include "lua-host/RendererRecordConversions.h"
#include "lua-host/ScalarConversions.h"
#include "lua-host/StdContainerConversions.h"
#include "lua-host/StudioNavConversions.h"
#include "lua-host/TextRecordConversions.h"
#include "lua-host/ValueConversions.h"
