#!/usr/bin/env bash
# Builds the third-party libraries of the web build with Debian's emscripten, from Debian's
# source packages: zlib, libpng, libjpeg-turbo, FreeType, SDL2, SDL2_image (PNG, JPEG),
# SDL2_ttf and SDL2_mixer (WAV), each a static library.
#
#   tools/web/build-deps.sh OUT_DIR [JOBS]
#
# Each library is compiled from a fixed list of its sources with a prepared configuration
# (SDL2's own SDL_config_emscripten.h, zlib's and libpng's shipped headers, small written ones
# for libjpeg-turbo) rather than through its configure step: under emcc every configure check
# starts the compiler and SDL2's alone takes minutes. A library lands in
#   $GD_WEB_CACHE/<name>-<version>-<hash>/{include,lib}    (GD_WEB_CACHE: ~/.cache/gearduel-web)
# where the hash covers the recipe below, the flags, the compiler and the libraries it builds
# on; a second build with the same inputs reuses it. OUT_DIR receives include/ and lib/ with
# everything the game links, ready for the game's CMake (GD_WEB_DEPS).
set -euo pipefail

OUT=${1:?usage: build-deps.sh OUT_DIR [JOBS]}
JOBS=${2:-$(nproc)}
CACHE=${GD_WEB_CACHE:-$HOME/.cache/gearduel-web}
SRC=$CACHE/src
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
EMCC=${EMCC:-emcc}
EMAR=${EMAR:-emar}
CFLAGS=(-O2 -w)

# Debian's source packages, as `apt-get source` names them, and the versions this recipe was
# written for (a different version is built all the same and says so).
declare -A PACKAGE=([zlib]=zlib [libpng]=libpng1.6 [libjpeg]=libjpeg-turbo [freetype]=freetype
    [sdl2]=libsdl2 [sdl2_image]=libsdl2-image [sdl2_ttf]=libsdl2-ttf [sdl2_mixer]=libsdl2-mixer)
declare -A TESTED=([zlib]=1:1.2.13.dfsg-1 [libpng]=1.6.39-2+deb12u5 [libjpeg]=1:2.1.5-2
    [freetype]=2.12.1+dfsg-5+deb12u4 [sdl2]=2.26.5+dfsg-1 [sdl2_image]=2.6.3+dfsg-1
    [sdl2_ttf]=2.20.1+dfsg-2 [sdl2_mixer]=2.6.2+dfsg-2)
declare -A PREFIX

log() { echo "web deps: $*" >&2; }

compiler_id() {
    "$EMCC" --version 2>/dev/null | head -1
}

# Unpacks the Debian source package of $1 (patches applied) below $SRC; prints its folder.
fetch() {
    local name=$1 pkg=${PACKAGE[$1]} version dir
    version=$(apt-cache showsrc "$pkg" 2>/dev/null | awk '/^Version:/ {print $2; exit}')
    if [ -z "$version" ]; then
        log "apt-cache knows no source package $pkg: run tools/web/add-deb-src.sh (as root)"
        return 1
    fi
    [ "$version" = "${TESTED[$name]}" ] || log "$pkg is $version here (written for ${TESTED[$name]})"
    dir=$SRC/$pkg-$version
    if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir" "$SRC/dl-$pkg"
        mkdir -p "$SRC/dl-$pkg"
        (cd "$SRC/dl-$pkg" && apt-get source -q --download-only "$pkg=$version" >&2)
        dpkg-source -x "$SRC/dl-$pkg"/*.dsc "$dir" >&2
        rm -rf "$SRC/dl-$pkg"
        touch "$dir/.unpacked"
    fi
    echo "$dir"
}

# compile OBJDIR SRCDIR FLAGS... -- FILES...: every file to OBJDIR/<file>.o, $JOBS at a time.
compile() {
    local obj=$1 src=$2
    shift 2
    local flags=()
    while [ "$1" != "--" ]; do
        flags+=("$1")
        shift
    done
    shift
    mkdir -p "$obj"
    printf '%s\n' "$@" | xargs -P "$JOBS" -I{} bash -c \
        'mkdir -p "$(dirname "$0/$2.o")" && exec "$1" -c "$3/$2" -o "$0/$2.o" "${@:4}"' \
        "$obj" "$EMCC" {} "$src" "${CFLAGS[@]}" "${flags[@]}"
}

archive() {
    local lib=$1 obj=$2
    mkdir -p "$(dirname "$lib")"
    rm -f "$lib"
    find "$obj" -name '*.o' -print0 | sort -z | xargs -0 "$EMAR" rcs "$lib"
}

recipe_zlib() {
    local s=$1 p=$2
    compile "$p/obj" "$s" -I"$s" -- adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c \
        gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
    archive "$p/lib/libz.a" "$p/obj"
    mkdir -p "$p/include"
    cp "$s/zlib.h" "$s/zconf.h" "$p/include/"
}

recipe_libpng() {
    local s=$1 p=$2
    mkdir -p "$p/include"
    cp "$s/scripts/pnglibconf.h.prebuilt" "$p/include/pnglibconf.h"
    cp "$s/png.h" "$s/pngconf.h" "$p/include/"
    compile "$p/obj" "$s" -I"$p/include" -I"${PREFIX[zlib]}/include" -DPNG_ARM_NEON_OPT=0 -- \
        png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c \
        pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
    archive "$p/lib/libpng.a" "$p/obj"
}

recipe_libjpeg() {
    local s=$1 p=$2 version
    version=$(sed -n 's/^set(VERSION \([0-9.]*\)).*/\1/p' "$s/CMakeLists.txt")
    mkdir -p "$p/include" "$p/build"
    cat >"$p/include/jconfig.h" <<EOF
#define JPEG_LIB_VERSION 62
#define LIBJPEG_TURBO_VERSION $version
#define LIBJPEG_TURBO_VERSION_NUMBER $(echo "$version" | awk -F. '{printf "%d%03d%03d", $1, $2, $3}')
#define C_ARITH_CODING_SUPPORTED 1
#define D_ARITH_CODING_SUPPORTED 1
#define MEM_SRCDST_SUPPORTED 1
#define BITS_IN_JSAMPLE 8
EOF
    cat >"$p/build/jconfigint.h" <<EOF
#define BUILD "gearduel-web"
#undef inline
#define INLINE __inline__ __attribute__((always_inline))
#define THREAD_LOCAL
#define PACKAGE_NAME "libjpeg-turbo"
#define VERSION "$version"
#define SIZEOF_SIZE_T 4
#define HAVE_BUILTIN_CTZL
#define FALLTHROUGH __attribute__((fallthrough));
EOF
    cp "$s/jversion.h.in" "$p/build/jversion.h" 2>/dev/null || true
    sed -i "s/@COPYRIGHT_YEAR@/2022/g" "$p/build/jversion.h" 2>/dev/null || true
    cp "$s/jpeglib.h" "$s/jmorecfg.h" "$s/jerror.h" "$p/include/"
    compile "$p/obj" "$s" -I"$p/build" -I"$p/include" -I"$s" -- jcapimin.c jcapistd.c \
        jccoefct.c jccolor.c jcdctmgr.c jchuff.c jcicc.c jcinit.c jcmainct.c jcmarker.c \
        jcmaster.c jcomapi.c jcparam.c jcphuff.c jcprepct.c jcsample.c jctrans.c jdapimin.c \
        jdapistd.c jdatadst.c jdatasrc.c jdcoefct.c jdcolor.c jddctmgr.c jdhuff.c jdicc.c \
        jdinput.c jdmainct.c jdmarker.c jdmaster.c jdmerge.c jdphuff.c jdpostct.c jdsample.c \
        jdtrans.c jerror.c jfdctflt.c jfdctfst.c jfdctint.c jidctflt.c jidctfst.c jidctint.c \
        jidctred.c jquant1.c jquant2.c jutils.c jmemmgr.c jmemnobs.c jaricom.c jcarith.c \
        jdarith.c jsimd_none.c
    archive "$p/lib/libjpeg.a" "$p/obj"
}

recipe_freetype() {
    local s=$1 p=$2
    # The modules a game's TrueType and OpenType fonts need; the rest stays out.
    mkdir -p "$p/build/freetype/config"
    cat >"$p/build/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF
    compile "$p/obj" "$s" -DFT2_BUILD_LIBRARY -DFT_CONFIG_OPTION_SYSTEM_ZLIB \
        -I"$p/build" -I"$s/include" -I"${PREFIX[zlib]}/include" -- \
        src/autofit/autofit.c src/base/ftbase.c src/base/ftbbox.c src/base/ftbitmap.c \
        src/base/ftdebug.c src/base/ftglyph.c src/base/ftinit.c src/base/ftmm.c \
        src/base/ftstroke.c src/base/ftsynth.c src/base/ftsystem.c src/cff/cff.c \
        src/gzip/ftgzip.c src/psaux/psaux.c src/pshinter/pshinter.c src/psnames/psnames.c \
        src/raster/raster.c src/sfnt/sfnt.c src/smooth/smooth.c src/truetype/truetype.c
    archive "$p/lib/libfreetype.a" "$p/obj"
    mkdir -p "$p/include/freetype2"
    cp -r "$s/include/freetype" "$s/include/ft2build.h" "$p/include/freetype2/"
    cp "$p/build/freetype/config/ftmodule.h" "$p/include/freetype2/freetype/config/ftmodule.h"
}

recipe_sdl2() {
    local s=$1 p=$2 files=()
    # Every file of the generic folders and of the emscripten and dummy backends; SDL's own
    # SDL_config_emscripten.h (chosen by SDL_config.h) switches the rest of them off.
    local dirs="src src/atomic src/audio src/audio/emscripten src/audio/dummy src/audio/disk
        src/cpuinfo src/dynapi src/events src/file src/filesystem/emscripten src/haptic
        src/haptic/dummy src/hidapi src/joystick src/joystick/emscripten src/joystick/virtual
        src/joystick/dummy src/libm src/loadso/dlopen src/locale src/locale/emscripten src/main/dummy
        src/misc src/misc/emscripten src/power src/power/emscripten src/render
        src/render/opengles2 src/render/software src/sensor src/sensor/dummy src/stdlib
        src/thread src/thread/generic src/timer src/timer/unix src/video src/video/dummy
        src/video/emscripten src/video/yuv2rgb"
    local d f
    for d in $dirs; do
        for f in "$s/$d"/*.c; do
            [ -e "$f" ] && files+=("${f#"$s"/}")
        done
    done
    compile "$p/obj" "$s" -I"$s/include" -- "${files[@]}"
    archive "$p/lib/libSDL2.a" "$p/obj"
    mkdir -p "$p/include/SDL2"
    cp "$s"/include/*.h "$p/include/SDL2/"
}

recipe_sdl2_image() {
    local s=$1 p=$2 files=() f
    for f in "$s"/IMG*.c; do
        case $f in *IMG_WIC.c | *IMG_xxx.c) continue ;; esac
        files+=("${f#"$s"/}")
    done
    compile "$p/obj" "$s" -DLOAD_PNG -DLOAD_JPG -DSAVE_PNG -I"$s" \
        -I"${PREFIX[sdl2]}/include/SDL2" -I"${PREFIX[libpng]}/include" \
        -I"${PREFIX[libjpeg]}/include" -I"${PREFIX[zlib]}/include" -- "${files[@]}"
    archive "$p/lib/libSDL2_image.a" "$p/obj"
    mkdir -p "$p/include/SDL2"
    cp "$s/SDL_image.h" "$p/include/SDL2/"
}

recipe_sdl2_ttf() {
    local s=$1 p=$2
    compile "$p/obj" "$s" -DTTF_USE_HARFBUZZ=0 -I"${PREFIX[sdl2]}/include/SDL2" \
        -I"${PREFIX[freetype]}/include/freetype2" -- SDL_ttf.c
    archive "$p/lib/libSDL2_ttf.a" "$p/obj"
    mkdir -p "$p/include/SDL2"
    cp "$s/SDL_ttf.h" "$p/include/SDL2/"
}

recipe_sdl2_mixer() {
    local s=$1 p=$2 files=() f
    for f in "$s"/src/*.c "$s"/src/codecs/*.c; do
        files+=("${f#"$s"/}")
    done
    compile "$p/obj" "$s" -DMUSIC_WAV -I"$s/include" -I"$s/src" -I"$s/src/codecs" \
        -I"${PREFIX[sdl2]}/include/SDL2" -- "${files[@]}"
    archive "$p/lib/libSDL2_mixer.a" "$p/obj"
    mkdir -p "$p/include/SDL2"
    cp "$s"/include/SDL_mixer.h "$p/include/SDL2/"
}

# build NAME DEPENDENCIES...: the library from the cache, or built into it.
build() {
    local name=$1
    shift
    local src version key dep p
    src=$(fetch "$name")
    version=${src##*/"${PACKAGE[$name]}"-}
    key=$({
        declare -f "recipe_$name" compile archive
        echo "${CFLAGS[*]} $(compiler_id)"
        for dep in "$@"; do echo "${PREFIX[$dep]}"; done
    } | sha256sum | cut -c1-12)
    p=$CACHE/$name-${version//[:+~]/_}-$key
    PREFIX[$name]=$p
    if [ -f "$p/.done" ]; then
        log "$name $version: cached in $p"
        return
    fi
    log "$name $version: building into $p"
    local start=$SECONDS
    rm -rf "$p"
    mkdir -p "$p"
    "recipe_$name" "$src" "$p"
    rm -rf "$p/obj" "$p/build"
    touch "$p/.done"
    log "$name: built in $((SECONDS - start)) s"
}

command -v "$EMCC" >/dev/null || { log "emcc not found: install Debian's emscripten"; exit 1; }
mkdir -p "$SRC"
build zlib
build libpng zlib
build libjpeg
build freetype zlib
build sdl2
build sdl2_image sdl2 libpng libjpeg zlib
build sdl2_ttf sdl2 freetype
build sdl2_mixer sdl2

rm -rf "$OUT"
mkdir -p "$OUT/include" "$OUT/lib"
for name in zlib libpng libjpeg freetype sdl2 sdl2_image sdl2_ttf sdl2_mixer; do
    cp -r "${PREFIX[$name]}/include/." "$OUT/include/"
    cp "${PREFIX[$name]}"/lib/*.a "$OUT/lib/"
done
# nlohmann/json is header-only: Debian's headers serve as they are (the rest of /usr/include
# is not the browser's, so only this folder goes on the include path).
mkdir -p "$OUT/include/json"
cp -r /usr/include/nlohmann "$OUT/include/json/"
log "ready in $OUT"
