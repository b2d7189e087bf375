# The web build: Debian's Emscripten, with the libraries scripts/web-libraries built from
# Debian's source packages (DINO_WEB_LIBS, the folder that script prints).
if(NOT DINO_WEB_LIBS)
    set(DINO_WEB_LIBS "$ENV{DINO_WEB_LIBS}")
endif()
if(NOT DINO_WEB_LIBS OR NOT EXISTS "${DINO_WEB_LIBS}/.done")
    message(FATAL_ERROR "The web build needs DINO_WEB_LIBS: the folder `bash scripts/web-libraries` prints")
endif()
# A new build of the libraries (another key) leaves nothing found in the old one cached.
if(DEFINED CACHE{DINO_WEB_LIBS_USED} AND NOT "$CACHE{DINO_WEB_LIBS_USED}" STREQUAL "${DINO_WEB_LIBS}")
    get_cmake_property(cached CACHE_VARIABLES)
    foreach(variable IN LISTS cached)
        if("$CACHE{${variable}}" MATCHES "^$CACHE{DINO_WEB_LIBS_USED}")
            unset(${variable} CACHE)
        endif()
    endforeach()
endif()
set(DINO_WEB_LIBS_USED "${DINO_WEB_LIBS}" CACHE INTERNAL "")
# Kept for the try-compiles CMake runs with this file.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DINO_WEB_LIBS)
# emcc finds its JavaScript helpers (acorn) among Debian's Node modules.
if(NOT DEFINED ENV{NODE_PATH})
    set(ENV{NODE_PATH} /usr/share/nodejs)
endif()

# Node 20 refuses the flag Emscripten's CMake file would start it with.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Threads everywhere: the advertising SDK answers from a worker of its own.
set(CMAKE_C_FLAGS_INIT "-pthread -fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-pthread -fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-pthread -fexceptions")

list(APPEND CMAKE_FIND_ROOT_PATH "${DINO_WEB_LIBS}")
list(APPEND CMAKE_PREFIX_PATH "${DINO_WEB_LIBS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
# The sysroot's own SDL2 package points at a port that is not there.
set(SDL2_DIR "${DINO_WEB_LIBS}/lib/cmake/SDL2")
set(ENV{PKG_CONFIG_LIBDIR} "${DINO_WEB_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
