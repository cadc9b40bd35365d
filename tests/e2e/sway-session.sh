#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command inside a Wayland compositor of its own with a fractional scale, with no screen:
# sway's headless backend drawing with pixman, one output of 1920 x 1080 at the scale given.
#   sway-session.sh SCALE DIR COMMAND
# DIR keeps the compositor's log; COMMAND (one shell string) sees WAYLAND_DISPLAY and neither DISPLAY
# nor SDL_VIDEODRIVER, as a game started on a Wayland desktop would. sway refuses to run as root:
# run by root, it runs as nobody, and root's clients reach it all the same. Exit status 77: no
# compositor could be started here.
scale=$1 dir=$2
shift 2
mkdir -p "$dir"
command -v sway >/dev/null || exit 77
# The runtime folder must be the compositor's own, where its user can reach it.
run=$(mktemp -d /tmp/kax-sway.XXXXXX) || exit 77
as=
if [ "$(id -u)" = 0 ]; then
  chown nobody: "$run" || exit 77
  as="setpriv --reuid=nobody --regid=nogroup --clear-groups"
fi
trap 'kill $w 2>/dev/null; wait $w 2>/dev/null; rm -rf "$run"' EXIT
printf 'output HEADLESS-1 mode 1920x1080 scale %s\nxwayland disable\ndefault_border none\n' "$scale" >"$run/config"
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$run" HOME="$run" WLR_BACKENDS=headless \
  WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 $as sway -c "$run/config" >"$dir/sway.log" 2>&1 &
w=$!
socket() { ls "$run" | grep -x 'wayland-[0-9]*' | head -1; }
until [ -n "$(socket)" ] && [ -S "$run/$(socket)" ]; do kill -0 $w 2>/dev/null || exit 77; sleep 0.05; done
# Under the sanitizers the session's libraries keep memory of their own at exit.
# libwayland-client has no frame pointers: only the slow unwinder follows a leak's stack through
# it to the library that called it, which tells SDL's leaks (suppressed) from the game's.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" \
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/session-leaks.supp" \
  env -u DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$run" WAYLAND_DISPLAY=$(socket) sh -c "$1"
