# Every dependency comes from a Debian package; nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1-c++)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# libcurl is opened on first use (engine/network/CurlLibrary.cpp): the program takes its headers only.
add_library(zant_curl_headers INTERFACE)
target_include_directories(zant_curl_headers INTERFACE ${CURL_INCLUDE_DIRS})
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# GL entry points through libepoxy, which opens libGL itself when the first one is called.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
# GLFW, and the window system below it, is opened with the first window
# (engine/platform/GlfwLibrary.cpp): the program takes its headers only.
add_library(zant_glfw_headers INTERFACE)
target_include_directories(zant_glfw_headers INTERFACE ${GLFW_INCLUDE_DIRS})
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(PROTOBUF_LITE REQUIRED IMPORTED_TARGET protobuf-lite)

# libsodium and protobuf-lite are linked in from their packages' static archives: loading and
# relocating the two shared libraries took a start more time than all the work they do in it.
function(zant_link_archive target archive)
  find_library(${target}_ARCHIVE NAMES ${archive} REQUIRED)
  set_property(TARGET PkgConfig::${target} PROPERTY INTERFACE_LINK_LIBRARIES ${${target}_ARCHIVE} Threads::Threads)
endfunction()
zant_link_archive(SODIUM libsodium.a)
zant_link_archive(PROTOBUF_LITE libprotobuf-lite.a)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
# The updater inflates whole package entries with it.
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# OpenAL, libsndfile and OpenSSL are opened on first use too (engine/audio/OpenAlLibrary.cpp,
# engine/audio/SoundFileLibrary.cpp, engine/network/OpenSslLibrary.cpp): headers only.
pkg_check_modules(OPENAL REQUIRED openal)
add_library(zant_openal_headers INTERFACE)
target_include_directories(zant_openal_headers INTERFACE ${OPENAL_INCLUDE_DIRS})
pkg_check_modules(SNDFILE REQUIRED sndfile)
add_library(zant_sndfile_headers INTERFACE)
target_include_directories(zant_sndfile_headers INTERFACE ${SNDFILE_INCLUDE_DIRS})
find_package(OpenSSL REQUIRED)
add_library(zant_openssl_headers INTERFACE)
target_include_directories(zant_openssl_headers INTERFACE ${OPENSSL_INCLUDE_DIR})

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
