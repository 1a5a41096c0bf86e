# What a Windows player downloads: the zip holds one folder, slide-VERSION-windows-x64, and in
# it slide.exe, LICENSE.txt, GPL-2.txt and README.txt, nothing else; the texts end their lines as
# Windows does, and slide.exe needs no DLL that Windows itself does not bring. slide.exe is passed
# on under the GPL: its text goes with it, and README.txt names the glyphs' holders.
# Usage: bash package.sh OBJDUMP ZIP_SCRIPT -DNAME=VALUE...   (the zip script's definitions)
set -euo pipefail
objdump=${1:?the MinGW objdump}
script=${2:?cmake/windows-zip.cmake}
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/out"
cmake "$@" -DOUT_DIR="$work/out" -P "$script" >"$work/zip.log" 2>&1 ||
  { cat "$work/zip.log" >&2; exit 1; }
zips=("$work"/out/slide-*-windows-x64.zip)
[[ ${#zips[@]} == 1 && -f ${zips[0]} ]] || { echo "FAIL: no slide-VERSION-windows-x64.zip" >&2; exit 1; }
folder=$(basename "${zips[0]}" .zip)
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "${zips[0]}")
entries=$(cd "$work/unpacked" && find . -mindepth 1 | sort | tr '\n' ' ')
expected=""
for name in "" /GPL-2.txt /LICENSE.txt /README.txt /slide.exe; do
  expected+="./$folder$name "
done
[[ $entries == "$expected" ]] || { echo "FAIL: the zip holds $entries" >&2; exit 1; }
unpacked=$work/unpacked/$folder
# Members in the order of their names, so that two builds of one commit pack the same bytes.
members=$(unzip -Z1 "${zips[0]}" | tr '\n' ' ')
[[ $members == "$(unzip -Z1 "${zips[0]}" | LC_ALL=C sort | tr '\n' ' ')" ]] ||
  { echo "FAIL: the zip's members are not in the order of their names: $members" >&2; exit 1; }

for text in GPL-2.txt LICENSE.txt README.txt; do
  # Every line ends in CR LF, the last one too.
  bare=$(grep -c $'[^\r]$\|^$' "$unpacked/$text" || true)
  ((bare == 0)) || { echo "FAIL: $text has $bare lines that do not end as Windows ends them" >&2; exit 1; }
done
gpl=$(tr -d '\r' <"$unpacked/GPL-2.txt")
[[ $gpl == *"GNU GENERAL PUBLIC LICENSE"*"Version 2, June 1991"*"END OF TERMS AND CONDITIONS"* ]] ||
  { echo "FAIL: GPL-2.txt is not the GPL's text" >&2; exit 1; }
tr -d '\r' <"$unpacked/LICENSE.txt" | cmp -s - "$(dirname "$0")/../../LICENSE" ||
  { echo "FAIL: LICENSE.txt is not LICENSE" >&2; exit 1; }
readme=$(tr -d '\r' <"$unpacked/README.txt")
[[ $readme == *"GPL-2.txt"* && $readme == *"Paul Hardy"* && $readme == *"LICENSE.txt"* ]] ||
  { echo "FAIL: README.txt names no holders of the glyphs, or not GPL-2.txt and LICENSE.txt" >&2; exit 1; }
{ read -r title; read -r underline; } <<<"$readme"
[[ $underline =~ ^=+$ && ${#underline} == "${#title}" ]] ||
  { echo "FAIL: README.txt's title '$title' is underlined by '$underline'" >&2; exit 1; }
# How to take it off the computer again, and what Windows says of a program no one signed.
[[ $readme == *"Delete the folder"*"writes nothing"* ]] ||
  { echo "FAIL: README.txt does not say how to remove the game" >&2; exit 1; }
[[ $readme == *SmartScreen*"Run anyway"* && $readme == *"Smart App Control"* ]] ||
  { echo "FAIL: README.txt does not say what SmartScreen and Smart App Control make of it" >&2; exit 1; }
[[ $readme == *"$folder"* ]] || { echo "FAIL: README.txt does not name the folder $folder" >&2; exit 1; }

# The system's own DLLs, which every Windows has; nothing of the compiler's or SDL's.
windows_dlls=(advapi32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 setupapi shell32 user32 version
  winmm)
headers=$("$objdump" -p "$unpacked/slide.exe")
while read -r dll; do
  [[ " ${windows_dlls[*]} " == *" $(basename "${dll,,}" .dll) "* ]] ||
    { echo "FAIL: slide.exe needs $dll, which Windows does not bring" >&2; exit 1; }
done < <(sed -n 's/^\tDLL Name: //p' <<<"$headers")
[[ $headers == *"(Windows GUI)"* ]] ||
  { echo "FAIL: slide.exe is no GUI program" >&2; exit 1; }
# Task Manager shows the FileDescription as the program's name: the name, not a sentence. The
# version resource's strings are UTF-16, each value after its key.
description=$(strings -el "$unpacked/slide.exe" | sed -n '/^FileDescription$/{n;p;q}')
[[ $description == SLIDE ]] || { echo "FAIL: slide.exe describes itself as '$description'" >&2; exit 1; }
echo "${zips[0]##*/}: $folder/ with LICENSE.txt, GPL-2.txt, README.txt and a GUI slide.exe on Windows' own DLLs"
