#!/usr/bin/env bash
# The headless station's resident size as it runs: the kit's checks and site
# uploads against a loopback FTP server (pyftpdlib, on port 21 of a loopback
# address: run as root), MINUTES (5) of real time at 600 times the speed, its
# VmRSS printed every 30 s of real time (5 hours of the station's).
#   bench/headless-soak.sh [PROGRAM] [MINUTES]
set -euo pipefail
program=$(realpath "${1:-build/vantrel}") minutes=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'kill "${server:-0}" "${station:-0}" 2> /dev/null || true; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/ftp"
coproc FTP { exec /usr/bin/python3 "$here/tests/support/ftp_server.py" --dir "$scratch/ftp"; }
server=$FTP_PID
read -r -t 30 address <&"${FTP[0]}"
c="$scratch/c"
mkdir -p "$c/Vantrel/upload" "$c/metrec/data/20261214"
printf 'HUBU1\r\n' > "$c/Vantrel/Vantrel_init.txt"
printf '[Upload]\r\nFtpHost=%s\r\nVerify=1\r\nCatchUp=1\r\n[Station]\r\nJournal=1\r\nReport=1\r\nResume=1\r\n[Status]\r\nUpload=1\r\nPeriod=600\r\nUploadReport=1\r\n' \
  "$address" > "$c/Vantrel/Vantrel.ini"
printf 'host %s\r\nuser station\r\npass secret\r\n' "$address" > "$c/Vantrel/login.cfg"
printf '#!/bin/sh\nexit 0\n' > "$c/Vantrel/Log_copy.bat"
cp "$c/Vantrel/Log_copy.bat" "$c/Vantrel/exit.bat"
# The upload script's stand-in sends the snippet and an image of its own.
printf '#!/bin/sh\nn=$(date +%%s%%N)\ncp "%s/Vantrel/upload/HUBU150.txt" "%s/ftp/HUBU150.txt" 2>/dev/null\necho "JPEG $n" > "%s/ftp/HUBU150.jpg"\nrm -f "%s/Vantrel/upload/"*\n' \
  "$c" "$scratch" "$scratch" "$c" > "$scratch/runner.sh"
chmod +x "$c/Vantrel/Log_copy.bat" "$c/Vantrel/exit.bat" "$scratch/runner.sh"
/usr/bin/python3 - "$c" <<'PY'
import sys
c = sys.argv[1]
log = ["MetRec log"]
for n in range(1, 2000):
    s = 20 * 3600 + n * 20
    t = "%02d:%02d:%02d" % (s // 3600 % 24, s // 60 % 60, s % 60)
    log.append("%s Meteor #%d at (0.331,0.206)->(0.268,0.226) frames=3 dur=0.14s pixel=5 dir=162\xf8 vel=16.9\xf8/s snr=1.1" % (t, n))
    log.append("         shower=SPO bright=3.7mag (6.567h,27.78\xf8) -> (6.639h,26.00\xf8) acc=5.8'")
    open("%s/metrec/data/20261214/%s.bmp" % (c, t.replace(":", "")), "wb").write(b"BM")
open(c + "/metrec/metrec2.log", "wb").write(("\r\n".join(log) + "\r\n").encode("latin-1"))
PY
"$program" --headless --drive-c "$c" --batch-runner "$scratch/runner.sh" --time-scale 600 \
  --start-time "2026-12-14 20:00:00" < /dev/null > /dev/null 2>&1 &
station=$!
for ((i = 1; i <= minutes * 2; i++)); do
  sleep 30
  echo "$((i * 5)) h of station time: $(sed -n 's/^VmRSS:[[:space:]]*//p' "/proc/$station/status")," \
    "$(ls /proc/$station/task | wc -l) threads"
done
kill -TERM "$station"
wait "$station" || true
