# LuaSocket for the network module (included by manual/CMakeLists.txt).
#
# The C openers come from Debian's static libraries. They are linked without the C build of
# Lua that their pkg-config files name: the host uses Lua built as C++, which exports the same
# C API, so LuaSocket runs on the host's own state and its errors unwind like every other.
# Its ten Lua modules are embedded from the installed files at build time.

find_library(LUASOCKET_CORE_LIBRARY NAMES liblua5.1-socket.a REQUIRED)
find_library(LUASOCKET_MIME_LIBRARY NAMES liblua5.1-mime.a REQUIRED)
pkg_get_variable(LUASOCKET_MODULE_DIR lua5.1-c++ INSTALL_LMOD)

set(luasocket_modules ltn12 mime socket.ftp socket.headers socket.http socket.mbox socket.smtp
  socket.tp socket.url socket)
set(luasocket_files "")
foreach(module IN LISTS luasocket_modules)
  string(REPLACE "." "/" relative "${module}")
  list(APPEND luasocket_files "${LUASOCKET_MODULE_DIR}/${relative}.lua")
endforeach()

# Passed to the script with "," between names: a ";" would split the command argument.
string(REPLACE ";" "," luasocket_module_arg "${luasocket_modules}")
set(luasocket_embedded ${CMAKE_BINARY_DIR}/generated/manual/network/LuaSocketScripts.cpp)
add_custom_command(OUTPUT ${luasocket_embedded}
  COMMAND ${CMAKE_COMMAND} -DMODULES=${luasocket_module_arg} -DMODULE_DIR=${LUASOCKET_MODULE_DIR}
    -DOUTPUT=${luasocket_embedded} -P ${CMAKE_CURRENT_LIST_DIR}/EmbedLuaSocket.cmake
  DEPENDS ${luasocket_files} ${CMAKE_CURRENT_LIST_DIR}/EmbedLuaSocket.cmake
  COMMENT "Embedding LuaSocket's Lua modules"
  VERBATIM)
target_sources(lua_bindings PRIVATE ${luasocket_embedded})
target_link_libraries(lua_bindings PUBLIC ${LUASOCKET_CORE_LIBRARY} ${LUASOCKET_MIME_LIBRARY})
