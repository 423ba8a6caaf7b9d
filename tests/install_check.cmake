# Installs the build at BUILD into a fresh PREFIX with `cmake --install`,
# checks that every file is in place, then builds tests/install/consumer.cpp
# against the installed library twice, through its CMake package and through
# pkg-config (when PKG_CONFIG names one), and runs it. Run with cmake -P;
# CXX, CXX_FLAGS and LINK_FLAGS are the build's, so that a sanitized build's
# library links.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(PREFIX ${WORK}/prefix)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX})
foreach(file bin/huffpack${EXE} bin/huffman-trace${EXE} share/man/man1/huffpack.1 share/man/man1/huffman-trace.1
             include/huffpack/huffpack.h ${LIBDIR}/libhuffpack.a ${LIBDIR}/cmake/Huffpack/HuffpackConfig.cmake
             ${LIBDIR}/cmake/Huffpack/HuffpackConfigVersion.cmake ${LIBDIR}/pkgconfig/huffpack.pc)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# Only the public header is installed: the internals stay in the archive.
file(GLOB_RECURSE headers RELATIVE ${PREFIX}/include ${PREFIX}/include/*)
if(NOT headers STREQUAL "huffpack/huffpack.h")
  message(FATAL_ERROR "installed headers: ${headers}")
endif()

run("configuring the consumer" ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/consumer -DCMAKE_PREFIX_PATH=${PREFIX}
    -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
run("building the consumer" ${CMAKE_COMMAND} --build ${WORK}/consumer)
run("the consumer (CMake)" ${WORK}/consumer/consumer)
message(STATUS "CMake package: ${last_output}")

if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} ${PREFIX}/${LIBDIR}/pkgconfig)
  run("pkg-config" ${PKG_CONFIG} --static --cflags --libs huffpack)
  string(STRIP "${last_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(extra UNIX_COMMAND "${CXX_FLAGS} ${LINK_FLAGS}")
  run("building the consumer with pkg-config" ${CXX} -std=c++17 ${extra} ${SOURCE}/consumer.cpp ${flags}
      -o ${WORK}/consumer-pc)
  run("the consumer (pkg-config)" ${WORK}/consumer-pc)
  message(STATUS "pkg-config: ${last_output}")
endif()
