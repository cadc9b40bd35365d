#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A long run of random input through the sanitizer build of the game, headless: demos of random
# input (kax-random-demo) replayed one after the other as timedemos for MINUTES minutes. Every
# sanitizer report is kept, each run's peak memory is logged, and the running game's memory is
# sampled once a minute. Not part of the tests; the figures go into the notes of a change.
#   tests/e2e/soak.sh [BUILD_DIR (build/asan)] [MINUTES (30)] [OUT_DIR (BUILD_DIR/soak)]
set -uo pipefail

build=$(realpath "${1:-build/asan}")
minutes=${2:-30}
out=${3:-$build/soak}
bin=$build/bin
mkdir -p "$out/reports" "$out/config" "$out/pictures" "$out/stub"
out=$(realpath "$out")
for tool in kax kax.stg kax-random-demo; do
    [[ -e $bin/$tool ]] || { echo "soak: $bin/$tool is missing; build the preset first" >&2; exit 2; }
done

# Nothing may open a browser or a mail program: links go to a stand-in that does nothing.
printf '#!/bin/sh\nexit 0\n' > "$out/stub/xdg-open"
chmod +x "$out/stub/xdg-open"

export PATH="$out/stub:$PATH" BROWSER=true
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$out/config" XDG_PICTURES_DIR="$out/pictures" HOME="$out"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:log_path=$out/reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$out/reports/ubsan"
unset DISPLAY WAYLAND_DISPLAY

runs=$out/runs.tsv
samples=$out/memory.tsv
printf 'run\tseed\tframes\tseconds\texit\tpeak_kib\tlast_line\n' > "$runs"
printf 'minute\tpid\tvm_rss_kib\tvm_hwm_kib\n' > "$samples"

# Once a minute: the running game's resident and peak memory.
sample() {
    local minute=0
    while sleep 60; do
        minute=$((minute + 1))
        local pid
        pid=$(cat "$out/current.pid" 2>/dev/null) || continue
        local rss hwm
        rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null)
        hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null)
        printf '%s\t%s\t%s\t%s\n' "$minute" "$pid" "${rss:--}" "${hwm:--}" >> "$samples"
    done
}
sample &
sampler=$!
trap 'kill $sampler 2>/dev/null' EXIT

end=$((SECONDS + minutes * 60))
run=0
while ((SECONDS < end)); do
    run=$((run + 1))
    seed=$((RANDOM * 32768 + RANDOM))
    frames=$((5000 + RANDOM % 40000))
    demo=$out/current.dem
    "$bin/kax-random-demo" "$seed" "$frames" "$bin/kax.stg" "$demo" || exit 1
    started=$SECONDS
    /usr/bin/time -f '%M' -o "$out/peak" "$bin/kax" --replay "$demo" --timedemo \
        > "$out/run.out" 2> "$out/run.err" &
    timer=$!
    sleep 0.5
    pgrep -P "$timer" > "$out/current.pid"
    wait "$timer"
    status=$?
    rm -f "$out/current.pid"
    peak=$(tail -n 1 "$out/peak")
    last=$(tail -n 1 "$out/run.out" | tr '\t' ' ')
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$run" "$seed" "$frames" $((SECONDS - started)) "$status" \
        "$peak" "$last" >> "$runs"
    # A failed run keeps its demo and its output beside the reports.
    if ((status != 0)) || grep -q 'runtime error\|ERROR: AddressSanitizer' "$out/run.err"; then
        cp "$demo" "$out/reports/run-$run.dem"
        cp "$out/run.err" "$out/reports/run-$run.err"
    fi
done

reports=$(find "$out/reports" -name 'asan.*' -o -name 'ubsan.*' | wc -l)
failed=$(awk -F'\t' 'NR > 1 && $5 != 0' "$runs" | wc -l)
echo "soak: $run runs in $minutes min, $failed failed, $reports sanitizer reports; see $out"
