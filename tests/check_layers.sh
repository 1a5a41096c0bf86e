#!/usr/bin/env bash
# Fails, naming the offending line, when a source file reaches across the layers. Each folder may
# include only the folders below it:
#   program (game/ screen/ mouse/)  its own folders, and of the machine only its services and registers
#   machine/                         machine/ alone: it owns the port it calls out through
#   host/                            machine/
#   sdl/, web/                       host/ and machine/, and each its own platform's headers alone
#   tools/                           the machine, the hosts, the program's data and the entry
#   app/                             anything
set -euo pipefail
top=${1:?the source folder}
cd "$top"

status=0
sources() { find "$@" \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null; }

# Prints the include lines of the folders given after --, other than those matching $1.
includes_except() {
  local allowed=$1
  shift 2
  sources "$@" | xargs -r grep -n -H -E '^#include *"' | grep -v -E "#include *\"($allowed)" || true
}

fail_with() {
  local what=$1 lines=$2
  if [[ -n "$lines" ]]; then
    echo "$what:"
    echo "$lines"
    status=1
  fi
}

program='game/|screen/|mouse/'
fail_with "the program includes more of the machine than its services and registers" \
  "$(includes_except "$program|machine/(services|registers)\.h\"" -- game screen mouse)"
fail_with "the machine includes something above it" \
  "$(includes_except 'machine/' -- machine)"
fail_with "the hosts' shared code includes something above the machine" \
  "$(includes_except 'machine/|host/' -- host)"
fail_with "the desktop host includes the program, the page or an entry" \
  "$(includes_except 'machine/|host/|sdl/' -- sdl)"
fail_with "the web host includes the program, the desktop host or an entry" \
  "$(includes_except 'machine/|host/|web/' -- web)"
fail_with "a tool includes a platform's host" \
  "$(includes_except 'machine/|host/|tools/|game/|app/entry\.h' -- tools)"

fail_with "SDL included outside sdl/ and its journeys" \
  "$(sources app game mouse machine host screen tools web tests | grep -v '^tests/e2e/' |
       xargs -r grep -n -H -E '#include *[<"]SDL' || true)"
fail_with "emscripten included outside web/" \
  "$(sources app game mouse machine host screen tools sdl tests |
       xargs -r grep -n -H -E '#include *[<"]emscripten(\.h|/)' || true)"
fail_with "the machine or the hosts name an SDL type" \
  "$(sources machine host | xargs -r grep -n -H -E '\bSDL_' || true)"
exit $status
