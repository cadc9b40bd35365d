#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command inside a Wayland compositor of its own, with no screen: weston's X11 backend drawing
# with pixman into an Xvfb, its output at the scale given.
#   wayland-session.sh SCALE DIR COMMAND
# DIR keeps the compositor's runtime folder and log; COMMAND (one shell string) sees WAYLAND_DISPLAY
# and neither DISPLAY nor SDL_VIDEODRIVER, as a game started on a Wayland desktop would.
# Exit status 77: no compositor could be started here.
scale=$1 dir=$2
shift 2
mkdir -p "$dir/run" && chmod 700 "$dir/run"
# Without the shell's fading the screen shows what the clients drew from the start: the desktop
# fades in from black for a while after the compositor's start otherwise.
printf '[shell]\nstartup-animation=none\nclose-animation=none\n' >"$dir/weston.ini"
Xvfb -displayfd 3 -screen 0 2600x2100x24 3>"$dir/display" 2>/dev/null &
x=$!
trap 'kill $w $x 2>/dev/null' EXIT
while [ ! -s "$dir/display" ]; do kill -0 $x 2>/dev/null || exit 77; sleep 0.05; done
DISPLAY=:$(cat "$dir/display") XDG_RUNTIME_DIR="$dir/run" weston --backend=x11-backend.so --use-pixman \
  --width=1024 --height=768 --scale="$scale" --socket=kax-wayland --debug --idle-time=0 --config="$dir/weston.ini" \
  >"$dir/weston.log" 2>&1 &
w=$!
while [ ! -S "$dir/run/kax-wayland" ]; do kill -0 $w 2>/dev/null || exit 77; sleep 0.05; done
# Under the sanitizers the session's libraries keep memory of their own at exit.
# libwayland-client has no frame pointers: only the slow unwinder follows a leak's stack through
# it to the library that called it, which tells SDL's leaks (suppressed) from the game's.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" \
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/session-leaks.supp" \
  env -u DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$dir/run" WAYLAND_DISPLAY=kax-wayland sh -c "$1"
