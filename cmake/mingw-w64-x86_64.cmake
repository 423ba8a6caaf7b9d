# Cross-compiling for 64-bit Windows with MinGW-w64's g++ (the posix thread
# model, which GoogleTest needs); the tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${_mingw}-gcc-posix ${_mingw}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_mingw}-g++-posix ${_mingw}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
# Header-only packages (nlohmann/json) are found where the host keeps them.
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

find_program(HUFFMAN_WINE NAMES wine64 wine)
if(HUFFMAN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HUFFMAN_WINE})
endif()

# Every program, the tests too, links the C++ runtime statically, so that no
# MinGW DLL has to stand beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
