# What the browser build needs before its folders join: the C libraries built to WebAssembly
# from Debian's sources into a cache outside the tree (scripts/web-libs.sh, once per emscripten
# and source version), found first, and node's module path for emscripten's own JavaScript
# tools, which Debian's emscripten needs to find its acorn.
set(HALMA_SDL OFF)
set(HALMA_JNI OFF)
set(HALMA_BENCH OFF)

if(DEFINED ENV{XDG_CACHE_HOME})
  set(halma_cache_home $ENV{XDG_CACHE_HOME})
else()
  set(halma_cache_home $ENV{HOME}/.cache)
endif()
set(HALMA_WEB_LIBS ${halma_cache_home}/halma-nuvi/web-libs CACHE PATH
  "Where zlib, libpng and FreeType built to WebAssembly are kept")
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-libs.sh ${HALMA_WEB_LIBS}
  RESULT_VARIABLE web_libs_result)
if(NOT web_libs_result EQUAL 0)
  message(FATAL_ERROR "web: the libraries for the browser did not build (scripts/web-libs.sh)")
endif()
list(PREPEND CMAKE_PREFIX_PATH ${HALMA_WEB_LIBS})
list(PREPEND CMAKE_FIND_ROOT_PATH ${HALMA_WEB_LIBS})

set(halma_node_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER ${halma_node_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${halma_node_env})

# WebAssembly's 128-bit vectors (every current browser has them): the rasteriser's blends of
# two pixels at a time use them as they use SSE2 or NEON natively.
add_compile_options(-msimd128)
