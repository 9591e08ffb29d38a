# The page's files of the browser build (web/): copied beside the engine's index.html, index.js,
# index.wasm and index.data, then index.html and sw.js get this build's hash and download sizes
# (cmake/web_page_finish.cmake). Runs after every build of the engine; it only reads and hashes.
#   tilerush_web_page(<engine target> <output name> <folder>)
function(tilerush_web_page target name folder)
  file(GLOB page_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*.js" "${CMAKE_SOURCE_DIR}/web/*.png"
       "${CMAKE_SOURCE_DIR}/web/*.svg" "${CMAKE_SOURCE_DIR}/web/*.webmanifest")
  add_custom_target(tilerush_web_page ALL
    COMMAND ${CMAKE_COMMAND} -DWEB_SOURCE=${CMAKE_SOURCE_DIR}/web -DWEB_DIR=${folder} -DENGINE=${name}
            -P ${CMAKE_SOURCE_DIR}/cmake/web_page_finish.cmake
    DEPENDS ${page_sources} ${CMAKE_SOURCE_DIR}/cmake/web_page_finish.cmake
    COMMENT "The page's files, this build's hash and the offline cache's list into ${folder}"
    VERBATIM)
  add_dependencies(tilerush_web_page ${target})
  # The heap figure's reader (src/platform/host/web_heap.cpp): nothing in the game calls it, so the
  # linker is told to keep it.
  target_link_options(${target} PRIVATE "SHELL:-Wl,-u,tilerush_web_heap_in_use")
endfunction()
