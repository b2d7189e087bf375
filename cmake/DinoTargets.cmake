# Helpers shared by every folder's CMakeLists.txt.
include_guard(GLOBAL)

# dino_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library of the game or its runtime; headers are included from the repository root.
function(dino_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${DINO_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE dino_warnings ${ARG_PRIVATE_DEPS})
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
