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

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -eu
  fresh_wine_prefix "$1"
fi
