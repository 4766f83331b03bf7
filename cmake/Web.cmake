# The browser build (tools/web/build.sh runs CMake through emcmake): what differs from the
# desktop's. Exceptions are off in emscripten unless asked for, and a failing routine is
# caught. Its libc++ has only the coroutine TS's header. Tests and benchmarks run on the
# desktop; the art is baked by the desktop build and packed beside the page.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
set(PD_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(PD_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(PD_BAKE_ART OFF CACHE BOOL "" FORCE)
set(PD_LLD OFF CACHE BOOL "" FORCE)
