#!/bin/sh
# Runs a program built for WebAssembly (its .js) under node, as CMake's
# emulator for the web build: one path for ctest and test discovery alike.
# node 20 refuses the fetch flag emcmake would pass; this one it takes.
exec node --no-experimental-fetch "$@"
