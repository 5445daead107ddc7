# Language level, warnings, sanitizers, compiler cache and linker.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -fPIC -fvisibility=hidden -g1)
add_compile_definitions(_GLIBCXX_ASSERTIONS QT_NO_FOREACH)
add_link_options(-fuse-ld=mold -Wl,--as-needed)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports std::optional members that are in fact initialised.
    add_compile_options(-Wno-maybe-uninitialized)
endif()

# What users run is optimised as a release is; the library's checks of bounds and iterators stay, for they guard
# memory. Tests are never optimised.
set(NORVEL_OPTIMIZE -O2)
if(NORVEL_SANITIZE)
    set(NORVEL_OPTIMIZE -O0)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(NORVEL_FUZZ)
    set(NORVEL_OPTIMIZE -O1)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Paths are hashed relative to the checkout, so that all clones share one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
