#!/usr/bin/env bash
# Builds one release artefact twice from the same commit, in two clones at different paths made at
# different times, with scripts/release, and fails unless the two are the same bytes; where they
# differ, diffoscope says how. The commit is the source tree's, with its changes to tracked files
# (git stash create), so that work not yet committed is tried as it stands. On the way it checks
# that scripts/release refuses a tree that is not clean, and that its SHA256SUMS are right.
# Usage: reproducible.sh deb|zip|site SOURCE_DIR
set -euo pipefail
artefact=${1:?deb, zip or site}
source=${2:?the source tree}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

commit=$(git -C "$source" stash create) || {
  echo "FAIL: git stash create found no commit to build in $source" >&2
  exit 1
}
commit=${commit:-$(git -C "$source" rev-parse HEAD)}
# Paths of different lengths and depths, so that no path in an artefact can go unseen.
clones=("$scratch/a/slide" "$scratch/second/clone/of/slide-elsewhere")
for i in 0 1; do
  clone=${clones[$i]}
  git -c advice.detachedHead=false clone -q --no-checkout "$source" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  # The second clone is made once the first is built, minutes later, so its files are younger.
  if ((i == 0)); then
    # A release is of a commit: a file git does not know is refused, before anything is built.
    touch "$clone/stray"
    status=0
    "$clone/scripts/release" --only "$artefact" --out "$scratch/dirty" >"$scratch/dirty.log" 2>&1 ||
      status=$?
    ((status == 1)) && grep -q "not clean" "$scratch/dirty.log" && [[ ! -e $scratch/dirty/SHA256SUMS ]] ||
      { cat "$scratch/dirty.log" >&2; echo "FAIL: scripts/release took a tree with a stray file" >&2; exit 1; }
    rm "$clone/stray"
  fi
  if ! "$clone/scripts/release" --only "$artefact" --out "$scratch/out$i" >"$scratch/release$i.log" 2>&1; then
    tail -n 40 "$scratch/release$i.log" >&2
    echo "FAIL: scripts/release --only $artefact failed in ${clone#"$scratch"/}" >&2
    exit 1
  fi
done

names=$(cd "$scratch/out0" && ls)
[[ $names == "$(cd "$scratch/out1" && ls)" ]] ||
  { echo "FAIL: the two builds made different files: $names / $(ls "$scratch/out1")" >&2; exit 1; }
same=1
for name in $names; do
  [[ $name == SHA256SUMS ]] && continue
  if ! cmp -s "$scratch/out0/$name" "$scratch/out1/$name"; then
    same=0
    echo "FAIL: $name differs between two builds of $commit" >&2
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "$scratch/out0/$name" "$scratch/out1/$name" | head -n 200 >&2 || true
    fi
  fi
done
((same)) || exit 1
cmp -s "$scratch/out0/SHA256SUMS" "$scratch/out1/SHA256SUMS" ||
  { echo "FAIL: the two SHA256SUMS differ" >&2; exit 1; }
(cd "$scratch/out0" && sha256sum --quiet -c SHA256SUMS) ||
  { echo "FAIL: SHA256SUMS does not check out against the artefacts beside it" >&2; exit 1; }
echo "two builds of ${commit:0:12} at two paths give the same bytes:"
cat "$scratch/out0/SHA256SUMS"
