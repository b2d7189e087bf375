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

# dino_test(<name> LABEL <area> SOURCES ... [DEPS ...])
# One GoogleTest program; every test case becomes a CTest test carrying the area's label,
# so `ctest -L prefs` runs one area and `ctest -R Name` one case.
function(dino_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_LABEL)
        message(FATAL_ERROR "dino_test(${name}) needs a LABEL naming its area")
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main dino_warnings)
    target_include_directories(${name} PRIVATE ${DINO_ROOT})
    # Window tests share one X server: one at a time, so no window covers another's clicks.
    set(lock "")
    if(ARG_LABEL STREQUAL "window")
        set(lock RESOURCE_LOCK x-display)
    endif()
    gtest_discover_tests(${name}
        PROPERTIES LABELS ${ARG_LABEL} ${lock}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60)
endfunction()
