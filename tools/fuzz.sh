#!/bin/sh
# Runs every fuzz target named in fuzz/CMakeLists.txt over its seeds, with
# the libFuzzer options given (for example -runs=20000 or
# -max_total_time=3600). With --parallel all targets run at once at the
# lowest priority, one process each. New inputs go to build/fuzz/found/<name>
# and crashes to build/fuzz/crash/<name>-*, never into the seeds. Each
# target's output is in build/fuzz/<name>.log.
set -e
cd "$(dirname "$0")/.."
parallel=0
if [ "$1" = "--parallel" ]; then
    parallel=1
    shift
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

targets=$(cat build/fuzz/fuzz/targets.txt)
mkdir -p build/fuzz/crash

run_target() {
    name=$1
    shift
    mkdir -p "build/fuzz/found/$name"
    nice -n 19 "build/fuzz/fuzz/${name}_fuzz" -seed=1 -artifact_prefix="build/fuzz/crash/$name-" "$@" \
        "build/fuzz/found/$name" "fuzz/corpus/$name" >"build/fuzz/$name.log" 2>&1
}

failed=""
if [ "$parallel" = 1 ]; then
    pids=""
    for name in $targets; do
        run_target "$name" "$@" &
        pids="$pids $!:$name"
    done
    for entry in $pids; do
        wait "${entry%%:*}" || failed="$failed ${entry#*:}"
    done
else
    for name in $targets; do
        run_target "$name" "$@" || failed="$failed $name"
    done
fi

for name in $targets; do
    printf '%-14s %s\n' "$name" "$(grep -E '^(#|Done)' "build/fuzz/$name.log" | tail -n 1)"
done
for name in $failed; do
    echo "fuzz target $name failed:"
    tail -n 40 "build/fuzz/$name.log"
done
[ -z "$failed" ]
