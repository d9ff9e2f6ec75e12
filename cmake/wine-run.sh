#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix, quietly and without the Mono and Gecko
# install prompts. Makes and boots the prefix on first use: a half-booted prefix starts its
# background services with the first program, which then holds ctest up until its time-out.
# Usage: wine-run.sh PREFIX [PROGRAM [ARGUMENTS...]]; without a program it only readies PREFIX.
set -euo pipefail

export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64

if [[ ! -f $WINEPREFIX/.tarnwick-booted ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Tests start in parallel: only one of them makes the prefix.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [[ ! -f $WINEPREFIX/.tarnwick-booted ]]; then
    rm -rf "$WINEPREFIX"
    # Wine's exit status says little here (it notes the 32-bit part it lacks): the prefix's
    # registry, written once its server has ended, says whether the boot worked.
    {
      wineboot -i || true
      wine wineboot || true
      wineserver -w
    } >"$WINEPREFIX.log" 2>&1
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
      echo "wine-run.sh: could not make a Wine prefix in $WINEPREFIX; see $WINEPREFIX.log" >&2
      exit 1
    fi
    touch "$WINEPREFIX/.tarnwick-booted"
  fi
  exec 9>&-
fi

[[ $# -eq 0 ]] && exit 0
exec wine "$@"
