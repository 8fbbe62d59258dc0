# Writes IN as OUT for Windows' Notepad: UTF-8 with a byte-order mark (without
# one, older Notepads read it in the ANSI code page) and CRLF line ends.
#   cmake -DIN=<file> -DOUT=<file> -P TextForNotepad.cmake
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE "${OUT}" "${bom}${text}")
