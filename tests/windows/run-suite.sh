#!/bin/bash
# The Windows suite: the end-to-end tests of tests/lit against the Windows executables,
# under Wine.
#   run-suite.sh WINE-LOADER WINESERVER PREFIX PYTHON LIT SITE-DIR [LIT-OPTION...]
#
# Wine starts slowly: the prefix (Wine's registry and "C:" drive) is made once and kept in
# the build tree, and one Wine server, started here and told to stay, serves every process
# of the run, so that each of the suite's short processes only connects to it. The server is
# ended when the run ends; should this script be killed, it ends by itself a minute after
# its last process. lit runs the tests in parallel.
set -u
wine=$1 wineserver=$2 prefix=$3 python=$4 lit=$5 site=$6
shift 6

export WINEPREFIX=$prefix
export WINEDEBUG=-all
# No Mono or Gecko: the prefix is made without asking for them.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINELOADER=$wine

mkdir -p "$prefix"
# The server of this prefix, and of this run only.
"$wineserver" -p60
trap '"$wineserver" -k 2>/dev/null' EXIT
if [ ! -f "$prefix/system.reg" ]; then
  echo "run-suite.sh: making the Wine prefix $prefix"
  if ! "$wine" wineboot -i > "$prefix.log" 2>&1; then
    echo "run-suite.sh: wineboot failed, see $prefix.log" >&2
    exit 1
  fi
fi
"$python" "$lit" -sv "$@" "$site"
