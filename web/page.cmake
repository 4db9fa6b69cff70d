# cmake -DSRC=<web/> -DOUT=<build folder> -P page.cmake: puts the page next to the game's
# .js, .wasm and .data, the service worker's cache named after what it caches, so that a new
# build replaces the old files as a whole and an unchanged one keeps its cache. The page is
# told the cache's name too (it puts what it downloads there) and the content pack's size.
set(id "")
foreach(f gearduel.js gearduel.wasm gearduel.data)
    file(SHA256 ${OUT}/${f} h)
    string(APPEND id ${h})
endforeach()
foreach(f index.html manifest.webmanifest)
    file(SHA256 ${SRC}/${f} h)
    string(APPEND id ${h})
endforeach()
string(SHA256 id "${id}")
string(SUBSTRING ${id} 0 16 GD_WEB_BUILD_ID)
configure_file(${SRC}/sw.js ${OUT}/sw.js @ONLY)
file(SIZE ${OUT}/gearduel.data GD_WEB_DATA_SIZE)
configure_file(${SRC}/index.html ${OUT}/index.html @ONLY)
configure_file(${SRC}/manifest.webmanifest ${OUT}/manifest.webmanifest COPYONLY)
