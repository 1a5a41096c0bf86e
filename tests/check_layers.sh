#!/usr/bin/env bash
# Fails when a source file reaches across the layers: SDL outside the SDL host, or the machine
# including the program that runs on it.
set -euo pipefail
top=${1:?the source folder}
cd "$top"

status=0
sdl=$(grep -l -E '#include *[<"]SDL' --include='*.cpp' --include='*.h' -r \
        app game mouse platform screen tools | grep -v '^platform/sdl_host\.cpp$' || true)
if [[ -n "$sdl" ]]; then
  echo "SDL included outside platform/sdl_host.cpp:" $sdl
  status=1
fi
upward=$(grep -l -E '#include *"(app|game|mouse|screen)/' -r platform || true)
if [[ -n "$upward" ]]; then
  echo "the machine includes the program:" $upward
  status=1
fi
sdlHeader=$(grep -l -E '\bSDL_' platform/*.h || true)
if [[ -n "$sdlHeader" ]]; then
  echo "a platform header names an SDL type:" $sdlHeader
  status=1
fi
exit $status
