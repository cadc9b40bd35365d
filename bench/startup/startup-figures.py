#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's start-up and play figures under a real X display, measured from outside the game.

    xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'evilwm & bench/startup/startup-figures.py build/release/bin'

Prints, as medians over repeated runs: the time from exec to the first frame on the screen and from
SIGTERM to the end of the process (full screen and in a window), each beside a plain SDL program's
that shows one frame; `kax --version` against a plain SDL program's start; and for a replay of the
end-to-end demo at its recorded pace the CPU share, the peak resident memory and the threads.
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


def first_frame_and_end_ms(command, probe):
    """Starts the program, waits for the probe's line, sends SIGTERM: the line's figure and the
    time from the signal to the program's end."""
    with tempfile.TemporaryDirectory() as config:
        env = environment(config, LD_PRELOAD=probe, KAX_PROBE_T0=str(time.time_ns()))
        program = subprocess.Popen(command, env=env, stderr=subprocess.PIPE, text=True)
        figure = None
        for line in program.stderr:
            m = re.match(r"first-frame-ms ([0-9.]+)", line)
            if m:
                figure = float(m.group(1))
                break
        time.sleep(0.3)  # the end is measured from a running program, not one still starting
        signalled = time.perf_counter()
        program.terminate()
        program.wait()
        end = (time.perf_counter() - signalled) * 1000
        program.communicate()
        return figure, end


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
    plain_sdl = os.path.join(bin_dir, "plain-sdl")
    for name, args in (("full screen", []), ("window", ["--window"])):
        game, plain = [], []
        for _ in range(5):  # interleaved, so both see the same machine
            game.append(first_frame_and_end_ms([kax, "--language", "de", *args], probe))
            plain.append(first_frame_and_end_ms([plain_sdl, "--frame", *args], probe))
        summary(f"first frame, {name}", [g[0] for g in game], "ms")
        summary(f"plain SDL first frame, {name}", [p[0] for p in plain], "ms")
        print(f"{'first frame over plain SDL':34s} {statistics.median(g[0] for g in game) / statistics.median(p[0] for p in plain):.2f}")
        summary(f"end after SIGTERM, {name}", [g[1] for g in game], "ms")
        summary(f"plain SDL end, {name}", [p[1] for p in plain], "ms")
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
