#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's start-up and play figures under a real X display, measured from outside the game.

    xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'evilwm & bench/startup/startup-figures.py build/release/bin'

Prints, as medians over repeated runs: the time from exec to the first frame on the screen (full
screen and in a window), `kax --version` against a plain SDL program's start, and for a replay of
the end-to-end demo at its recorded pace the CPU share, the peak resident memory and the threads.
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.join(HERE, "..", "..", "tests", "e2e", "data", "game.dem")


def environment(config, **extra):
    return dict(os.environ, XDG_CONFIG_HOME=config, SDL_AUDIODRIVER="dummy", **extra)


def first_frame_ms(kax, probe, args):
    """Starts the game, waits for the probe's line, ends the game; the line's figure."""
    with tempfile.TemporaryDirectory() as config:
        env = environment(config, LD_PRELOAD=probe, KAX_PROBE_T0=str(time.time_ns()))
        game = subprocess.Popen([kax, "--language", "de", *args], env=env, stderr=subprocess.PIPE, text=True)
        figure = None
        for line in game.stderr:
            m = re.match(r"first-frame-ms ([0-9.]+)", line)
            if m:
                figure = float(m.group(1))
                break
        game.terminate()
        game.communicate()
        return figure


def start_ms(command, runs):
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        times.append((time.perf_counter() - t) * 1000)
    return times


def replay_figures(kax):
    """CPU share, peak resident memory and the most threads seen while the demo replays at its pace."""
    with tempfile.TemporaryDirectory() as config:
        settings = os.path.join(config, "settings.reg")
        game = subprocess.Popen([kax, "--language", "de", "--replay", DEMO, "--settings", settings],
                                env=environment(config), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started = time.perf_counter()
        threads = 0
        while True:
            pid, _, usage = os.wait4(game.pid, os.WNOHANG)
            if pid != 0:
                break
            try:
                with open(f"/proc/{game.pid}/status") as status:
                    m = re.search(r"^Threads:\s+(\d+)", status.read(), re.M)
                    threads = max(threads, int(m.group(1))) if m else threads
            except OSError:
                pass
            time.sleep(0.2)
        wall = time.perf_counter() - started
        game.returncode = 0
        return (usage.ru_utime + usage.ru_stime) / wall * 100, usage.ru_maxrss / 1024, threads


def summary(name, values, unit):
    print(f"{name:34s} median {statistics.median(values):7.1f} {unit}  (min {min(values):.1f}, max {max(values):.1f}, n={len(values)})")


def main():
    bin_dir = sys.argv[1] if len(sys.argv) > 1 else "build/release/bin"
    kax = os.path.join(bin_dir, "kax")
    probe = os.path.abspath(os.path.join(bin_dir, "kax-first-frame-probe.so"))
    for name, args in (("first frame, full screen", []), ("first frame, window", ["--window"])):
        summary(name, [first_frame_ms(kax, probe, args) for _ in range(15)], "ms")
    version, plain = [], []
    for _ in range(10):  # interleaved, so both see the same machine
        version += start_ms([kax, "--version"], 20)
        plain += start_ms([os.path.join(bin_dir, "plain-sdl")], 20)
    summary("kax --version", version, "ms")
    summary("plain SDL program", plain, "ms")
    print(f"{'--version over plain SDL':34s} {statistics.median(version) / statistics.median(plain):.2f}")
    cpu, rss, threads = replay_figures(kax)
    print(f"{'demo replay at its pace':34s} CPU {cpu:.1f} % of a core, peak resident {rss:.0f} MiB, threads {threads}")


if __name__ == "__main__":
    main()
