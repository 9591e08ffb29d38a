# The browser build of the program (Emscripten): build/web/index.html with its
# index.js, index.wasm and index.data (the content of data/ and the fonts,
# preloaded into the file system), plus the page's own files from web/.
#
#   web/shell.html       the page around the canvas (--shell-file)
#   web/*                the page's other files, beside index.html (cmake/WebPage.cmake)
#   src/platform/host/web/*.js   the engine's side of the page: saves in IndexedDB,
#                        URL parameters, sound unlock, fatal errors (see
#                        src/platform/host/web_page.h for the contract)

set(TILERUSH_WEB_SHELL "${CMAKE_SOURCE_DIR}/web/shell.html" CACHE FILEPATH "The page around the game's canvas")
set(web_js "${CMAKE_SOURCE_DIR}/src/platform/host/web")

# The fonts the interface draws with (see src/platform/render/ui/font_set.cpp), at
# the paths the game looks for them. No CJK fallback: no locale of data/ needs it.
set(TILERUSH_WEB_FONTS
    /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    CACHE STRING "Font files packed into the browser build")

set_target_properties(tilerush PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
# SHELL: keeps each flag with its value (CMake folds repeated link options).
# Not the menu's glyph cache (data/fonts/menu_glyphs.cache): it would add 54 KB to the
# download for about as much time as it saves; the browser draws those glyphs at their first use.
set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data" "SHELL:--exclude-file *.py"
    "SHELL:--exclude-file *.md" "SHELL:--exclude-file *.cache")
foreach(font IN LISTS TILERUSH_WEB_FONTS)
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "The web build packs ${font}, which is missing (./scripts/setup.sh installs it)")
  endif()
  list(APPEND preload "SHELL:--preload-file ${font}@${font}")
endforeach()

target_link_options(tilerush PRIVATE
  -fwasm-exceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sMINIFY_HTML=0  # Debian emcc 3.1.6 cannot call htmlmin
  -sEXPORTED_RUNTIME_METHODS=[ccall]
  -lidbfs.js
  "SHELL:--shell-file ${TILERUSH_WEB_SHELL}"
  "SHELL:--pre-js ${web_js}/tilerush_pre.js"
  "SHELL:--js-library ${web_js}/tilerush_library.js"
  ${preload})
set_property(TARGET tilerush APPEND PROPERTY LINK_DEPENDS
  "${TILERUSH_WEB_SHELL}" "${web_js}/tilerush_pre.js" "${web_js}/tilerush_library.js")

# The data package is rebuilt when a content file changes.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*")
set_property(TARGET tilerush APPEND PROPERTY LINK_DEPENDS ${web_content})

# The page's other files (icon, manifest, service worker ...) beside index.html, with
# this build's hash and sizes (cmake/WebPage.cmake, the page's side of the build).
include(${CMAKE_CURRENT_LIST_DIR}/WebPage.cmake OPTIONAL)
if(COMMAND tilerush_web_page)
  tilerush_web_page(tilerush index "${CMAKE_BINARY_DIR}")
endif()
