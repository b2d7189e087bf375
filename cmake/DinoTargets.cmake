# Helpers shared by every folder's CMakeLists.txt.
include_guard(GLOBAL)

# Precompiled headers: every library shares one precompiled copy of the standard headers the
# code base uses most and of the engine's core (Engine.h alone is most of a small source
# file's compile), and every test program a second one that adds GoogleTest and GoogleMock.
# Each is built once per build folder (REUSE_FROM), so a source file pays for its own code and
# for the headers nobody else shares. GCC only: clang refuses a precompiled header made under
# other macros, and the fuzz build is clang's.
set(DINO_PCH_STANDARD
    <algorithm> <array> <cmath> <cstddef> <cstdint> <functional> <limits> <map> <memory>
    <mutex> <optional> <set> <string> <string_view> <type_traits> <unordered_map> <utility>
    <vector>)
set(DINO_PCH_ENGINE
    "${DINO_ROOT}/platform/engine/log/Log.h"
    "${DINO_ROOT}/platform/engine/core/Math.h"
    "${DINO_ROOT}/platform/engine/core/Component.h"
    "${DINO_ROOT}/platform/engine/core/SceneObject.h"
    "${DINO_ROOT}/platform/engine/core/Engine.h")

# dino_pch_target(<name> HEADERS ... DEPS ...): the target whose precompiled header others reuse.
function(dino_pch_target name)
    cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
    set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header's own translation unit.\n")
    add_library(${name} OBJECT ${source})
    target_include_directories(${name} PRIVATE ${DINO_ROOT})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} dino_warnings)
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

if(DINO_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(DINO_PCH ON)
    dino_pch_target(dino_pch_library HEADERS ${DINO_PCH_STANDARD} ${DINO_PCH_ENGINE}
        DEPS fmt::fmt Threads::Threads)
else()
    set(DINO_PCH OFF)
endif()

# The test programs' precompiled header, made once GoogleTest has been found.
function(dino_test_pch)
    if(DINO_PCH)
        dino_pch_target(dino_pch_test
            HEADERS ${DINO_PCH_STANDARD} <gtest/gtest.h> <gmock/gmock.h> ${DINO_PCH_ENGINE}
            DEPS fmt::fmt Threads::Threads GTest::gtest GTest::gmock)
        target_compile_options(dino_pch_test PRIVATE ${DINO_TEST_OPTIONS})
    endif()
endfunction()

# Unity builds: a target's sources compiled a few at a time as one translation unit, so the
# headers they share are read once per batch. Names in a source's anonymous namespace must
# then not meet the same name in another source of the target.
function(dino_unity name)
    if(DINO_UNITY_BUILD)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${DINO_UNITY_BATCH})
    endif()
endfunction()

# dino_unity_apart(<source> ...): sources of this folder compiled on their own in a unity
# build, because a name in their anonymous namespace (kFrame, a helper) is also another
# source's of the same target, or because GCC judges them as the batch's main file.
function(dino_unity_apart)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# dino_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library of the game or its runtime; headers are included from the repository root.
function(dino_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${DINO_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE dino_warnings ${ARG_PRIVATE_DEPS})
    dino_unity(${name})
    if(DINO_PCH)
        # The shared header brings the log and with it fmt, built with fmt's own macros.
        target_link_libraries(${name} PRIVATE fmt::fmt)
        target_precompile_headers(${name} REUSE_FROM dino_pch_library)
    endif()
endfunction()

# dino_test(<name> LABEL <area> SOURCES ... [DESKTOP_SOURCES ...] [DESKTOP_TESTS ...] [DEPS ...])
# One GoogleTest program; every test case becomes a CTest test carrying the area's label,
# so `ctest -L prefs` runs one area and `ctest -R Name` one case. DESKTOP_SOURCES and the
# cases named in DESKTOP_TESTS (GoogleTest patterns) need the operating system (processes,
# permissions, limits, mounts, its memory and sound devices, more threads than a page has
# workers): the web build leaves them out (README, "The web build's tests").
function(dino_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DESKTOP_SOURCES;DESKTOP_TESTS;DEPS" ${ARGN})
    if(NOT EMSCRIPTEN)
        list(APPEND ARG_SOURCES ${ARG_DESKTOP_SOURCES})
    endif()
    if(NOT ARG_LABEL)
        message(FATAL_ERROR "dino_test(${name}) needs a LABEL naming its area")
    endif()
    # A window needs a display; the web build has none of a desktop's.
    if(EMSCRIPTEN AND ARG_LABEL STREQUAL "window")
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main dino_warnings)
    target_include_directories(${name} PRIVATE ${DINO_ROOT})
    if(EMSCRIPTEN)
        target_link_options(${name} PRIVATE ${DINO_NODE_LINK_OPTIONS})
    endif()
    target_compile_options(${name} PRIVATE ${DINO_TEST_OPTIONS})
    dino_unity(${name})
    if(DINO_PCH)
        target_link_libraries(${name} PRIVATE fmt::fmt)
        target_precompile_headers(${name} REUSE_FROM dino_pch_test)
    endif()
    # Window tests share one X server: one at a time, so no window covers another's clicks.
    # Tests that start SDL's window or sound run the system's GL, X11 and D-Bus libraries,
    # which keep memory for the life of the process where LeakSanitizer cannot follow them
    # (no frame pointers); in the sanitizer build they keep every check but the leak check.
    set(extra "")
    if(ARG_LABEL STREQUAL "window")
        list(APPEND extra RESOURCE_LOCK x-display)
    endif()
    if(ARG_LABEL STREQUAL "window" OR ARG_LABEL STREQUAL "host")
        list(APPEND extra ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
    endif()
    if(EMSCRIPTEN)
        # Under Node a process costs a second of start-up (the module and its workers): each
        # program is one test, its failures named in its output.
        set(filter "")
        if(ARG_DESKTOP_TESTS)
            list(JOIN ARG_DESKTOP_TESTS ":" desktopOnly)
            set(filter "--gtest_filter=-${desktopOnly}")
        endif()
        add_test(NAME ${name} COMMAND ${name} ${filter})
        set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 600)
        return()
    endif()
    gtest_discover_tests(${name}
        PROPERTIES LABELS ${ARG_LABEL} ${extra}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60)
endfunction()
