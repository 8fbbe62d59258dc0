#!/usr/bin/env bash
# Runs the Windows program under Wine and checks what it does:
#   program-under-wine.sh CASE VantrelConsole.exe Vantrel.exe DATA_DIR
# CASE: version | init-station | headless-night | unicode-drive | regional-formats | headless-ctrl-c |
# headless-ctrl-c-open-stdin | one-station-per-drive | demo | upload-check | window-end-session |
# headless-end-session | console-window-end-session | console-window-ctrl-c | check-upload |
# status-upload | set-up-while-running |
# window-night, window-upload-check, window-second-start, window-captions (then a 5th argument:
# the window's probe) |
# installer (then a 5th and a 6th argument: the installer and the window's probe).
# Exits 77 (skipped) when Wine is not there. No fixed sleeps: each wait polls
# with a deadline.
set -u
source "$(dirname "$0")/../skip.sh"
case_name=$1 console=$2 window=$3 data=$4
[ -x /usr/bin/wine ] || skip "needs /usr/bin/wine"
scratch=$(mktemp -d)
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all
source "$(dirname "$0")/wine-prefix.sh"
fresh_wine_prefix "$WINEPREFIX"
cleanup() {
  [ -n "${station:-}" ] && kill "$station" 2>/dev/null
  [ -n "${ftp_server:-}" ] && kill "$ftp_server" 2>/dev/null
  end_wine_prefix
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  [ -f "$scratch/out.txt" ] && { echo "--- stdout"; cat "$scratch/out.txt"; }
  [ -f "$scratch/err.txt" ] && { echo "--- stderr"; cat "$scratch/err.txt"; }
  exit 1
}
# Waits for the process PID to end, for at most SECONDS; its exit code in $code.
wait_for_exit() {
  local pid=$1 seconds=$2
  local deadline=$((SECONDS + seconds))
  while kill -0 "$pid" 2> /dev/null; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.2
  done
  wait "$pid"
  code=$?
}
# Waits until FILE holds TEXT, for at most SECONDS.
wait_for() {
  local file=$1 text=$2 seconds=$3
  local deadline=$((SECONDS + seconds))
  until grep -qF -- "$text" "$file" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.2
  done
}
# Drive C: of a station with tonight's directory, one meteor in the log copy and
# scripts that note their runs on the drive.
lay_out_station() {
  c="${station_root:-$scratch/c}"
  mkdir -p "$c/metrec/data/20261214" "$c/Vantrel/upload" "$c/Program Files/IrfanView"
  # The converter the upload script calls: without it nothing is published.
  : > "$c/Program Files/IrfanView/i_view32.exe"
  # Meteor 25's snapshot, which MetRec stores with its entry.
  printf 'BM snapshot' > "$c/metrec/data/20261214/010937.bmp"
  printf 'HUBU1\r\n' > "$c/Vantrel/Vantrel_init.txt"
  printf '[Upload]\r\nFtpHost=ftp.station.net\r\n' > "$c/Vantrel/Vantrel.ini"
  printf '@echo off\r\necho copied>> c:\\copies.txt\r\n' > "$c/Vantrel/Log_copy.bat"
  printf '@echo off\r\necho closed>> c:\\closed.txt\r\n' > "$c/Vantrel/exit.bat"
  printf '01:09:37 Meteor #25 at (0.331,0.206)->(0.268,0.226) frames=3 dur=0.14s pixel=5 dir=162\xf8 vel=16.9\xf8/s snr=1.1\r\n         shower=SPO bright=3.7mag (6.567h,27.78\xf8) -> (6.639h,26.00\xf8) acc=5.8\x27\r\n' > "$c/metrec/metrec2.log"
  drive="Z:$(echo "$c" | tr / '\\')"
}
# A station whose uploads are checked on a loopback FTP server (pyftpdlib)
# that holds meteor 25's snippet and an image from the start; the server's
# address (port 21) in $address.
lay_out_checked_station() {
  mkdir -p "$scratch/ftp"
  cp "$data/golden/snippet_sporadic.txt" "$scratch/ftp/HUBU150.txt"
  printf 'JPEG' > "$scratch/ftp/HUBU150.jpg"
  coproc FTP { exec /usr/bin/python3 "$data/../support/ftp_server.py" --dir "$scratch/ftp"; }
  ftp_server=$FTP_PID
  read -r -t 30 address <&"${FTP[0]}" || fail "the FTP server did not start"
  lay_out_station
  printf '[Upload]\r\nFtpHost=%s\r\nVerify=1\r\n' "$address" > "$c/Vantrel/Vantrel.ini"
  printf 'host %s\r\nuser station\r\npass secret\r\n' "$address" > "$c/Vantrel/login.cfg"
}
# Starts the station headless on $drive at 20:00 of the night (a minute a
# second); what it prints goes to out.txt and err.txt.
start_headless() {
  wine "$console" --headless --drive-c "$drive" --time-scale 60 \
    --start-time "2026-12-14 20:00:00" < /dev/null > "$scratch/out.txt" 2> "$scratch/err.txt" &
  station=$!
}
# Asks --status until it says $1, for $2 s at most: its words in status.txt,
# its exit code in $code.
status_until() {
  local deadline=$((SECONDS + $2))
  until wine "$console" --status --drive-c "$drive" > "$scratch/status.txt" 2>&1; code=$?
    grep -qF "$1" "$scratch/status.txt" || [ $SECONDS -ge $deadline ]; do
    sleep 0.2
  done
}
# Fails unless that --status ended with $1 and says each of the texts after it.
status_says() {
  local expected=$1 text
  shift
  [ "$code" = "$expected" ] ||
    fail "--status ended with $code, not $expected: $(cat "$scratch/status.txt")"
  for text in "$@"; do
    grep -qF -- "$text" "$scratch/status.txt" ||
      fail "--status does not say \"$text\": $(cat "$scratch/status.txt")"
  done
}
# Ends the station started headless, as Ctrl-C does.
stop_station() {
  kill -INT "$station"
  wait "$station"
  station=
}
# Runs the station headless until it has published the log copy's meteor, and
# checks the script and the snippet against the golden files.
publish_one_night() {
  lay_out_station
  # Wine takes the Windows user's locale from LC_ALL.
  LC_ALL="${station_locale:-${LC_ALL:-}}" wine "$console" --headless --drive-c "$drive" --time-scale 600 \
    --start-time "2026-12-14 20:00:00" > "$scratch/out.txt" 2> "$scratch/err.txt" &
  station=$!
  wait_for "$scratch/out.txt" "launch: C:\\Vantrel\\FTP_Sidral.bat" 120 ||
    fail "no upload script launched"
  grep -qF "Edit13: 25" "$scratch/out.txt" || fail "meteor 25 not taken"
  grep -qF "ListBox3 += 010937  uploaded" "$scratch/out.txt" || fail "no upload line"
  cmp "$c/Vantrel/FTP_Sidral.bat" "$data/golden/upload_script.bat" ||
    fail "the upload script differs from the golden file"
  cmp "$c/Vantrel/upload/HUBU150.txt" "$data/golden/snippet_sporadic.txt" ||
    fail "the snippet differs from the golden file"
  # The scripts run on Wine's own drive C:, which their c:\ names.
  wait_for "$WINEPREFIX/drive_c/copies.txt" "copied" 60 ||
    fail "Log_copy.bat never ran (\"open\" verb)"
}
# Opens the station's window on an empty drive under Xvfb, and ends it once
# it shows (the probe finds it), or after 60 s.
open_a_window() {
  mkdir -p "$scratch/warm"
  timeout -s KILL 60 xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
    wine "$1" --drive-c "$2" > /dev/null 2>&1 &
    wine "$3" "$2" find > /dev/null 2>&1
    kill $! 2> /dev/null' _ "$window" "Z:$(echo "$scratch/warm" | tr / '\\')" "$probe_exe"
}
# A fresh prefix's first window stalls while Wine sets up its desktop: the
# window cases start in a copy of a prefix where one window was opened (and
# killed), made once for the whole run.
use_warmed_prefix() {
  local warmed
  warmed=${VANTREL_WINE_TEMPLATE:-${TMPDIR:-/tmp}/vantrel-wine-template-$(id -u)}-window
  end_wine_prefix
  (
    flock 9
    if [ ! -f "$warmed/.warmed" ]; then
      rm -rf "$warmed" "$scratch/warm"
      cp -a "$WINEPREFIX" "$warmed"
      WINEPREFIX="$warmed" open_a_window
      WINEPREFIX="$warmed" end_wine_prefix
      touch "$warmed/.warmed"
    fi
  ) 9> "$warmed.lock"
  rm -rf "$WINEPREFIX"
  cp -a "$warmed" "$WINEPREFIX"
  rm -f "$WINEPREFIX/.warmed"
}
# The installer's case warms the prefix it installed into, in place: a
# window opened for 20 s (its station window does not show there until
# the prefix has settled).
warm_up_window() {
  mkdir -p "$scratch/warm"
  timeout -s KILL 20 xvfb-run -a -s "-screen 0 1024x800x24" wine "$window" \
    --drive-c "Z:$(echo "$scratch/warm" | tr / '\\')" > /dev/null 2>&1
  end_wine_prefix
}
wine_starts || fail "Wine does not start: $wine_start_words"
# The window's probe: the 5th argument, the installer's 6th.
probe_exe=${5:-}
[ "$case_name" = installer ] && probe_exe=${6:-}
case $case_name in
  window-* | console-window-*) use_warmed_prefix ;;
esac

case $case_name in
  version)
    out=$(wine "$console" --version 2>&1) || fail "--version: exit $?"
    [ "$(echo "$out" | tr -d '\r')" = "vantrel $(basename "$data")" ] || [[ "$out" == vantrel\ * ]] ||
      fail "--version printed: $out"
    ;;
  init-station)
    mkdir -p "$scratch/c"
    wine "$console" --init-station HUBU1 --drive-c "Z:$(echo "$scratch/c" | tr / '\\')" \
      > "$scratch/out.txt" 2> "$scratch/err.txt" || fail "--init-station: exit $?"
    for file in Vantrel/Vantrel_init.txt Vantrel/Vantrel.ini Vantrel/Log_copy.bat Vantrel/exit.bat \
      Vantrel/login.cfg Vantrel/Script_HUBU1.txt; do
      [ -f "$scratch/c/$file" ] || fail "--init-station did not create $file"
    done
    grep -q '^HUBU1' "$scratch/c/Vantrel/Vantrel_init.txt" || fail "station name not written"
    [ -f "$scratch/c/Vantrel/sleep.exe" ] || fail "--init-station did not put sleep.exe into C:\Vantrel"
    grep -qF 'kept        C:\Vantrel\ to this account, SYSTEM and the administrators' "$scratch/out.txt" ||
      fail "the folder's rights were not set: $(cat "$scratch/out.txt" "$scratch/err.txt")"
    # What it says is Windows' own: the drive named, the folder's access
    # rights, no word of Linux or Wine.
    grep -qF "Drive C: is Z:" "$scratch/out.txt" || fail "the drive is not named: $(cat "$scratch/out.txt")"
    grep -qF "access rights of C:\Vantrel" "$scratch/out.txt" ||
      fail "nothing said of how the password files are kept"
    grep -qiE "linux|wine" "$scratch/out.txt" && fail "it speaks of Linux or Wine on Windows"
    ;;
  headless-night)
    publish_one_night
    ;;
  unicode-drive)
    # Drive C: under a folder whose name the ANSI code page (1252 here) cannot
    # hold: the paths stay UTF-8 inside and UTF-16 at every system call, and
    # the program's messages carry "ő" and "ű" whole.
    station_root="$scratch/Győző-Tűz/c" LC_ALL=C.UTF-8 publish_one_night
    grep -qF 'drive C: is Z:\tmp\' "$scratch/out.txt" || fail "no drive note"
    grep -qF 'Győző-Tűz\c' "$scratch/out.txt" || fail "the drive's folder name did not come back whole"
    ;;
  regional-formats)
    # A user whose short date is "2026. 12. 14." (Hungarian): the night, its
    # span, the night directory and the snippet do not change. (The window's
    # clock in that format: window-night.)
    station_locale=hu_HU.UTF-8 publish_one_night
    grep -qF "Edit2: 20261214" "$scratch/out.txt" || fail "the night is not 20261214"
    grep -qF "Edit3: 2026-12-14/15" "$scratch/out.txt" || fail "the night span is not 2026-12-14/15"
    grep -qF "Edit6: [20261214]" "$scratch/out.txt" || fail "the night directory is not 20261214"
    ;;
  headless-ctrl-c | headless-ctrl-c-open-stdin)
    # Wine hands a SIGINT to a console program as Ctrl-C (CTRL_C_EVENT). With
    # stdin a pipe that stays open, as a terminal does, the reader waiting on
    # it must not hold the close up.
    lay_out_station
    input=/dev/null
    if [ "$case_name" = headless-ctrl-c-open-stdin ]; then
      input="$scratch/stdin"
      mkfifo "$input"
      exec 3<> "$input"
    fi
    wine "$console" --headless --drive-c "$drive" --time-scale 60 \
      --start-time "2026-12-14 20:00:00" < "$input" > "$scratch/out.txt" 2> "$scratch/err.txt" &
    station=$!
    wait_for "$WINEPREFIX/drive_c/copies.txt" "copied" 60 || fail "the station did not start"
    kill -INT "$station"
    wait_for_exit "$station" 60 || fail "the station did not end within 60 s of Ctrl-C"
    station=
    [ "$case_name" = headless-ctrl-c-open-stdin ] && exec 3>&-
    [ "$code" = 0 ] || fail "Ctrl-C: exit $code, not 0"
    wait_for "$WINEPREFIX/drive_c/closed.txt" "closed" 30 || fail "no exit script after Ctrl-C"
    timeout 60 wineserver -w || fail "Wine's processes did not end within 60 s"
    [ "$(grep -c closed "$WINEPREFIX/drive_c/closed.txt")" = 1 ] ||
      fail "the exit script ran more than once"
    [ "$(grep -c 'launch: c:\\Vantrel\\exit.bat' "$scratch/out.txt")" = 1 ] ||
      fail "the exit script was not launched exactly once"
    ;;
  upload-check)
    # WinINet checks each upload on a real FTP server on a loopback address. The upload
    # tools are missing under Wine, so the script sends nothing: the server
    # holds meteor 25's snippet and an image from the start, so that 25 is on
    # the server and 26, which follows it, is not.
    lay_out_checked_station
    printf '02:14:05 Meteor #26 at (0.331,0.206)->(0.268,0.226) frames=3 dur=0.14s pixel=5 dir=162\xf8 vel=16.9\xf8/s snr=1.1\r\n         shower=SPO bright=3.7mag (6.567h,27.78\xf8) -> (6.639h,26.00\xf8) acc=5.8\x27\r\n' >> "$c/metrec/metrec2.log"
    printf 'BM snapshot' > "$c/metrec/data/20261214/021405.bmp"
    wine "$console" --headless --drive-c "$drive" --time-scale 600 \
      --start-time "2026-12-14 20:00:00" < /dev/null > "$scratch/out.txt" 2> "$scratch/err.txt" &
    station=$!
    wait_for "$scratch/out.txt" "upload check: meteor 26 " 120 || fail "meteor 26 was not checked"
    grep -qF "upload check: meteor 25 on the server" "$scratch/out.txt" ||
      fail "meteor 25 is not on the server"
    grep -qF "upload check: meteor 26 not on the server: HUBU150.txt on $address holds meteor 25" \
      "$scratch/out.txt" || fail "meteor 26 is not told as missing"
    grep -qF secret "$scratch/out.txt" "$scratch/err.txt" && fail "the password was shown"
    # Ctrl-C once the next log copy has started: Wine makes the Ctrl-C thread
    # inside its signal handler, which can hang a process whose check thread
    # is ending at that moment (1 run in 8 under load); on Windows the system
    # starts that thread.
    copies=$(grep -c "launch: c:.Vantrel.Log_copy.bat" "$scratch/out.txt")
    deadline=$((SECONDS + 60))
    until [ "$(grep -c "launch: c:.Vantrel.Log_copy.bat" "$scratch/out.txt")" -gt "$copies" ]; do
      [ $SECONDS -ge $deadline ] && fail "the station stopped after the check"
      sleep 0.2
    done
    kill -INT "$station"
    wait_for_exit "$station" 60 ||
      fail "the station did not end within 60 s of Ctrl-C (exit script: $(cat \
        "$WINEPREFIX/drive_c/closed.txt" 2> /dev/null || echo "not run"); $(ps -o stat=,wchan= -p "$station"))"
    station=
    ;;
  check-upload)
    # --check-upload with WinINet against accounts of each kind, each on a
    # server of its own: PERM|MORE_ARGS|EXIT|WHAT IT SAYS.
    lay_out_station
    printf 'host 127.0.0.1\r\nuser station\r\npass secret\r\n' > "$c/Vantrel/login.cfg"
    printf 'station\r\nsecret\r\nbinary\r\n' > "$c/Vantrel/Script_HUBU1.txt"
    while IFS='|' read -r perm more expected says; do
      mkdir -p "$scratch/ftp-$perm"
      coproc FTP { exec /usr/bin/python3 "$data/../support/ftp_server.py" --dir "$scratch/ftp-$perm" \
        --perm "${perm%%-*}" $more; }
      ftp_server=$FTP_PID
      read -r -t 30 address <&"${FTP[0]}" || fail "the FTP server did not start"
      printf '[Upload]\r\nFtpHost=%s\r\nVerifyTimeout=3\r\n' "$address" > "$c/Vantrel/Vantrel.ini"
      # The wrong password in both the login file and the ftp script, which must agree.
      password=secret
      [ "$perm" = elradfmw-wrong ] && password=wrong
      printf 'host %s\r\nuser station\r\npass %s\r\n' "$address" "$password" > "$c/Vantrel/login.cfg"
      printf 'station\r\n%s\r\nbinary\r\n' "$password" > "$c/Vantrel/Script_HUBU1.txt"
      began=$SECONDS
      wine "$console" --check-upload --drive-c "$drive" < /dev/null > "$scratch/out.txt" 2> "$scratch/err.txt"
      code=$?
      kill "$ftp_server" 2> /dev/null
      wait "$ftp_server" 2> /dev/null
      ftp_server=
      [ "$code" = "$expected" ] || fail "$perm: exit $code, not $expected"
      grep -qF -- "${says//HOST/$address}" "$scratch/out.txt" || fail "$perm: it did not say: $says"
      # WinINet's MDTM answered: the check sees when the server wrote a file.
      [ "$perm" = elradfmw ] && ! grep -q "The server tells when it was written (MDTM 2" "$scratch/out.txt" &&
        fail "$perm: the check saw no time of the server's: $(cat "$scratch/out.txt")"
      grep -q "error [0-9]\|failed: Success\|Sikeres" "$scratch/out.txt" && fail "$perm: a bare error number"
      [ $((SECONDS - began)) -le 20 ] || fail "$perm: took $((SECONDS - began)) s with VerifyTimeout=3"
      [ -e "$scratch/ftp-$perm/Vantrel_check.tmp" ] && [ "$perm" != ew ] && fail "$perm: the test file is left"
    done <<'CASES'
elradfmw||0|The login folder holds 0 files.
elradfmw-wrong||1|): mend user and pass in C:\Vantrel\login.cfg.
elr||1|HOST does not let station write into the login folder
ew||0|HOST does not let station read it back
elradfmw-mute|--mute|1|no answer from HOST in 3 s
CASES
    ;;
  status-upload)
    # [Status] Upload=1 with WinINet against pyftpdlib: the status goes up
    # whole and is replaced; --status tells the running station (exit 0) and
    # the ended one (exit 2); a server gone is told once.
    mkdir -p "$scratch/ftp"
    coproc FTP { exec /usr/bin/python3 "$data/../support/ftp_server.py" --dir "$scratch/ftp"; }
    ftp_server=$FTP_PID
    read -r -t 30 address <&"${FTP[0]}" || fail "the FTP server did not start"
    lay_out_station
    printf '[Upload]\r\nFtpHost=%s\r\n[Status]\r\nUpload=1\r\nPeriod=60\r\n' "$address" \
      > "$c/Vantrel/Vantrel.ini"
    printf 'host %s\r\nuser station\r\npass secret\r\n' "$address" > "$c/Vantrel/login.cfg"
    wine "$console" --headless --drive-c "$drive" --time-scale 120 \
      --start-time "2026-12-14 20:00:00" < /dev/null > "$scratch/out.txt" 2> "$scratch/err.txt" &
    station=$!
    status="$scratch/ftp/HUBU1_status.json"
    station_time() {
      python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); assert s["station"]=="HUBU1"; print(s["stationTime"])' "$1"
    }
    wait_for "$status" '"station": "HUBU1"' 60 || fail "no status on the server"
    first=$(station_time "$status") || fail "the status on the server is not whole: $(cat "$status")"
    deadline=$((SECONDS + 60))
    until now=$(station_time "$status" 2> /dev/null) && [ "$now" != "$first" ]; do
      [ $SECONDS -ge $deadline ] && fail "the status was not replaced within 60 s"
      sleep 0.2
    done
    wine "$console" --status --drive-c "$drive" < /dev/null > "$scratch/status.txt" 2>&1
    code=$?
    [ "$code" = 0 ] || fail "--status of the running station: exit $code: $(cat "$scratch/status.txt")"
    grep -qF "HUBU1" "$scratch/status.txt" || fail "--status does not name the station: $(cat "$scratch/status.txt")"
    kill "$ftp_server" 2> /dev/null
    wait "$ftp_server" 2> /dev/null
    ftp_server=
    # Stopped in the middle of an upload, the server may first reset it; then
    # it cannot be reached, which the status line says.
    wait_for "$scratch/out.txt" "status upload failed: cannot connect to $address" 60 ||
      fail "the server gone was not told"
    # Three log copies more (six periods of the status): told once all the same.
    copies=$(grep -c copied "$WINEPREFIX/drive_c/copies.txt")
    deadline=$((SECONDS + 60))
    until [ "$(grep -c copied "$WINEPREFIX/drive_c/copies.txt")" -ge $((copies + 3)) ]; do
      [ $SECONDS -ge $deadline ] && fail "the station stopped copying the log"
      sleep 0.2
    done
    kill -INT "$station"
    wait_for_exit "$station" 60 || fail "the station did not end within 60 s of Ctrl-C"
    station=
    [ "$(grep -c "note: the status upload" "$scratch/out.txt")" = 1 ] || fail "the failure was told more than once"
    grep -q "error [0-9]" "$scratch/out.txt" && fail "a bare error number"
    wine "$console" --status --drive-c "$drive" < /dev/null > "$scratch/status.txt" 2>&1
    code=$?
    [ "$code" = 2 ] || fail "--status of the ended station: exit $code: $(cat "$scratch/status.txt")"
    grep -qF "not running since" "$scratch/status.txt" || fail "--status: $(cat "$scratch/status.txt")"
    ;;
  one-station-per-drive)
    # A second start on the drive where a station runs ends, naming the drive.
    lay_out_station
    wine "$console" --headless --drive-c "$drive" --time-scale 60 \
      --start-time "2026-12-14 20:00:00" < /dev/null > "$scratch/out.txt" 2> "$scratch/err.txt" &
    station=$!
    wait_for "$WINEPREFIX/drive_c/copies.txt" "copied" 60 || fail "the station did not start"
    wine "$console" --headless --drive-c "$drive" < /dev/null > "$scratch/second.txt" \
      2> "$scratch/second-err.txt"
    code=$?
    [ "$code" = 3 ] || fail "the second station ended with exit $code, not 3"
    grep -qF "a station already runs on drive C: " "$scratch/second-err.txt" ||
      fail "the second station did not say why: $(cat "$scratch/second-err.txt")"
    kill -INT "$station"
    wait "$station"
    code=$?
    station=
    [ "$code" = 0 ] || fail "the first station ended with exit $code"
    ;;
  held-status)
    # Publishing held by the kit's placeholder as the upload server: --status
    # says so (exit 1), and counts the meteor that waits in the log copy.
    lay_out_station
    printf '[Upload]\r\nFtpHost=ftp.example.org\r\n' > "$c/Vantrel/Vantrel.ini"
    start_headless
    status_until "waiting: 1," 90
    status_says 1 "Publishing is held: " "ftp.example.org" \
      "waiting: 1, the oldest meteor 25 of 01:09:37"
    stop_station
    ;;
  set-up-while-running)
    # A station started on a drive with no station set up, then set up while
    # it runs: it publishes nothing, and --status says why (exit 1) until the
    # station is started again.
    c="$scratch/c"
    mkdir -p "$c/metrec/data"
    drive="Z:$(echo "$c" | tr / '\\')"
    start_headless
    wait_for "$scratch/err.txt" "no station is set up" 60 || fail "the station did not say it has none"
    head -n 1 "$scratch/err.txt" | grep -qF "no station is set up on this drive" ||
      fail "the set-up is not told first: $(cat "$scratch/err.txt")"
    wine "$console" --init-station HUBU1 --drive-c "$drive" > /dev/null 2>&1 || fail "--init-station failed"
    status_until "Publishing is held" 60
    status_says 1 "Vantrel, with no station set up, runs on drive C: " \
      "Publishing is held: no station is set up on this drive" "then start Vantrel again"
    stop_station
    ;;
  demo)
    # Batch files stand for MetRec and the upload tools; the upload script is
    # handed to the demo's runner, never run against the real drive C:. Its
    # folder's name has a letter that the ANSI code page (1252 here) lacks.
    demo="$scratch/Győző/demo"
    mkdir -p "$(dirname "$demo")"
    LC_ALL=C.UTF-8 wine "$console" --demo "Z:$(echo "$demo" | tr / '\\')" --headless \
      --time-scale 60 < /dev/null > "$scratch/out.txt" 2> "$scratch/err.txt" &
    station=$!
    sent="$demo/demo/sent"
    # The runner keeps the upload script last, after what it would send.
    wait_for "$sent/FTP_Sidral.bat" "ncftpput" 120 || fail "the demo sent nothing"
    kill -INT "$station"
    wait "$station"
    code=$?
    station=
    [ "$code" = 0 ] || fail "the demo ended with exit $code"
    [ "$(head -c 2 "$sent/DEMO150.bmp")" = BM ] || fail "no snapshot sent"
    grep -q "Meteor" "$sent/DEMO150.txt" || fail "no snippet sent"
    ls "$demo/metrec/data/"*/*.bmp > /dev/null 2>&1 || fail "MetRec's stand-in stored nothing"
    grep -q "Meteor #1 " "$demo/metrec/metrec2.log" || fail "no meteor in the log copy"
    [ ! -e "$WINEPREFIX/drive_c/Vantrel" ] || fail "the demo touched the real drive C:"
    grep -q "File not found" "$scratch/err.txt" && fail "the demo reported a missing file"
    grep -q "will not work fully" "$scratch/out.txt" && fail "the demo warned of its own tools"
    ;;
  window-night)
    command -v xvfb-run > /dev/null || fail "needs xvfb-run"
    lay_out_station
    # Wine's own fonts in this prefix: the layout's "MS Sans Serif" is there.
    cp "${VANTREL_WINE_FONTS:-/nonexistent}"/*.fon "$WINEPREFIX/drive_c/windows/Fonts/" ||
      fail "no fonts-wine in VANTREL_WINE_FONTS: bash scripts/unpack-wine-fonts.sh DIR"
    probe=$5
    # The window and the probe that drives it, on one display; the Windows user
    # writes dates the Hungarian way (2026. 12. 14.).
    LC_ALL=hu_HU.UTF-8 xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
      wine "$1" --drive-c "$2" --time-scale 120 --start-time "2026-12-14 20:00:00" \
        > "$4/out.txt" 2> "$4/err.txt" &
      wine "$3" "$5" > "$4/probe.txt" 2>&1
      echo $? > "$4/probe.rc"
      wait' _ "$window" "$drive" "$probe" "$scratch" "Z:$(echo "$scratch" | tr / '\\')"
    cat "$scratch/probe.txt"
    [ "$(cat "$scratch/probe.rc")" = 0 ] || fail "the probe found faults"
    tr -d '\r' < "$scratch/probe.txt" | grep -qx "font: MS Sans Serif" || fail "Wine's own fonts were not used"
    cmp "$c/Vantrel/FTP_Sidral.bat" "$data/golden/upload_script.bat" ||
      fail "the upload script differs from the golden file"
    wait_for "$WINEPREFIX/drive_c/closed.txt" "closed" 30 || fail "no exit script after the close"
    ;;
  window-captions)
    # The window's font draws every caption, "Pontos idő:" among them, with
    # Wine's own "MS Sans Serif" under English regional settings (whose
    # Western character set has no ő) as under Hungarian ones.
    command -v xvfb-run > /dev/null || fail "needs xvfb-run"
    cp "${VANTREL_WINE_FONTS:-/nonexistent}"/*.fon "$WINEPREFIX/drive_c/windows/Fonts/" ||
      fail "no fonts-wine in VANTREL_WINE_FONTS: bash scripts/unpack-wine-fonts.sh DIR"
    for settings in en_US.UTF-8 hu_HU.UTF-8; do
      LC_ALL=$settings xvfb-run -a -s "-screen 0 1024x800x24" wine "$5" captions \
        > "$scratch/probe.txt" 2>&1
      code=$?
      cat "$scratch/probe.txt"
      # Hungarian settings give the layout's own font; English ones a font
      # with the Central European letters in its place.
      [ "$settings" = en_US.UTF-8 ] || tr -d '\r' < "$scratch/probe.txt" | grep -q "^font: MS Sans Serif" ||
        fail "Wine's own MS Sans Serif was not given ($settings)"
      [ "$code" = 0 ] || fail "a caption has a letter the font lacks ($settings)"
    done
    ;;
  window-upload-check)
    # The window's status line tells what the upload check found: the server
    # holds meteor 25's snippet and an image from the start.
    command -v xvfb-run > /dev/null || fail "needs xvfb-run"
    lay_out_checked_station
    probe=$5
    LC_ALL=hu_HU.UTF-8 xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
      wine "$1" --drive-c "$2" --time-scale 120 --start-time "2026-12-14 20:00:00" \
        > "$4/out.txt" 2> "$4/err.txt" &
      wine "$3" "$5" upload-check > "$4/probe.txt" 2>&1
      echo $? > "$4/probe.rc"
      wait' _ "$window" "$drive" "$probe" "$scratch" "Z:$(echo "$scratch" | tr / '\\')"
    cat "$scratch/probe.txt"
    [ "$(cat "$scratch/probe.rc")" = 0 ] || fail "the probe found faults"
    # Without Wine's own fonts, a system font stands in for "MS Sans Serif".
    font=$(tr -d '\r' < "$scratch/probe.txt" | sed -n 's/^font: //p')
    [ -n "$font" ] && [ "$font" != "MS Sans Serif" ] ||
      fail "the layout's own font was there: this case is for a system font in its place"
    grep -qF "upload check: meteor 25 on the server" "$scratch/out.txt" ||
      fail "the log beside the window does not tell the check"
    ;;
  window-lists-at-start)
    # A station started again (an update, a Windows restart) shows tonight's
    # meteors, uploads and Edit13 as its ledger left them from the first
    # moment, before the first check tick.
    command -v xvfb-run > /dev/null || fail "needs xvfb-run"
    lay_out_station
    printf '[Upload]\r\nFtpHost=ftp.station.net\r\n[Station]\r\nResume=1\r\n' > "$c/Vantrel/Vantrel.ini"
    wine "$console" --headless --drive-c "$drive" --time-scale 600 \
      --start-time "2026-12-14 20:00:00" > "$scratch/first.txt" 2>&1 &
    wait_for "$scratch/first.txt" "ListBox3 += 010937  uploaded" 120 || fail "meteor 25 was not published"
    wait_for "$c/Vantrel/journal/20261214.ledger" "launched" 30 || fail "no launch in the ledger"
    wineserver -k
    wineserver -w
    probe=$5
    xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
      wine "$1" --drive-c "$2" --start-time "2026-12-14 20:10:00" > "$4/out.txt" 2> "$4/err.txt" &
      wine "$3" "$5" lists-at-start > "$4/probe.txt" 2>&1
      echo $? > "$4/probe.rc"
      wait' _ "$window" "$drive" "$probe" "$scratch" "Z:$(echo "$scratch" | tr / '\\')"
    cat "$scratch/probe.txt"
    [ "$(cat "$scratch/probe.rc")" = 0 ] || fail "the probe found faults"
    ;;
  window-second-start)
    # A second Vantrel.exe, as a double click starts it, says in a box that a
    # station runs on the drive and brings that station's window to the front.
    command -v xvfb-run > /dev/null || fail "needs xvfb-run"
    lay_out_station
    probe=$5
    xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
      wine "$1" --drive-c "$2" --time-scale 120 --start-time "2026-12-14 20:00:00" \
        > "$4/out.txt" 2> "$4/err.txt" &
      wine "$3" "$5" second-start "$(winepath -w "$1")" "$2" > "$4/probe.txt" 2>&1
      echo $? > "$4/probe.rc"
      wait' _ "$window" "$drive" "$probe" "$scratch" "Z:$(echo "$scratch" | tr / '\\')"
    cat "$scratch/probe.txt"
    [ "$(cat "$scratch/probe.rc")" = 0 ] || fail "the probe found faults"
    ;;
  window-end-session)
    # A log-off, shut-down or update restart (the session's end messages)
    # closes the window as the operator would: the exit script runs once.
    command -v xvfb-run > /dev/null || fail "needs xvfb-run"
    lay_out_station
    xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
      wine "$1" --drive-c "$2" --time-scale 120 --start-time "2026-12-14 20:00:00" \
        > "$3/out.txt" 2> "$3/err.txt" &
      station=$!
      for look in $(seq 300); do
        grep -q copied "$4/drive_c/copies.txt" 2> /dev/null && break
        sleep 0.2
      done
      wineboot --end-session
      wait $station
      echo $? > "$3/station.rc"' _ "$window" "$drive" "$scratch" "$WINEPREFIX"
    grep -q copied "$WINEPREFIX/drive_c/copies.txt" 2> /dev/null || fail "the station did not start"
    wait_for "$WINEPREFIX/drive_c/closed.txt" "closed" 30 || fail "no exit script at the session's end"
    wineserver -w
    [ "$(grep -c closed "$WINEPREFIX/drive_c/closed.txt")" = 1 ] ||
      fail "the exit script ran more than once"
    ;;
  headless-end-session | console-window-end-session | console-window-ctrl-c)
    # VantrelConsole.exe, headless or with its window, closes at the session's
    # end (which a console program hears of only through a hidden window)
    # before the system ends it, and at Ctrl-C as the operator would: the
    # exit script runs once.
    command -v xvfb-run > /dev/null || fail "needs xvfb-run"
    lay_out_station
    headless=--headless
    [ "$case_name" = headless-end-session ] || headless=
    stop=end-session
    [ "$case_name" = console-window-ctrl-c ] && stop=ctrl-c
    xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
      wine "$1" $5 --drive-c "$2" --time-scale 120 --start-time "2026-12-14 20:00:00" \
        < /dev/null > "$3/out.txt" 2> "$3/err.txt" &
      station=$!
      for look in $(seq 300); do
        grep -q copied "$4/drive_c/copies.txt" 2> /dev/null && break
        sleep 0.2
      done
      if [ "$6" = ctrl-c ]; then kill -INT $station; else wineboot --end-session; fi
      for look in $(seq 150); do
        kill -0 $station 2> /dev/null || break
        sleep 0.2
      done
      kill -0 $station 2> /dev/null && echo running > "$3/station.rc"' \
      _ "$console" "$drive" "$scratch" "$WINEPREFIX" "$headless" "$stop"
    grep -q copied "$WINEPREFIX/drive_c/copies.txt" 2> /dev/null || fail "the station did not start"
    [ -f "$scratch/station.rc" ] && fail "the station still ran 30 s after the $stop"
    wait_for "$WINEPREFIX/drive_c/closed.txt" "closed" 30 || fail "no exit script after the $stop"
    wineserver -w
    [ "$(grep -c closed "$WINEPREFIX/drive_c/closed.txt")" = 1 ] ||
      fail "the exit script ran more than once"
    ;;
  installer)
    setup=$5 probe=$6
    [ -f "$setup" ] || skip "no installer (needs makensis)"
    command -v xvfb-run > /dev/null || fail "needs xvfb-run"
    wine "$setup" /S /STATION=HUBU1 /STARTUP > "$scratch/out.txt" 2> "$scratch/err.txt"
    wineserver -w
    c="$WINEPREFIX/drive_c"
    program="$c/Program Files/Vantrel"
    for file in Vantrel.exe VantrelConsole.exe Uninstall.exe station/Vantrel.ini station/exit.bat \
      "Operator guide.txt" "Set up the station.bat"; do
      [ -f "$program/$file" ] || fail "not installed: $file"
    done
    for entry in Vantrel "Check the upload settings" "Set up the station" "Station folder" \
      "Operator guide"; do
      find "$c" -path "*Start Menu/Programs/Vantrel/$entry.lnk" | grep -q . ||
        fail "no Start-menu entry $entry"
    done
    find "$c" -ipath "*Start Menu/Programs/Startup/Vantrel.lnk" | grep -q . || fail "no Startup shortcut"
    grep -q '^HUBU1' "$c/Vantrel/Vantrel_init.txt" 2> /dev/null || fail "no station HUBU1 set up"
    # The guide as Notepad reads it: UTF-8 with a byte-order mark, CRLF line
    # ends, no Markdown table.
    guide="$program/Operator guide.txt"
    [ "$(head -c 3 "$guide" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the guide has no byte-order mark"
    [ "$(grep -c $'\r$' "$guide")" = "$(wc -l < "$guide")" ] || fail "a line of the guide has no CRLF"
    grep -q '^|' "$guide" && fail "the guide holds a Markdown table"
    grep -qF "Pontos idő" "$guide" || fail "the guide lost its accents"
    # The upload script's "sleep 10" finds the kit's sleep.exe in C:\Vantrel: a
    # sleep that were a batch file would end the script there.
    printf 'cd c:\\\r\ncd vantrel\r\nsleep 1 && echo slept> c:\\slept.txt\r\n' > "$c/Vantrel/wait.bat"
    wine cmd /c 'C:\Vantrel\wait.bat' > /dev/null 2>&1
    grep -q slept "$c/slept.txt" 2> /dev/null || fail "the upload script's sleep did not run and return"
    rm -f "$c/Vantrel/wait.bat"
    [ -f "$c/Vantrel/Script_HUBU1.txt" ] || fail "the station's ftp script is missing"
    uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel'
    entry=$(wine reg query "$uninstall_key" 2>&1 | tr -d '\r')
    for value in DisplayName DisplayVersion Publisher DisplayIcon InstallLocation UninstallString \
      QuietUninstallString EstimatedSize; do
      echo "$entry" | grep -q "^ *$value " || fail "no $value in the Apps & Features entry: $entry"
    done
    warm_up_window
    # The uninstaller's page as an operator sees it, every text whole; left
    # with Cancel, before any station runs.
    xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
      wine "$1/Uninstall.exe" > /dev/null 2>&1 &
      wine "$2" texts-fit Uninstall > "$3/uninstall-page.txt" 2>&1
      echo $? > "$3/uninstall-page.rc"
      wineserver -w' _ "$program" "$probe" "$scratch"
    [ "$(cat "$scratch/uninstall-page.rc")" = 0 ] ||
      fail "the uninstall page: $(grep -v '^ok' "$scratch/uninstall-page.txt")"
    [ -f "$program/Vantrel.exe" ] || fail "the uninstall page, left with Cancel, uninstalled"
    # The station runs, as "Start with Windows" has it, while the installer
    # updates it and then uninstalls it: each closes it as its operator would
    # (the exit script once), and the update starts it again.
    mkdir -p "$c/metrec/data/20261214"
    printf '@echo off\r\necho copied>> c:\\copies.txt\r\n' > "$c/Vantrel/Log_copy.bat"
    printf '@echo off\r\necho closed>> c:\\closed.txt\r\n' > "$c/Vantrel/exit.bat"
    printf '[Upload]\r\nFtpHost=ftp.station.net\r\n' > "$c/Vantrel/Vantrel.ini"
    printf 'stale' > "$program/station/exit.bat"
    warm_up_window
    xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
      copies() { cat "$2/copies.txt" 2> /dev/null | grep -c copied; }
      wait_copies() {  # until the log copy has run more than $1 times
        for look in $(seq 300); do [ "$(copies "$@")" -gt "$1" ] && return 0; sleep 0.2; done
        return 1
      }
      wine "$1/Vantrel.exe" --time-scale 120 > /dev/null 2>&1 &
      wait_copies 0 "$3" || { echo "the station did not start" > "$4/fault.txt"; exit; }
      wine "$5" /S > /dev/null 2>&1
      echo $? > "$4/update.rc"
      cp "$1/station/exit.bat" "$4/exit-after-update.bat"
      # Started again by the installer, as Windows names it.
      for look in $(seq 300); do
        pgrep -f "C:.Program Files.Vantrel.Vantrel.exe" > /dev/null && break
        sleep 0.2
      done
      pgrep -f "C:.Program Files.Vantrel.Vantrel.exe" > /dev/null ||
        { echo "the update did not start Vantrel again" > "$4/fault.txt"; exit; }
      wine "$6" "$7" find > /dev/null 2>&1 ||
        { echo "the restarted Vantrel shows no window" > "$4/fault.txt"; exit; }
      wine "$1/Uninstall.exe" /S "_?=C:\Program Files\Vantrel" > /dev/null 2>&1
      echo $? > "$4/uninstall.rc"
      # The uninstaller goes on in a copy of itself (Wine quotes the _?= argument).
      for look in $(seq 450); do
        pgrep -f "^[A-Za-z]:.*(Un|Vantrel)[.]exe" > /dev/null || break
        sleep 0.2
      done
      pgrep -af "^[A-Za-z]:.*(Un|Vantrel)[.]exe" > "$4/after-uninstall.txt"' _ "$program" "$c" "$c" "$scratch" "$setup" \
      "$probe" "Z:$(echo "$c" | tr / '\\')"
    [ -f "$scratch/fault.txt" ] && fail "$(cat "$scratch/fault.txt")"
    [ "$(cat "$scratch/update.rc")" = 0 ] || fail "the update over a running Vantrel ended with $(cat "$scratch/update.rc")"
    cmp -s "$scratch/exit-after-update.bat" "$data/../../station/exit.bat" ||
      fail "the update did not put its files in place"
    [ "$(cat "$scratch/uninstall.rc")" = 0 ] || fail "the uninstall ended with $(cat "$scratch/uninstall.rc")"
    wineserver -w
    [ "$(grep -c closed "$c/closed.txt" 2> /dev/null)" = 2 ] ||
      fail "the exit script ran $(grep -c closed "$c/closed.txt" 2> /dev/null || echo 0) times, not once for the update and once for the uninstall $(cat "$scratch/after-uninstall.txt")"
    [ ! -f "$program/Vantrel.exe" ] || fail "the uninstaller left Vantrel.exe"
    find "$c" -path "*Start Menu/Programs/Vantrel*" | grep -q . && fail "the Start-menu entry is left"
    find "$c" -ipath "*Startup/Vantrel.lnk" | grep -q . && fail "the Startup shortcut is left"
    grep -q "ftp.station.net" "$c/Vantrel/Vantrel.ini" || fail "the uninstaller touched the station's files"
    [ -f "$c/Vantrel/Vantrel_init.txt" ] || fail "the uninstaller removed the station"
    wine reg query "$uninstall_key" > /dev/null 2>&1 && fail "the Apps & Features entry is left"
    # The installer's pages as an operator walks them, every text whole, over
    # the station that the uninstall kept (the longest of their texts). The
    # finish page opens the guide in Notepad: it ends with the prefix. The
    # Wine started above without a display ends first.
    end_wine_prefix
    xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
      (wine "$1" > "$3/setup-out.txt" 2>&1; echo "setup ended with $?" >> "$3/setup-out.txt") &
      wine "$2" walk-pages Setup > "$3/pages.txt" 2>&1
      echo $? > "$3/pages.rc"
      wineserver -k' _ "$setup" "$probe" "$scratch"
    [ "$(cat "$scratch/pages.rc")" = 0 ] ||
      fail "the installer's pages: $(grep -v '^ok' "$scratch/pages.txt") $(tail -5 "$scratch/setup-out.txt")"
    ;;
  *)
    fail "no such case: $case_name"
    ;;
esac
echo "passed: $case_name"
