#!/bin/sh
# An editor session: headless Neovim, with its own LSP client, attaches kv32-lsp to the
# examples and to a source with errors, and checks the diagnostics, hover and definition
# it receives (session.lua).
#   run.sh KV32_LSP EXAMPLES_DIRECTORY
# Skipped (status 77) when Neovim is not installed.
if ! command -v nvim >/dev/null 2>&1; then
  echo "skipped: Neovim (nvim) is not installed"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cp "$2"/*.s "$work"/ || exit 1
cp "$here"/errors.s "$here"/inc.s "$work"/ || exit 1
KV32_LSP=$1 KV32_WORK=$work HOME=$work XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work XDG_STATE_HOME=$work \
  timeout 90 nvim --headless -u NONE -i NONE -n -c "luafile $here/session.lua"
