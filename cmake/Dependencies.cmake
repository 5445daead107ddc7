# The libraries of scripts/packages.txt.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core DBus Gui Multimedia MultimediaWidgets Network PrintSupport Qml Test
             Widgets Xml)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LibMd REQUIRED IMPORTED_TARGET libmd)
pkg_check_modules(Xcb REQUIRED IMPORTED_TARGET xcb)
# The morphological analyser that guesses readings; it ships no pkg-config file.
find_library(MECAB_LIBRARY mecab REQUIRED)
find_path(MECAB_INCLUDE_DIR mecab.h REQUIRED)
add_library(MeCab::MeCab UNKNOWN IMPORTED)
set_target_properties(MeCab::MeCab PROPERTIES IMPORTED_LOCATION ${MECAB_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${MECAB_INCLUDE_DIR})
include(GoogleTest)

# QtTest would define absolute paths for each target, which defeats the compiler cache and the precompiled header.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
