# Small helpers shared by every CMakeLists of the project.

function(gravolux_setup_warnings)
    add_compile_options(-Wall -Wextra)
endfunction()

# The libraries and programs carry line tables for their debug information (a
# backtrace or a debugger still names each frame's function, file and line): the
# largest batch of the engine compiled in 13.8 s against 21.1 s with all of it.
# -DGRAVOLUX_FULL_DEBUG_INFO=ON gives it all, the tests' and the sanitizer
# build's too.
macro(gravolux_setup_debug_info)
    if(NOT GRAVOLUX_FULL_DEBUG_INFO)
        string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_RELWITHDEBINFO
               "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
    endif()
endmacro()

function(gravolux_setup_sanitizers)
    set(flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${flags})
    add_link_options(${flags})
    # A debug build under the sanitizers is optimised for debugging: its tests
    # run several times faster than unoptimised. Its debug information is the
    # line tables only: a sanitizer's report names each frame's function, file
    # and line from them, and the build takes a third less time than with all
    # of it.
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
        add_compile_options(-Og)
        if(NOT GRAVOLUX_FULL_DEBUG_INFO)
            add_compile_options(-g1)
        endif()
    endif()
endfunction()

# gravolux_engine_sources(file...) adds engine files of the calling folder to gravolux_core.
function(gravolux_engine_sources)
    target_sources(gravolux_core PRIVATE ${ARGN})
endfunction()

# gravolux_ui_sources(file...) adds user-interface files of the calling folder to gravolux_ui.
function(gravolux_ui_sources)
    if(GRAVOLUX_BUILD_UI)
        target_sources(gravolux_ui PRIVATE ${ARGN})
    endif()
endfunction()

# The engine must stay free of QtGui and QtWidgets.
function(gravolux_check_engine_links)
    get_target_property(libs gravolux_core LINK_LIBRARIES)
    foreach(lib IN LISTS libs)
        if(lib MATCHES "Qt6::(Gui|Widgets|PrintSupport|UiTools|Svg)")
            message(FATAL_ERROR "gravolux_core must not link ${lib}")
        endif()
    endforeach()
endfunction()

# gravolux_add_test(NAME name SOURCES file... [UI] [OFFICE] [LIBS lib...])
# One GoogleTest executable. Engine tests link the engine only and need no display;
# UI tests link the user interface and run on the offscreen platform. OFFICE marks
# engine tests some of whose cases drive LibreOffice, which only a plain build
# does. With GRAVOLUX_ENGINE_TESTS off the other engine tests are left out of the
# build and of CTest (their targets stay, to be built by name): scripts/test.sh
# runs them in the sanitizer build only, where they check more, and compiles and
# runs them once.
# TEST_DATA_DIR points at tests/data; testfiles::outputDir() gives each test a scratch folder.
function(gravolux_add_test)
    cmake_parse_arguments(T "UI;OFFICE" "NAME;SHARDS" "SOURCES;LIBS" ${ARGN})
    if(T_UI AND NOT GRAVOLUX_BUILD_UI)
        return()
    endif()
    set(registered ON)
    if(NOT T_UI AND NOT T_OFFICE AND NOT GRAVOLUX_ENGINE_TESTS)
        set(registered OFF)
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    if(NOT registered)
        set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    gravolux_test_optimisation(${T_NAME})
    # The office back end too, for the tests that drive LibreOffice directly.
    target_link_libraries(${T_NAME} PRIVATE gravolux_test_support GTest::gmock gravolux_office_backend ${T_LIBS})
    if(T_UI)
        target_link_libraries(${T_NAME} PRIVATE gravolux_ui gravolux_test_main_ui)
        set(label ui)
    else()
        target_link_libraries(${T_NAME} PRIVATE gravolux_core gravolux_test_main)
        set(label engine)
    endif()
    target_compile_definitions(${T_NAME} PRIVATE TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    if(registered)
        gravolux_register_tests(${T_NAME} ${label} "${T_SHARDS}")
    endif()
endfunction()

# The tests' own code is compiled optimised for debugging, whatever the build:
# it compiles in half the time of -O2, while the libraries it tests keep the
# build's optimisation. Its debug information is the line tables (a failing
# case's backtrace names file and line), which takes 40 % off its compile time;
# a developer who wants its variables in a debugger reconfigures with
# -DGRAVOLUX_FULL_DEBUG_INFO=ON.
# In a unity batch a test's fixture of an unnamed namespace stands in a source
# the batch file includes, and GoogleTest derives each case's class, which has
# linkage, from it: GCC then warns as for a header's type seen in several files
# (-Wsubobject-linkage). Each such class lives in its own file only, so for the
# tests alone the warning is off; the libraries and programs keep it.
function(gravolux_test_optimisation target)
    target_compile_options(${target} PRIVATE -Og)
    if(NOT GRAVOLUX_FULL_DEBUG_INFO)
        target_compile_options(${target} PRIVATE -g1)
    endif()
    if(GRAVOLUX_UNITY)
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# gravolux_register_tests(target label shards)
# Registers a GoogleTest executable with CTest. By default the executable runs
# whole, one process for all its cases (most of a case's time was the start of
# its process, above all under the sanitizers); one whose cases take long is
# cut into `shards` parts that run side by side (GoogleTest's own sharding), and
# is started first. Where tests/costs/<target>.txt records the time each case
# took, the cases are dealt out by those times, the longest first, so that the
# shards end together (tests/support/CostShards.h; a case added since counts
# as the recorded cases of its test); scripts/record-test-costs.py writes the record from
# a measured run. A failing run's output names every failed case; a run in
# which a case skipped exits with 77 and CTest shows the program as skipped. With
# GRAVOLUX_TEST_EACH every case is a CTest test of its own, run by name.
function(gravolux_register_tests target label shards)
    set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
    if(GRAVOLUX_TEST_EACH)
        gtest_discover_tests(${target}
            DISCOVERY_MODE PRE_TEST
            PROPERTIES LABELS ${label} ENVIRONMENT "${environment}" SKIP_RETURN_CODE 77)
        return()
    endif()
    if(NOT shards OR shards LESS 2)
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES LABELS ${label} ENVIRONMENT "${environment}"
            SKIP_RETURN_CODE 77)
        return()
    endif()
    set(costs ${PROJECT_SOURCE_DIR}/tests/costs/${target}.txt)
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(name ${target}.${number}of${shards})
        add_test(NAME ${name} COMMAND ${target})
        set_tests_properties(${name} PROPERTIES
            LABELS ${label}
            COST 1000
            SKIP_RETURN_CODE 77
            ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
        if(EXISTS ${costs})
            set_tests_properties(${name} PROPERTIES ENVIRONMENT
                "${environment};GRAVOLUX_SHARD_COSTS=${costs};GRAVOLUX_SHARD_COUNT=${shards};GRAVOLUX_SHARD_INDEX=${index}")
        endif()
    endforeach()
endfunction()

# Unity builds: nearly all of a file's compile time goes to the Qt, standard and
# test headers it includes, so each target compiles its files in batches that
# read them once. A file that cannot share a batch (a name of its unnamed
# namespace or a macro clashes with a neighbour's) is listed in
# cmake/UnitySkips.cmake and compiled alone.
macro(gravolux_setup_unity)
    set(CMAKE_UNITY_BUILD ${GRAVOLUX_UNITY})
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endmacro()

function(gravolux_collect_directories dir out)
    set(all ${dir})
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        gravolux_collect_directories(${sub} found)
        list(APPEND all ${found})
    endforeach()
    set(${out} ${all} PARENT_SCOPE)
endfunction()

function(gravolux_unity_apply_skips)
    if(NOT GRAVOLUX_UNITY)
        return()
    endif()
    include(UnitySkips)
    gravolux_collect_directories(${PROJECT_SOURCE_DIR} dirs)
    list(TRANSFORM GRAVOLUX_UNITY_SKIPS PREPEND ${PROJECT_SOURCE_DIR}/)
    set_source_files_properties(${GRAVOLUX_UNITY_SKIPS} DIRECTORY ${dirs}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
