#!/usr/bin/env bash
# What the site uploads cost in a night: runs a headless station against a
# loopback FTP server (pyftpdlib, on port 21 of a loopback address: run as root) for
# HOURS of the station's time (12) at 600 times the speed: without site
# uploads, with [Status] Upload=1 (Period=600), and with UploadReport=1 too; with METEORS
# meteors (100) and their snapshots (768x576 BMPs); prints the CPU time of
# each run and the bytes that the server received.
#   bench/site-upload-cost.sh [PROGRAM] [HOURS] [METEORS]
set -euo pipefail
program=$(realpath "${1:-build/vantrel}") hours=${2:-12} meteors=${3:-100}
here=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'kill "${server:-0}" 2> /dev/null || true; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/ftp"
coproc FTP { exec /usr/bin/python3 "$here/tests/support/ftp_server.py" --dir "$scratch/ftp" --log "$scratch/ftp.log"; }
server=$FTP_PID
read -r -t 30 address <&"${FTP[0]}"

run() {
  local settings=$1 c="$scratch/c-$2"
  mkdir -p "$c/Vantrel/upload" "$c/metrec/data/20261214"
  printf 'HUBU1\r\n' > "$c/Vantrel/Vantrel_init.txt"
  printf '[Upload]\r\nFtpHost=%s\r\n[Status]\r\n%s' "$address" "$settings" > "$c/Vantrel/Vantrel.ini"
  printf 'host %s\r\nuser station\r\npass secret\r\n' "$address" > "$c/Vantrel/login.cfg"
  printf '#!/bin/sh\nexit 0\n' > "$c/Vantrel/Log_copy.bat"
  cp "$c/Vantrel/Log_copy.bat" "$c/Vantrel/exit.bat"
  chmod +x "$c/Vantrel/Log_copy.bat" "$c/Vantrel/exit.bat"
  /usr/bin/python3 - "$c" "$meteors" <<'PY'
import struct, sys
c, count = sys.argv[1], int(sys.argv[2])
w, h = 768, 576
pixels = bytes((250 if x == y * w // h else 12) for y in range(h) for x in range(w))
bmp = (b"BM" + struct.pack("<IHHI", 54 + 1024 + len(pixels), 0, 0, 54 + 1024) +
       struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(pixels), 2835, 2835, 256, 0) +
       b"".join(struct.pack("<I", g * 0x010101) for g in range(256)) + pixels)
log = ["MetRec log"]
for n in range(1, count + 1):
    s = 18 * 3600 + n * 400
    t = "%02d:%02d:%02d" % (s // 3600 % 24, s // 60 % 60, s % 60)
    log.append("%s Meteor #%d at (0.331,0.206)->(0.268,0.226) frames=3 dur=0.14s pixel=5 dir=162\xf8 vel=16.9\xf8/s snr=1.1" % (t, n))
    log.append("         shower=SPO bright=3.7mag (6.567h,27.78\xf8) -> (6.639h,26.00\xf8) acc=5.8'")
    open("%s/metrec/data/20261214/%s.bmp" % (c, t.replace(":", "")), "wb").write(bmp)
open(c + "/metrec/metrec2.log", "wb").write(("\r\n".join(log) + "\r\n").encode("latin-1"))
PY
  rm -f "$scratch/ftp/"*
  : > "$scratch/ftp.log"
  local real=$((hours * 3600 / 600))
  /usr/bin/time -f "%U %S" -o "$scratch/time" timeout -s TERM "$real" "$program" --headless \
    --drive-c "$c" --batch-runner /bin/true --time-scale 600 --start-time "2026-12-14 18:00:00" \
    < /dev/null > /dev/null 2>&1 || true
  read -r user system < <(tail -n 1 "$scratch/time")
  echo "$2: CPU ${user} s user + ${system} s system"
  # pyftpdlib logs each transfer: "... STOR /…/NAME completed=1 bytes=N seconds=…".
  for file in status.json report.html; do
    grep "STOR .*_$file.tmp completed=1" "$scratch/ftp.log" |
      sed -n 's/.* bytes=\([0-9]*\).*/\1/p' |
      awk -v f="$file" '{n++; b+=$1; if ($1>m) m=$1} END {if (n) printf "  %s: %d uploads, %d bytes in all, %d at most\n", f, n, b, m}' || true
  done
}
run "" "site uploads off"
run $'Upload=1\r\nPeriod=600\r\n' "the status on"
run $'Upload=1\r\nPeriod=600\r\nUploadReport=1\r\n' "the status and the report on"
