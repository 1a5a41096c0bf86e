#!/usr/bin/env bash
# Packs a build as a .deb with CPack and has lintian judge it against Debian's policy: no error and
# no warning may remain. Then checks what lintian cannot know: that the package carries this
# repository's copyright and changelog, and that its menu entry runs the packaged program. A build
# optimised as a packager builds it must also be hardened as Debian's own packages are.
#
# Usage: package_test.sh CPACK SOURCE_DIR BUILD_DIR LINTIAN DPKG_DEB BUILD_TYPE
set -euo pipefail

cpack=$1
source=$2
build=$3
lintian=$4
dpkg_deb=$5
build_type=$6

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A folder of its own, so that this can run beside the install test and leave the build as it was.
if ! "$cpack" -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" \
  >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  echo "FAIL: cpack could not make the package" >&2
  exit 1
fi
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || {
  echo "FAIL: cpack made ${#debs[@]} packages, not one: ${debs[*]}" >&2
  exit 1
}
deb=${debs[0]}

# Lintian grumbles on stderr when run as root; its verdict is its exit status and the tags.
if ! tags=$("$lintian" --fail-on error,warning --display-info --pedantic "$deb" 2>/dev/null); then
  fail "lintian finds errors or warnings in ${deb##*/}: $tags"
elif [[ $build_type != Debug ]] && grep -q ' hardening-' <<<"$tags"; then
  fail "the optimised build is not hardened: $(grep ' hardening-' <<<"$tags" | tr '\n' ' ')"
elif [[ -n $tags ]]; then
  echo "note: lintian's remaining remarks on ${deb##*/}:" >&2
  echo "$tags" >&2
fi

"$dpkg_deb" -x "$deb" "$scratch/root"
doc=$scratch/root/usr/share/doc/slide
cmp -s "$doc/copyright" "$source/data/copyright" ||
  fail "the package's copyright is not data/copyright"
zcat "$doc/changelog.gz" | cmp -s - "$source/data/changelog" ||
  fail "the package's changelog is not data/changelog"
latest=$(sed -n '1s/^slide (\([^)]*\)).*/\1/p' "$source/data/changelog")
[[ $("$dpkg_deb" -f "$deb" Version) == "$latest" ]] ||
  fail "the package's version is not that of the changelog's latest entry"
# The staging folder must not leak into the entry: it names the program where dpkg puts it.
grep -qx 'Exec=/usr/games/slide' "$scratch/root/usr/share/applications/slide.desktop" ||
  fail "the packaged menu entry does not run /usr/games/slide"
[[ -x $scratch/root/usr/games/slide ]] || fail "the package has no /usr/games/slide"
# Without it the window on Wayland has no title bar.
[[ $("$dpkg_deb" -f "$deb" Recommends) == *libdecor-0-plugin-1-cairo* ]] ||
  fail "the package does not recommend libdecor-0-plugin-1-cairo"

((failures == 0)) || exit 1
echo "package OK"
