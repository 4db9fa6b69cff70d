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

# The game throws and catches: emcc's default would turn every throw into an abort. WebAssembly's
# own exceptions rather than emcc's JavaScript ones, which send every call that may throw
# through a JavaScript wrapper (a slower start and a larger module). The browsers that run the
# page have had them since 2021-22 (Chromium 95, Firefox 100, Safari 15.2).
add_compile_options(-fwasm-exceptions)
# Emscripten's clang 14 finds coroutines only in the TS (platform/engine/Coroutine.h), and
# warns of typeid on a dereferenced pointer, which the type registry does on purpose.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-potentially-evaluated-expression)
add_link_options(-fwasm-exceptions)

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

# The content, in two packs: gearduel.data holds what the game reads up to its loading screen
# (tables, scenes, settings, prefabs, the font cuts, the loading screen's pictures), which the
# page waits for; gearduel-rest.data (and its table of contents, gearduel-rest.js) the rest
# (music, skeletons, the other pictures), downloaded while the loading screen shows, which the
# game leaves only once it is in (gd::ContentPaths::Arrived). Both at the paths the game looks
# for them: the authored content/ and what the build generates from it (rasterised art).
set(GD_CONTENT_DEFINES
    GD_SOURCE_CONTENT_DIR="/content/authored"
    GD_GENERATED_CONTENT_DIR="/content/generated"
    GD_VERSION="${PROJECT_VERSION}")
set(GD_WEB_FIRST_PACK
    "${CMAKE_SOURCE_DIR}/content/resources@/content/authored/resources"
    "${CMAKE_SOURCE_DIR}/content/Bundle/UIPrefab@/content/authored/Bundle/UIPrefab"
    "${CMAKE_SOURCE_DIR}/content/scenes@/content/authored/scenes"
    "${CMAKE_SOURCE_DIR}/content/packaged@/content/authored/packaged"
    "${CMAKE_SOURCE_DIR}/content/fonts@/content/authored/fonts"
    "${CMAKE_SOURCE_DIR}/content/settings.json@/content/authored/settings.json"
    "${CMAKE_BINARY_DIR}/content/Bundle/UI/common@/content/generated/Bundle/UI/common")
# The loading screen's pictures go into the first pack as tools/web/raw-png.py rewrites them:
# decoding them is then a copy, where the page's first frame spent most of its time decoding
# them otherwise (the transfer's gzip keeps them about as small as they were).
set(GD_WEB_RAW_PICTURES Bundle/UI/bg/bg_loading.png Bundle/UI/common/logo.png
    Bundle/UI/common/loading_track.png Bundle/UI/common/loading_fill.png)
set(GD_WEB_RAW_ARGS)
set(GD_WEB_RAW_FILES)
set(GD_WEB_RAW_SOURCES)
foreach(picture ${GD_WEB_RAW_PICTURES})
    list(APPEND GD_WEB_RAW_ARGS ${CMAKE_BINARY_DIR}/content/${picture}
         ${CMAKE_BINARY_DIR}/content-raw/${picture})
    list(APPEND GD_WEB_RAW_FILES ${CMAKE_BINARY_DIR}/content-raw/${picture})
    list(APPEND GD_WEB_RAW_SOURCES ${CMAKE_BINARY_DIR}/content/${picture})
    list(APPEND GD_WEB_FIRST_PACK
         "${CMAKE_BINARY_DIR}/content-raw/${picture}@/content/generated/${picture}")
endforeach()
set(GD_WEB_REST_PACK
    "${CMAKE_SOURCE_DIR}/content/Bundle/Music@/content/authored/Bundle/Music"
    "${CMAKE_SOURCE_DIR}/content/Bundle/Spine@/content/authored/Bundle/Spine"
    "${CMAKE_BINARY_DIR}/content/resources@/content/generated/resources"
    "${CMAKE_BINARY_DIR}/content/Bundle/AppOpenUI@/content/generated/Bundle/AppOpenUI"
    "${CMAKE_BINARY_DIR}/content/Bundle/Equip@/content/generated/Bundle/Equip"
    "${CMAKE_BINARY_DIR}/content/Bundle/Spine@/content/generated/Bundle/Spine")
foreach(dir dialog result home guide battle)
    list(APPEND GD_WEB_REST_PACK
        "${CMAKE_BINARY_DIR}/content/Bundle/UI/${dir}@/content/generated/Bundle/UI/${dir}")
endforeach()
foreach(picture bg_home bg_battle)
    list(APPEND GD_WEB_REST_PACK
        "${CMAKE_BINARY_DIR}/content/Bundle/UI/bg/${picture}.png@/content/generated/Bundle/UI/bg/${picture}.png")
endforeach()
set(GD_WEB_PACK_ARGS)
foreach(entry ${GD_WEB_FIRST_PACK})
    list(APPEND GD_WEB_PACK_ARGS "SHELL:--preload-file ${entry}")
endforeach()
foreach(picture ${GD_WEB_RAW_PICTURES})  # the originals, in a folder of the first pack
    list(APPEND GD_WEB_PACK_ARGS "SHELL:--exclude-file ${CMAKE_BINARY_DIR}/content/${picture}")
endforeach()
find_program(GD_PYTHON python3 REQUIRED)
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

# What any SDL window in a page links with: the game's and the bare program's below.
set(GD_WEB_SDL_LINK_ARGS
    -sALLOW_MEMORY_GROWTH=1
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=2
    # SDL's renderer draws with WebGL 1 itself and no extension; emscripten would otherwise ask
    # the browser for every extension it has, one call each, while the context is made.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
    -sENVIRONMENT=web)
set(GD_WEB_LINK_ARGS
    ${GD_WEB_SDL_LINK_ARGS}
    -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1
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
    add_custom_command(OUTPUT ${GD_WEB_RAW_FILES}
        COMMAND ${GD_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/raw-png.py ${GD_WEB_RAW_ARGS}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/raw-png.py ${GD_WEB_RAW_SOURCES}
        COMMENT "the loading screen's pictures for the browser's first content pack" VERBATIM)
    add_custom_target(web_raw_pictures DEPENDS ${GD_WEB_RAW_FILES})
    if(TARGET art)
        add_dependencies(web_raw_pictures art)
    endif()
    add_dependencies(gearduel web_raw_pictures)
    set_property(TARGET gearduel APPEND PROPERTY LINK_DEPENDS ${GD_WEB_RAW_FILES})
    # The second pack, made by emscripten's file packager as emcc makes the first.
    add_custom_command(TARGET gearduel POST_BUILD
        COMMAND ${GD_PYTHON} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py gearduel-rest.data
                --preload ${GD_WEB_REST_PACK} --js-output=gearduel-rest.js --no-node
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        VERBATIM)
    add_custom_command(TARGET gearduel POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/web -DOUT=${CMAKE_BINARY_DIR}
                -P ${CMAKE_SOURCE_DIR}/web/page.cmake
        VERBATIM)

    # The floor of bench/web-compare.mjs's start-up: the bare SDL program, in build-web/bench/.
    add_executable(gearduel-bench-emptyloop ${CMAKE_SOURCE_DIR}/bench/EmptyLoop.cpp)
    target_link_libraries(gearduel-bench-emptyloop PRIVATE PkgConfig::SDL2)
    target_include_directories(gearduel-bench-emptyloop PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_options(gearduel-bench-emptyloop PRIVATE ${GD_WEB_SDL_LINK_ARGS})
    set_target_properties(gearduel-bench-emptyloop PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    configure_file(${CMAKE_SOURCE_DIR}/bench/emptyloop.html ${CMAKE_BINARY_DIR}/bench/index.html
        COPYONLY)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL gd_web_finish)
