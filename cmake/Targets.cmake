# The kinds of target in this tree. Each takes its sources from its own folder and the subfolders that have no
# CMakeLists.txt of their own; main.cpp belongs to the folder's program and never to its library.

set(NORVEL_SUITE_DIR ${PROJECT_BINARY_DIR}/suite)

# Adds every subfolder of `folder` that has a CMakeLists.txt.
function(norvel_add_subfolders folder)
    file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH subfolder)
        cmake_path(NORMAL_PATH subfolder)
        add_subdirectory(${subfolder})
    endforeach()
endfunction()

function(_norvel_sources result)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp *.h CMakeLists.txt)
    set(nested ${sources})
    list(FILTER nested INCLUDE REGEX "/CMakeLists\\.txt$")
    foreach(list IN LISTS nested)
        cmake_path(GET list PARENT_PATH subfolder)
        list(FILTER sources EXCLUDE REGEX "^${subfolder}/")
    endforeach()
    list(FILTER sources EXCLUDE REGEX "^(main\\.cpp|CMakeLists\\.txt)$")
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# One precompiled header each for code without widgets, code with widgets, and tests.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch.cpp CONTENT "")
function(_norvel_pch kind optimize)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "HEADERS;DEPENDS")
    add_library(pch_${kind} OBJECT EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/pch.cpp)
    target_link_libraries(pch_${kind} PRIVATE ${arg_DEPENDS})
    target_compile_options(pch_${kind} PRIVATE ${optimize})
    target_precompile_headers(pch_${kind} PRIVATE ${arg_HEADERS})
    set_target_properties(pch_${kind} PROPERTIES NORVEL_OPTIMIZE ${optimize} NORVEL_DEPENDS "${arg_DEPENDS}")
endfunction()
set(core_headers <algorithm> <functional> <map> <memory> <optional> <vector> <QDateTime> <QDebug> <QDir> <QFile>
    <QHash> <QObject> <QRegularExpression> <QStringList> <QTimer>)
set(ui_headers ${core_headers} <QApplication> <QBoxLayout> <QComboBox> <QDialog> <QKeyEvent> <QLabel> <QLineEdit>
    <QListWidget> <QPainter> <QPushButton> <QTableWidget>)
_norvel_pch(core ${NORVEL_OPTIMIZE} HEADERS ${core_headers} DEPENDS Qt6::Core)
_norvel_pch(ui ${NORVEL_OPTIMIZE} HEADERS ${ui_headers} DEPENDS Qt6::Widgets)
_norvel_pch(test -O0 HEADERS ${ui_headers} <QSignalSpy> <QTest> <gmock/gmock.h> <gtest/gtest.h>
            DEPENDS Qt6::Network Qt6::Widgets Qt6::Test GTest::gmock)

# moc does not notice a header that is new to an existing build, so it is made to run when the sources have changed.
function(_norvel_watch_sources target)
    get_target_property(sources ${target} SOURCES)
    string(MD5 digest "${sources}")
    if(NOT digest STREQUAL "${NORVEL_SOURCES_OF_${target}}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
        set(NORVEL_SOURCES_OF_${target} ${digest} CACHE INTERNAL "")
    endif()
endfunction()

function(_norvel_configure target kind)
    _norvel_watch_sources(${target})
    get_target_property(optimize pch_${kind} NORVEL_OPTIMIZE)
    get_target_property(depends pch_${kind} NORVEL_DEPENDS)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${target} PRIVATE ${optimize})
    target_link_libraries(${target} PUBLIC ${depends} ${ARGN})
    target_precompile_headers(${target} REUSE_FROM pch_${kind})
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
endfunction()

function(_norvel_kind result widgets)
    if(widgets)
        set(${result} ui PARENT_SCOPE)
    else()
        set(${result} core PARENT_SCOPE)
    endif()
endfunction()

# Puts a program or shared library into the suite folder, where it finds its neighbours through $ORIGIN.
function(norvel_deliver target)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${NORVEL_SUITE_DIR} LIBRARY_OUTPUT_DIRECTORY ${NORVEL_SUITE_DIR}
        BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
    add_dependencies(suite ${target})
endfunction()

# norvel_library(name [WIDGETS] DEPENDS ...)
function(norvel_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WIDGETS" "" "DEPENDS")
    _norvel_sources(sources)
    _norvel_kind(kind ${arg_WIDGETS})
    add_library(${name} STATIC ${sources})
    _norvel_configure(${name} ${kind} ${arg_DEPENDS})
endfunction()

# norvel_module(name [WIDGETS] DEPENDS ...): a shared module of the suite folder that a program loads by its path.
function(norvel_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WIDGETS" "" "DEPENDS")
    _norvel_sources(sources)
    _norvel_kind(kind ${arg_WIDGETS})
    add_library(${name} MODULE ${sources})
    _norvel_configure(${name} ${kind} ${arg_DEPENDS})
    norvel_deliver(${name})
endfunction()

# norvel_program(name [WIDGETS] [TOOL] DEPENDS ...): main.cpp as a program of the suite, or as a TOOL of the build.
function(norvel_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WIDGETS;TOOL" "" "DEPENDS")
    _norvel_kind(kind ${arg_WIDGETS})
    add_executable(${name} main.cpp)
    _norvel_configure(${name} ${kind} ${arg_DEPENDS})
    if(NOT arg_TOOL)
        norvel_deliver(${name})
    endif()
endfunction()

function(_norvel_configure_test target)
    _norvel_configure(${target} test ${ARGN})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# norvel_test_library(name DEPENDS ...): code that several test programs share.
function(norvel_test_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
    _norvel_sources(sources)
    add_library(${name} STATIC ${sources})
    _norvel_configure_test(${name} ${arg_DEPENDS})
endfunction()

# norvel_test(name DEPENDS libraries... NEEDS programs and data that the tests use at run time...)
function(norvel_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;NEEDS")
    _norvel_sources(sources)
    add_executable(${name} ${sources})
    _norvel_configure_test(${name} test_main ${arg_DEPENDS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES)
endfunction()

# norvel_bench(name DEPENDS ... [ONCE arguments...] [OWN_OPTIONS]): a Google Benchmark program with its own main;
# built by the target `benchmarks`. The test command runs each of its cases once, and fails when one stops with an error
# instead of measuring, as its report tells (cmake/RunBench.cmake); ONCE gives the arguments of that run instead of
# Google Benchmark's. A program with OWN_OPTIONS is no Google Benchmark one, and its exit code tells how its run went.
function(norvel_bench name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "OWN_OPTIONS" "" "DEPENDS;ONCE")
    _norvel_sources(sources)
    add_executable(${name} ${sources})
    _norvel_configure_test(${name} benchmark::benchmark ${arg_DEPENDS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
    add_dependencies(benchmarks ${name})
    if(NOT arg_ONCE)
        set(arg_ONCE --benchmark_min_time=0)
    endif()
    set(report "")
    if(NOT arg_OWN_OPTIONS)
        set(report -DREPORT=${CMAKE_CURRENT_BINARY_DIR}/${name}.json)
    endif()
    add_test(NAME bench.${name}
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> "-DARGUMENTS=${arg_ONCE}" ${report}
                     -P ${PROJECT_SOURCE_DIR}/cmake/RunBench.cmake)
    set_tests_properties(bench.${name} PROPERTIES LABELS bench ENVIRONMENT "NORVEL_BENCH_ONCE=1;QT_QPA_PLATFORM=offscreen")
endfunction()

# norvel_fuzzer(name source DEPENDS ...)
function(norvel_fuzzer name source)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "DEPENDS")
    add_executable(${name} ${source})
    _norvel_configure(${name} core ${arg_DEPENDS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${name})
endfunction()
