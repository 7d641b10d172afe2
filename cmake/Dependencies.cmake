# Every dependency comes from a Debian package; nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1-c++)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# GL entry points through libepoxy, which opens libGL itself when the first one is called.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
# The updater inflates whole package entries with it.
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
# In the 3D physics module only (engine/physics3d/bullet).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# libsodium and protobuf-lite are linked in from their packages' static archives: loading and
# relocating the two shared libraries took a start more time than all the work they do in it.
function(zant_link_archive name module archive)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET ${module})
  find_library(${name}_ARCHIVE NAMES ${archive} REQUIRED)
  set_property(TARGET PkgConfig::${name} PROPERTY INTERFACE_LINK_LIBRARIES ${${name}_ARCHIVE} Threads::Threads)
endfunction()
zant_link_archive(SODIUM libsodium libsodium.a)
zant_link_archive(PROTOBUF_LITE protobuf-lite libprotobuf-lite.a)
# Node names are searched with RE2 (linear in the name, no recursion on the pattern), from its
# archive for the same reason.
zant_link_archive(RE2 re2 libre2.a)

# libcurl and OpenSSL (with the twenty-odd libraries they bring) are opened on first use: the
# program takes their headers only, zant_<name>_headers, and engine/network/CurlLibrary.cpp and
# OpenSslLibrary.cpp forward the calls (engine/platform/LazyLibrary.h).
function(zant_headers_only name module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET ${module})
  string(TOLOWER ${name} lower)
  add_library(zant_${lower}_headers INTERFACE)
  target_include_directories(zant_${lower}_headers INTERFACE ${${name}_INCLUDE_DIRS})
endfunction()
zant_headers_only(CURL libcurl)
zant_headers_only(OPENSSL openssl)
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# In the sound module only (engine/audio/openal).
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

# tolua++ ships only a static library and a header, without pkg-config.
find_library(TOLUA_LIBRARY NAMES tolua++5.1 REQUIRED)
find_path(TOLUA_INCLUDE_DIR tolua++.h REQUIRED)
add_library(zant_tolua INTERFACE)
target_link_libraries(zant_tolua INTERFACE ${TOLUA_LIBRARY} PkgConfig::LUA)
target_include_directories(zant_tolua INTERFACE ${TOLUA_INCLUDE_DIR})

# Chipmunk2D ships no pkg-config file.
find_library(CHIPMUNK_LIBRARY NAMES chipmunk REQUIRED)
find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
add_library(zant_chipmunk INTERFACE)
target_link_libraries(zant_chipmunk INTERFACE ${CHIPMUNK_LIBRARY})
target_include_directories(zant_chipmunk INTERFACE ${CHIPMUNK_INCLUDE_DIR})

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
