# The product's code that builds without <windows.h>: it eats bytes from
# files (scripts, bitmaps, the uninstaller's list) or the command line and is
# fuzzed natively. The Windows build, the native mkdist build and the fuzz
# targets all take it from here.
set(MORVANE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

set(WINDOWSFREE_SOURCES
    ${MORVANE_ROOT}/src/common/text.cpp
    ${MORVANE_ROOT}/src/common/pathname.cpp
    ${MORVANE_ROOT}/src/script/scan.cpp
    ${MORVANE_ROOT}/src/app/bmpcheck.cpp
    ${MORVANE_ROOT}/src/app/switches.cpp
    ${MORVANE_ROOT}/src/shell/groupline.cpp
    ${MORVANE_ROOT}/src/common/payload.cpp
    ${MORVANE_ROOT}/src/common/sha256.cpp)
set(WINDOWSFREE_INCLUDES
    ${MORVANE_ROOT}/src/common ${MORVANE_ROOT}/src/script ${MORVANE_ROOT}/src/app
    ${MORVANE_ROOT}/src/shell ${MORVANE_ROOT}/src/install ${MORVANE_ROOT}/res)

# mkdist's checker, which judges whole scripts with that code. It reaches
# the host only through src/mkdist/files.h: files_posix.cpp or
# files_windows.cpp is added by each build.
set(MKDIST_CHECK_SOURCES
    ${MORVANE_ROOT}/src/mkdist/check.cpp
    ${MORVANE_ROOT}/src/mkdist/codepage.cpp
    ${MORVANE_ROOT}/src/mkdist/files.cpp
    ${MORVANE_ROOT}/src/mkdist/names.cpp
    ${MORVANE_ROOT}/src/mkdist/winnames.cpp)

# The LZMA SDK's C sources from Debian's lzma-dev, built here as GoogleTest
# is: the decoder for the stub, mkdist check and the fuzz targets; the
# encoder for mkdist alone. Single-threaded: the output must not depend on
# the machine.
set(LZMA_SDK /usr/include/lzma CACHE PATH "The LZMA SDK's C sources (Debian's lzma-dev)")
if(NOT EXISTS ${LZMA_SDK}/LzmaDec.c)
  message(FATAL_ERROR "no ${LZMA_SDK}/LzmaDec.c: install lzma-dev (scripts/deps.sh)")
endif()
set(UNPACK_SOURCES ${MORVANE_ROOT}/src/common/unpack.cpp ${LZMA_SDK}/LzmaDec.c)
set(LZMA_ENCODER_SOURCES ${LZMA_SDK}/LzmaEnc.c ${LZMA_SDK}/LzFind.c)
set(LZMA_DEFINITIONS _7ZIP_ST)
