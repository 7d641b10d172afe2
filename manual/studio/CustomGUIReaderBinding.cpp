// "ccs.CustomGUIReader": widget classes written in Lua for the GUI reader.

#include <lua.hpp>

#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-host/tolua/ScriptReferences.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/studio/CustomGUIReader.h"
#include "manual/studio/StudioBindings.h"

using namespace cocos2d::binding;
using cocostudio::CustomGUIReader;

namespace {

// ccs.CustomGUIReader:create(className, createFunction, setPropertiesFunction)
int reader_create(lua_State* L) {
    const int count = argument_count(L);
    std::string className;
    if (count != 3 || !read_std_string(L, 2, &className, function_name(L)))
        return raise_count(L, kCountD, function_name(L), count, 3);
    const int createFunc = toluafix_register_function(L, 3);
    const int setPropsFunc = toluafix_register_function(L, 4);
    // Not autoreleased: the script releases the reader when it no longer wants the class.
    CustomGUIReader* reader = CustomGUIReader::create(className, createFunc, setPropsFunc);
    handToScript(reader);
    push_native_object<CustomGUIReader>(L, "ccs.CustomGUIReader", reader);
    return 1;
}

const GeneratedClass readerClass[] = {
    {"CustomGUIReader", "ccs.CustomGUIReader", "cc.Ref", typeid(CustomGUIReader), {{"create", guarded<reader_create>}}},
};

} // namespace

int register_custom_gui_reader_binding(lua_State* L) {
    register_generated_classes(L, "ccs", readerClass);
    return 1;
}
