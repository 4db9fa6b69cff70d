# The browser build, included by the top CMakeLists.txt under emcmake (make web).
#
# GD_WEB_DEPS is the folder that tools/web/build-deps.sh fills: include/ and lib/ of SDL2,
# SDL2_image, SDL2_ttf, SDL2_mixer, FreeType, libpng, libjpeg and zlib built for WebAssembly.
# The targets that the desktop finds through pkg-config and find_package are defined here
# with the same names, so the rest of the build reads the same on both.
set(GD_WEB_DEPS "" CACHE PATH "third-party libraries built by tools/web/build-deps.sh")
if(NOT GD_WEB_DEPS OR NOT EXISTS ${GD_WEB_DEPS}/lib/libSDL2.a)
    message(FATAL_ERROR "GD_WEB_DEPS must name the folder made by tools/web/build-deps.sh")
endif()

# emcc's JavaScript steps need Debian's node modules, which the node on PATH may not look in.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# CMake knows no whole-archive linking for Emscripten; wasm-ld has it, as GNU ld does.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The game throws and catches: emcc's default would turn every throw into an abort.
add_compile_options(-fexceptions)
# Emscripten's clang 14 finds coroutines only in the TS (platform/engine/Coroutine.h), and
# warns of typeid on a dereferenced pointer, which the type registry does on purpose.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-potentially-evaluated-expression)
add_link_options(-fexceptions)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${GD_WEB_DEPS}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE
    ${GD_WEB_DEPS}/lib/libSDL2_image.a ${GD_WEB_DEPS}/lib/libSDL2_ttf.a
    ${GD_WEB_DEPS}/lib/libSDL2_mixer.a ${GD_WEB_DEPS}/lib/libSDL2.a
    ${GD_WEB_DEPS}/lib/libfreetype.a ${GD_WEB_DEPS}/lib/libpng.a ${GD_WEB_DEPS}/lib/libjpeg.a
    ${GD_WEB_DEPS}/lib/libz.a)
# Header-only; a copy of Debian's headers, as the rest of /usr/include is not the browser's.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${GD_WEB_DEPS}/include/json)
# Web requests go through the browser's fetch; there are no threads.
add_library(CURL::libcurl INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

# The desktop files that a web/ folder stands in for.
set(GD_DESKTOP_ONLY_SOURCES ${CMAKE_SOURCE_DIR}/platform/net/CurlWebClient.cpp)

# The content pack: what the game reads from content/ (the shipped font cuts included) and what
# the build generates from it (rasterised art), at the paths the game looks for them.
set(GD_CONTENT_DEFINES
    GD_SOURCE_CONTENT_DIR="/content/authored"
    GD_GENERATED_CONTENT_DIR="/content/generated"
    GD_VERSION="${PROJECT_VERSION}")
set(GD_WEB_PACK_ARGS
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/resources@/content/authored/resources"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/Bundle@/content/authored/Bundle"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/scenes@/content/authored/scenes"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/packaged@/content/authored/packaged"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/fonts@/content/authored/fonts"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/settings.json@/content/authored/settings.json"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/content@/content/generated")
# The home-screen icons.
find_program(GD_RSVG_CONVERT rsvg-convert REQUIRED)
set(GD_WEB_ICONS)
foreach(size 192 512)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-${size}.png
        COMMAND ${GD_RSVG_CONVERT} --width=${size} --height=${size} --format=png
                --output=${CMAKE_BINARY_DIR}/icon-${size}.png ${CMAKE_SOURCE_DIR}/web/icon.svg
        DEPENDS ${CMAKE_SOURCE_DIR}/web/icon.svg VERBATIM)
    list(APPEND GD_WEB_ICONS ${CMAKE_BINARY_DIR}/icon-${size}.png)
endforeach()
add_custom_target(web_icons ALL DEPENDS ${GD_WEB_ICONS})

set(GD_WEB_LINK_ARGS
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=2
    -sENVIRONMENT=web
    -lidbfs.js
    # What SDL2's JavaScript parts call (audio resumed on the first touch among them); read
    # from a file, as the names start with a $ that no shell may see.
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
    "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['ccall','cwrap','FS','addRunDependency','removeRunDependency']"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    ${GD_WEB_PACK_ARGS})

# Called after the gearduel target exists (see the top CMakeLists.txt).
function(gd_web_finish)
    target_link_options(gearduel PRIVATE ${GD_WEB_LINK_ARGS})
    target_sources(gearduel PRIVATE ${CMAKE_SOURCE_DIR}/app/web/PageQueries.cpp)
    # The page's folder is the build folder: index.html, gearduel.js, .wasm, .data side by side.
    set_target_properties(gearduel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    # The content pack is made at link time: a changed content file links again.
    file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/resources/*
        ${CMAKE_SOURCE_DIR}/content/Bundle/* ${CMAKE_SOURCE_DIR}/content/scenes/*
        ${CMAKE_SOURCE_DIR}/content/packaged/* ${CMAKE_SOURCE_DIR}/content/fonts/*)
    set_property(TARGET gearduel APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
        ${CMAKE_SOURCE_DIR}/web/library-funcs.json ${CMAKE_SOURCE_DIR}/content/settings.json
        ${packed} ${CMAKE_SOURCE_DIR}/web/index.html
        ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/sw.js
        ${CMAKE_SOURCE_DIR}/web/page.cmake)
    if(TARGET art)
        add_dependencies(gearduel art)
    endif()
    add_custom_command(TARGET gearduel POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/web -DOUT=${CMAKE_BINARY_DIR}
                -P ${CMAKE_SOURCE_DIR}/web/page.cmake
        VERBATIM)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL gd_web_finish)
