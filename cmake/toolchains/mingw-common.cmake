# Shared part of the MinGW-w64 toolchain files; the including file sets
# TWOSTAR_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${TWOSTAR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TWOSTAR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TWOSTAR_MINGW_TRIPLE}-windres)

# The Windows headers and libraries of the cross compiler, and the header-only
# dependencies prepared by scripts/windows-deps.sh; never the build machine's.
get_filename_component(_twostar_source_dir "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(TWOSTAR_WINDOWS_DEPS "${_twostar_source_dir}/build-deps/mingw" CACHE PATH "Header-only dependencies for Windows builds")
set(CMAKE_FIND_ROOT_PATH /usr/${TWOSTAR_MINGW_TRIPLE} ${TWOSTAR_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ run time and winpthread linked in: the programs and the skin
# library import system DLLs only.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
