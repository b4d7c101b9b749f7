#!/bin/sh
# Runs every fuzz target named in fuzz/CMakeLists.txt over its seeds, with
# the libFuzzer options given (for example -runs=20000).
#
#   tools/fuzz.sh -runs=20000                    one target after another
#   tools/fuzz.sh --long -max_total_time=3600    all at once, lowest priority
#
# A plain run works in build/fuzz: new inputs go to found/<name>, crashes to
# crash/<name>-*, each target's output to <name>.log, never into the seeds.
# A long run does the same in build/fuzz-long with its own copy of the
# programs, so that building and testing can go on while it runs.
set -e
cd "$(dirname "$0")/.."
long=0
if [ "$1" = "--long" ]; then
    long=1
    shift
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
targets=$(cat build/fuzz/fuzz/targets.txt)

out=build/fuzz
programs=build/fuzz/fuzz
if [ "$long" = 1 ]; then
    out=build/fuzz-long
    programs=$out/bin
    mkdir -p "$programs"
    for name in $targets; do
        cp "build/fuzz/fuzz/${name}_fuzz" "$programs/"
    done
fi
mkdir -p "$out/crash"

run_target() {
    name=$1
    shift
    mkdir -p "$out/found/$name"
    nice -n 19 "$programs/${name}_fuzz" -seed=1 -artifact_prefix="$out/crash/$name-" "$@" \
        "$out/found/$name" "fuzz/corpus/$name" >"$out/$name.log" 2>&1
}

failed=""
if [ "$long" = 1 ]; then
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
    printf '%-14s %s\n' "$name" "$(grep -E '^(#|Done)' "$out/$name.log" | tail -n 1)"
done
for name in $failed; do
    echo "fuzz target $name failed:"
    tail -n 40 "$out/$name.log"
done
[ -z "$failed" ]
