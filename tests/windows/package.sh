# What a Windows player downloads: cpack's zip holds slide.exe, LICENSE, GPL-2.txt and README.txt,
# nothing else, and slide.exe needs no DLL that Windows itself does not bring. slide.exe is passed on
# under the GPL: its text goes with it, and README.txt names the glyphs' holders.
# Usage: bash package.sh BUILD_DIR OBJDUMP
set -euo pipefail
build=${1:?the Windows build folder}
objdump=${2:?the MinGW objdump}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; exit 1; }
zips=("$work"/out/slide-*-windows-x64.zip)
[[ ${#zips[@]} == 1 && -f ${zips[0]} ]] || { echo "FAIL: no slide-VERSION-windows-x64.zip" >&2; exit 1; }
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "${zips[0]}")
files=$(cd "$work/unpacked" && find . -type f | sort | tr '\n' ' ')
[[ $files == "./GPL-2.txt ./LICENSE ./README.txt ./slide.exe " ]] ||
  { echo "FAIL: the zip holds $files" >&2; exit 1; }
gpl=$(tr -d '\r' <"$work/unpacked/GPL-2.txt")
[[ $gpl == *"GNU GENERAL PUBLIC LICENSE"*"Version 2, June 1991"*"END OF TERMS AND CONDITIONS"* ]] ||
  { echo "FAIL: GPL-2.txt is not the GPL's text" >&2; exit 1; }
readme=$(tr -d '\r' <"$work/unpacked/README.txt")
[[ $readme == *"GPL-2.txt"* && $readme == *"Paul Hardy"* ]] ||
  { echo "FAIL: README.txt names no holders of the glyphs, or not GPL-2.txt" >&2; exit 1; }

# The system's own DLLs, which every Windows has; nothing of the compiler's or SDL's.
windows_dlls=(advapi32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 setupapi shell32 user32 version
  winmm)
headers=$("$objdump" -p "$work/unpacked/slide.exe")
while read -r dll; do
  [[ " ${windows_dlls[*]} " == *" $(basename "${dll,,}" .dll) "* ]] ||
    { echo "FAIL: slide.exe needs $dll, which Windows does not bring" >&2; exit 1; }
done < <(sed -n 's/^\tDLL Name: //p' <<<"$headers")
[[ $headers == *"(Windows GUI)"* ]] ||
  { echo "FAIL: slide.exe is no GUI program" >&2; exit 1; }
echo "${zips[0]##*/}: LICENSE, GPL-2.txt, README.txt and a GUI slide.exe on Windows' own DLLs"
