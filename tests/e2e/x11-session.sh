#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an X display of its own with no screen: an Xvfb of 1280 x 1024 and the window
# manager named (evilwm, openbox).
#   x11-session.sh WM DIR COMMAND
# COMMAND (one shell string) sees DISPLAY, WM_PID (the window manager's process) and no
# SDL_VIDEODRIVER. Exit status 77: no X server or
# window manager could be started here.
wm=$1 dir=$2
shift 2
mkdir -p "$dir"
# -noreset: the probe's checks below connect and leave before the window manager may have connected,
# and a server whose last client leaves resets, refusing whoever connects meanwhile.
Xvfb -noreset -displayfd 3 -screen 0 1280x1024x24 3>"$dir/display" 2>/dev/null &
x=$!
trap 'kill $p $w $x 2>/dev/null' EXIT
while [ ! -s "$dir/display" ]; do kill -0 $x 2>/dev/null || exit 77; sleep 0.05; done
export DISPLAY=:$(cat "$dir/display")
# evilwm now and then finds the display not yet open to it right after the server's start and ends:
# it is started again, a few times at most.
starts=0
startManager() {
  starts=$((starts + 1))
  [ $starts -le 20 ] || exit 77
  "$wm" >"$dir/wm.log" 2>&1 &
  w=$!
}
startManager
# A window mapped while the window manager is still starting can be lost (SDL then waits for it for
# ever), and neither window manager says when it is ready: a probe window is mapped until it gets the
# manager's frame, that is a parent other than the root window.
managed() {
  xwininfo -name kax-probe -tree 2>/dev/null | grep 'Parent window id' | grep -vq 'the root window'
}
until managed; do
  kill -0 $w 2>/dev/null || startManager
  kill $p 2>/dev/null
  xev -name kax-probe -geometry 10x10+0+0 >/dev/null 2>&1 &
  p=$!
  n=0
  while [ $n -lt 20 ] && ! managed; do sleep 0.05; n=$((n + 1)); done
done
kill $p
# Under the sanitizers the session's libraries keep memory of their own at exit.
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/session-leaks.supp" \
  WM_PID=$w env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY sh -c "$1"
