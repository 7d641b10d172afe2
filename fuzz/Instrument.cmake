# Included from the top CMakeLists.txt before the layers when ZANT_FUZZ is on: every library is
# built with libFuzzer's coverage hooks and AddressSanitizer + UndefinedBehaviorSanitizer, so
# the fuzz targets in this folder see inside the code they drive. Clang only, in a build folder
# of its own (scripts/fuzz.sh uses build-fuzz).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT CMAKE_C_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZANT_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/ubsan-ignore.txt -fno-omit-frame-pointer -gline-tables-only)
add_link_options(-fsanitize=address,undefined)
