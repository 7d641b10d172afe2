# Run as a script (cmake -P) at build time: writes OUTPUT, a C++ file holding the texts of
# LuaSocket's Lua modules MODULES (","-separated names such as "socket.http") read from
# MODULE_DIR, in the order given, as the table declared in manual/network/LuaSocketScripts.h.

string(REPLACE "," ";" MODULES "${MODULES}")
string(REPEAT "0x..," 16 sixteen_bytes)  # one line of the array
set(arrays "")
set(entries "")
set(index 0)
foreach(module IN LISTS MODULES)
  string(REPLACE "." "/" relative "${module}")
  set(file "${MODULE_DIR}/${relative}.lua")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "LuaSocket module ${module} not found at ${file}")
  endif()
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "// ${file}\nconst unsigned char text${index}[] = {\n${bytes}};\n\n")
  string(APPEND entries "    {\"${module}\", reinterpret_cast<const char*>(text${index}), sizeof(text${index})},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(contents "// Written by manual/network/EmbedLuaSocket.cmake from LuaSocket's installed modules.\n\n")
string(APPEND contents "#include \"manual/network/LuaSocketScripts.h\"\n\nnamespace {\n\n${arrays}} // namespace\n\n")
string(APPEND contents "const LuaSocketScript luasocket_scripts[] = {\n${entries}};\n\n")
string(APPEND contents "const std::size_t luasocket_script_count = sizeof(luasocket_scripts) / sizeof(luasocket_scripts[0]);\n")

file(WRITE "${OUTPUT}" "${contents}")
