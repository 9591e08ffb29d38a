# The browser build's libraries, compiled from source with the game (Emscripten has
# no system packages). They are the upstream versions Debian 12 ships, so the desktop
# and the browser run the same libraries.
#
# Where the sources come from:
#   TILERUSH_WEB_DEPS (cache variable or environment variable; by default
#   ../shared/web-deps beside the checkout when it exists) names a folder of the
#   release tarballs listed below (checked against their SHA-256); without it, each
#   library is cloned from its upstream repository at the commit listed. Both ways
#   compile the same sources.
#
# The header-only libraries (nlohmann/json, {fmt} in header-only mode, CLI11, stb) are
# taken from the Debian packages' headers under TILERUSH_WEB_HEADERS (/usr/include);
# only their folders are put on the include path, never the system's own headers.
#
# Gives the desktop's target names, so the layers link the same way on both:
#   SDL2::SDL2 box2d::box2d recast::all nlohmann_json::nlohmann_json fmt::fmt
#   CLI11::CLI11 PkgConfig::STB PkgConfig::IMGUI PkgConfig::UIDRAW Threads::Threads

include(FetchContent)

# Unset, a web-deps folder of shared sources beside the checkout (or beside the folder of
# worktrees holding it) is taken when there is one.
set(web_deps_default "$ENV{TILERUSH_WEB_DEPS}")
foreach(candidate "${CMAKE_SOURCE_DIR}/../shared/web-deps" "${CMAKE_SOURCE_DIR}/../../shared/web-deps")
  if(NOT web_deps_default AND IS_DIRECTORY "${candidate}")
    get_filename_component(web_deps_default "${candidate}" ABSOLUTE)
  endif()
endforeach()
set(TILERUSH_WEB_DEPS "${web_deps_default}" CACHE PATH
    "Folder of the web libraries' source tarballs (empty: clone them from upstream)")
set(TILERUSH_WEB_HEADERS "/usr/include" CACHE PATH
    "Folder holding the nlohmann/, fmt/, CLI/ and stb/ headers")
if(TILERUSH_WEB_DEPS AND NOT IS_DIRECTORY "${TILERUSH_WEB_DEPS}")
  message(FATAL_ERROR "TILERUSH_WEB_DEPS is ${TILERUSH_WEB_DEPS}, which is not a folder")
endif()

# The subprojects' options take the values set here (they use option()).
set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
set(BUILD_SHARED_LIBS OFF)

# name, tarball, its SHA-256, upstream repository, commit (the tag's).
function(tilerush_web_library name tarball sha256 repository commit)
  if(TILERUSH_WEB_DEPS)
    set(archive "${TILERUSH_WEB_DEPS}/${tarball}")
    if(NOT EXISTS "${archive}")
      message(FATAL_ERROR "TILERUSH_WEB_DEPS has no ${tarball} (${name}, from ${repository} at ${commit})")
    endif()
    FetchContent_Declare(${name} URL "${archive}" URL_HASH SHA256=${sha256} DOWNLOAD_EXTRACT_TIMESTAMP ON)
  else()
    FetchContent_Declare(${name} GIT_REPOSITORY ${repository} GIT_TAG ${commit})
  endif()
endfunction()

tilerush_web_library(sdl2 SDL2-2.26.5.tar.gz
  8a75f41c9dd9bc1d37830edf3f25321e8046bccfa17a23cb8ee6c921ceb23f23
  https://github.com/libsdl-org/SDL.git ac13ca9ab691e13e8eebe9684740ddcb0d716203)  # release-2.26.5
tilerush_web_library(box2d box2d-2.4.1.tar.gz
  4bd504b66e85c3810f42d5a3dacf02eee90b9ebe1603d6842615e4a97d934d2b
  https://github.com/erincatto/box2d.git 9ebbbcd960ad424e03e5de6e66a40764c16f51bc)  # v2.4.1
tilerush_web_library(recastnavigation recastnavigation-1.5.1-e75adf8.tar.gz
  79636329153716b4d1f08957b3cf4d75d9fa247d180a567176b458e19af1aa68
  https://github.com/recastnavigation/recastnavigation.git e75adf86f91eb3082220085e42dda62679f9a3ea)
tilerush_web_library(freetype freetype-2.12.1.tar.gz
  23e0951220599e4153afe67347046ad18f44f221a42734aec1b3f0454c36861c
  https://github.com/freetype/freetype.git e8ebfe988b5f57bfb9a3ecb13c70d9791bce9ecf)  # VER-2-12-1
tilerush_web_library(harfbuzz harfbuzz-6.0.0.tar.gz
  630c1cfc27798c4a7514205305d3bea99a13013e7c51b917321983cf205ee96a
  https://github.com/harfbuzz/harfbuzz.git afcae83a064843d71d47624bc162e121cc56c08b)  # 6.0.0
tilerush_web_library(imgui imgui-1.86.tar.gz
  d5d0824b58a319266c18ab975d5b97ed52d8e24620f35ab8331bc5f984957305
  https://github.com/ocornut/imgui.git 512c54bbc062c41c74f8a8bd8ff1fd6bebd1e6d0)  # v1.86

# SDL: the static library only; single-threaded (threads in WebAssembly need
# cross-origin isolation, which game portals seldom give).
set(SDL_SHARED OFF)
set(SDL_STATIC ON)
set(SDL_TEST OFF)
set(SDL_PTHREADS OFF)
set(SDL2_DISABLE_SDL2MAIN ON)
set(SDL2_DISABLE_INSTALL ON)
set(SDL2_DISABLE_UNINSTALL ON)
# Box2D and Recast: the libraries without their tests, demos and testbeds.
set(BOX2D_BUILD_UNIT_TESTS OFF)
set(BOX2D_BUILD_TESTBED OFF)
set(BOX2D_BUILD_DOCS OFF)
set(RECASTNAVIGATION_DEMO OFF)
set(RECASTNAVIGATION_TESTS OFF)
set(RECASTNAVIGATION_EXAMPLES OFF)
# FreeType reads the bundled TrueType fonts only: no compressed fonts, no PNG glyphs.
set(FT_DISABLE_ZLIB ON)
set(FT_DISABLE_BZIP2 ON)
set(FT_DISABLE_PNG ON)
set(FT_DISABLE_HARFBUZZ ON)
set(FT_DISABLE_BROTLI ON)
# HarfBuzz with its FreeType helpers (hb-ft.h), built on the freetype target above.
set(HB_HAVE_FREETYPE ON)
set(HB_BUILD_SUBSET OFF)
set(HB_BUILD_UTILS OFF)
set(SKIP_INSTALL_ALL ON)

FetchContent_MakeAvailable(sdl2 box2d recastnavigation freetype harfbuzz)
FetchContent_GetProperties(imgui)
if(NOT imgui_POPULATED)
  FetchContent_Populate(imgui)
endif()

# The libraries' own warnings are theirs: keep the game's flags off them.
foreach(lib SDL2-static box2d Recast Detour freetype harfbuzz)
  if(TARGET ${lib})
    target_compile_options(${lib} PRIVATE -w)
  endif()
endforeach()

if(NOT TARGET SDL2::SDL2)  # SDL names it itself when it builds the static library only
  add_library(SDL2::SDL2 ALIAS SDL2-static)
endif()
add_library(box2d::box2d ALIAS box2d)
add_library(recast::all INTERFACE IMPORTED)
target_link_libraries(recast::all INTERFACE Recast Detour)

# Dear ImGui ships no build: its core and the SDL2 and OpenGL ES 3 back-ends.
add_library(tilerush_imgui STATIC
  ${imgui_SOURCE_DIR}/imgui.cpp ${imgui_SOURCE_DIR}/imgui_draw.cpp ${imgui_SOURCE_DIR}/imgui_tables.cpp
  ${imgui_SOURCE_DIR}/imgui_widgets.cpp ${imgui_SOURCE_DIR}/backends/imgui_impl_sdl.cpp
  ${imgui_SOURCE_DIR}/backends/imgui_impl_opengl3.cpp)
target_include_directories(tilerush_imgui SYSTEM PUBLIC ${imgui_SOURCE_DIR})
target_compile_definitions(tilerush_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_link_libraries(tilerush_imgui PRIVATE SDL2-static)
target_compile_options(tilerush_imgui PRIVATE -w)
add_library(PkgConfig::IMGUI INTERFACE IMPORTED)
target_link_libraries(PkgConfig::IMGUI INTERFACE tilerush_imgui)

# The header-only libraries, each folder on its own (symbolic links in the build tree).
set(headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${headers}")
foreach(dir nlohmann fmt CLI stb)
  if(NOT IS_DIRECTORY "${TILERUSH_WEB_HEADERS}/${dir}")
    message(FATAL_ERROR "${TILERUSH_WEB_HEADERS}/${dir} is missing: install the header packages "
                        "(./scripts/setup.sh) or set TILERUSH_WEB_HEADERS")
  endif()
  file(CREATE_LINK "${TILERUSH_WEB_HEADERS}/${dir}" "${headers}/${dir}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${headers}")
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE "${headers}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${headers}")
# Debian's libstb carries stb's implementations; here they are compiled once, in
# the web build only.
add_library(tilerush_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web/stb_implementation.cpp)
target_include_directories(tilerush_stb SYSTEM PUBLIC "${headers}" "${headers}/stb")
target_compile_options(tilerush_stb PRIVATE -w)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE tilerush_stb)

add_library(PkgConfig::UIDRAW INTERFACE IMPORTED)
target_link_libraries(PkgConfig::UIDRAW INTERFACE freetype harfbuzz)
# Single-threaded: nothing to link.
if(NOT TARGET Threads::Threads)
  add_library(Threads::Threads INTERFACE IMPORTED)
endif()
