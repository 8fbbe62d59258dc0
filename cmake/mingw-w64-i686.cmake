# Cross-compiles for 32-bit Windows (x86), which runs on 64-bit Windows too,
# with Debian's MinGW-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VANTREL_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
