#!/usr/bin/env bash
# Checks that the Windows programs in DIR are built for ARCH and load only DLLs
# that every Windows (7 to 11) has:
#   system-dlls-only.sh DIR pei-x86-64|pei-i386
set -u
source "$(dirname "$0")/../skip.sh"
dir=$1 format=$2
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" > /dev/null || skip "needs $objdump"
system="advapi32.dll comctl32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll shell32.dll"
system+=" user32.dll wininet.dll ws2_32.dll"
status=0
for exe in "$dir/Vantrel.exe" "$dir/VantrelConsole.exe"; do
  [ -f "$exe" ] || { echo "FAILED: $exe is missing"; status=1; continue; }
  "$objdump" -f "$exe" | grep -q "file format $format" ||
    { echo "FAILED: $exe is not $format"; status=1; }
  for dll in $("$objdump" -p "$exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u); do
    [[ " $system " == *" $dll "* ]] || { echo "FAILED: $exe needs $dll"; status=1; }
  done
done
[ $status = 0 ] && echo "passed: $format, system DLLs only"
exit $status
