#!/usr/bin/env bash
# Fails when a source file reaches across the layers: SDL outside the SDL host, emscripten outside
# the web host, the machine or the hosts including the program that runs on them, or the program
# reaching below the services.
set -euo pipefail
top=${1:?the source folder}
cd "$top"

status=0
sources() { find "$@" -name '*.cpp' -o -name '*.h' 2>/dev/null; }

sdl=$(sources app game mouse machine hosts screen tools web | xargs grep -l -E '#include *[<"]SDL' || true)
if [[ -n "$sdl" ]]; then
  echo "SDL included outside sdl/:" $sdl
  status=1
fi
emscripten=$(sources app game mouse machine hosts screen tools sdl tests |
               xargs grep -l -E '#include *[<"]emscripten(\.h|/)' || true)
if [[ -n "$emscripten" ]]; then
  echo "emscripten included outside web/:" $emscripten
  status=1
fi
upward=$(sources machine hosts sdl web | xargs grep -l -E '#include *"(app|game|mouse|screen)/' || true)
if [[ -n "$upward" ]]; then
  echo "the machine or a host includes the program:" $upward
  status=1
fi
# The program sees the machine only as the services it calls and the registers of an interrupt.
below=$(sources game mouse screen |
          xargs grep -n -E '#include *"(machine|hosts|sdl|web)/' |
          grep -v -E '#include *"machine/(services|registers)\.h"' || true)
if [[ -n "$below" ]]; then
  echo "the program includes more of the machine than its services and registers:"
  echo "$below"
  status=1
fi
sdlHeader=$(sources machine hosts | xargs grep -l -E '\bSDL_' || true)
if [[ -n "$sdlHeader" ]]; then
  echo "the machine or the hosts name an SDL type:" $sdlHeader
  status=1
fi
exit $status
