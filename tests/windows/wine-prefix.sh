# Sourced by the scripts that run Windows programs under Wine, or run as
# "bash wine-prefix.sh DIR".
#
# fresh_wine_prefix DIR: makes DIR a Wine prefix of its own, a copy of one
# booted once for the whole run (booting takes some 24 s, copying well under
# one). VANTREL_WINE_TEMPLATE names the booted prefix, by default one in the
# temporary folder that later runs use too.
fresh_wine_prefix() {
  local target=$1
  local template=${VANTREL_WINE_TEMPLATE:-${TMPDIR:-/tmp}/vantrel-wine-template-$(id -u)}
  mkdir -p "$(dirname "$template")"
  (
    flock 9
    if [ ! -f "$template/.booted" ]; then
      rm -rf "$template"
      WINEPREFIX="$template" WINEDEBUG=-all wineboot -i > /dev/null 2>&1
      WINEPREFIX="$template" wineserver -w
      touch "$template/.booted"
    fi
  ) 9> "$template.lock"
  cp -a "$template" "$target"
  rm -f "$target/.booted"
}

# end_wine_prefix: ends the wineserver of $WINEPREFIX and waits until it has
# gone. A prefix removed while its server still dies can leave the next
# prefix, made on the same inode, talking to that dying server.
end_wine_prefix() {
  wineserver -k 2> /dev/null
  timeout 30 wineserver -w 2> /dev/null
  return 0
}

# wine_starts: whether Wine answers in $WINEPREFIX. A first try that meets a
# stale server ends it and tries again, up to three times; the last try's
# words are kept in $wine_start_words.
wine_starts() {
  local try
  for try in 1 2 3; do
    wine_start_words=$(wine cmd /c echo ready 2>&1) && return 0
    end_wine_prefix
  done
  return 1
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -eu
  fresh_wine_prefix "$1"
fi
