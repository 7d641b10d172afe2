#pragma once

// Every value conversion between engine types and Lua values, for bindings that use many of
// them. Objects: lua-host/conversions/LuaObjectConversions.h.

#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/conversions/LegacyContainerConversions.h"
#include "lua-host/conversions/PhysicsRecordConversions.h"
#include "lua-host/conversions/RendererRecordConversions.h"
#include "lua-host/conversions/ScalarConversions.h"
#include "lua-host/conversions/StdContainerConversions.h"
#include "lua-host/conversions/StudioNavConversions.h"
#include "lua-host/conversions/TextRecordConversions.h"
#include "lua-host/conversions/ValueConversions.h"
