#pragma once

// File name arguments of the functions that read files.

#include <string>

#include <lua.h>

// The file name at `index`: a string, or a number's text. Anything else has no name to read and
// raises "invalid arguments in function '<name>'" naming the calling function.
std::string file_name_argument(lua_State* L, int index);
