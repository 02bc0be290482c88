#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (cmake -DZUN_FUZZ=ON) side by side, each for a bounded
# time from its seed corpus: tests/fuzz/corpus/<target> and the fixtures that fit it. A finding
# stops its target at once (UBSan halts on the first error) and is kept under
# <build>/fuzz-findings, to be turned into a fixture of a normal test.
#   tests/fuzz/run.sh [build folder] [seconds] [target names...]
# The run takes about `seconds` whatever the machine: with a core for each target, every target
# runs that long at once; with fewer cores, as many run at once as there are cores, in turns, and
# each target gets its share of the time (the same fuzzing a target would do sharing a core with
# the others, without the switching between them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build-asan}" && pwd)
seconds=${2:-30}
shift $(($# < 2 ? $# : 2))

# The options of the sanitized suite (the Makefile says why the thread-local blocks are left out).
asan=detect_leaks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0
# Where Qt parses JSON of the input, the slow unwinder sees through Qt's frames (built without frame
# pointers), so the leak suppression can name its one frame; it costs too much elsewhere.
asan_for() {
    case "$1" in
        fuzz_state | fuzz_faultscript | fuzz_replies) echo "$asan:fast_unwind_on_malloc=0:malloc_context_size=255" ;;
        *) echo "$asan" ;;
    esac
}
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

seeds_for() {
    case "$1" in
        fuzz_planxml) find "$root/tests/fixtures" -name '*.zun' -printf '%h\n' | sort -u ;;
        fuzz_state) find "$root/tests/fixtures" -name 'state.json' -printf '%h\n' | sort -u ;;
    esac
    echo "$here/corpus/$1"
}

findings=$build/fuzz-findings
rm -rf "$findings"
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ $# -gt 0 ]; then
    targets=()
    for name in "$@"; do targets+=("$build/fuzz/$name"); done
else
    targets=("$build"/fuzz/fuzz_*)
fi
[ -x "${targets[0]}" ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }
cores=$(nproc)
batch=$((cores < ${#targets[@]} ? cores : ${#targets[@]}))
turns=$(((${#targets[@]} + batch - 1) / batch))
each=$((seconds / turns > 0 ? seconds / turns : 1))
echo "fuzz: ${#targets[@]} targets, $batch at a time on $cores cores, ${each}s each"
# A run of the command line may write files where it stands (save-log into a relative folder):
# the targets stand in the scratch folder, not in the work tree.
cd "$work"

# Starts the target $1 in the background; its process id is left in $started.
start() {
    local target=$1 name
    name=$(basename "$target")
    mkdir -p "$work/$name"
    mapfile -t seeds < <(seeds_for "$name")
    # The first folder takes what the run finds new; the seeds stay as they are.
    ASAN_OPTIONS=$(asan_for "$name") "$target" -max_total_time="$each" -timeout=20 -rss_limit_mb=4096 -close_fd_mask=1 -print_final_stats=1 \
        -artifact_prefix="$findings/$name-" "$work/$name" "${seeds[@]}" \
        </dev/null >"$work/$name.log" 2>&1 &
    started=$!
}

passed=0
failed=0
for ((first = 0; first < ${#targets[@]}; first += batch)); do
    turn=("${targets[@]:first:batch}")
    pids=()
    for target in "${turn[@]}"; do
        start "$target"
        pids+=("$started")
    done
    for i in "${!turn[@]}"; do
        name=$(basename "${turn[$i]}")
        if wait "${pids[$i]}"; then
            passed=$((passed + 1))
            runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
            echo "fuzz $name: ${runs:-0} inputs in ${each}s, no finding"
        else
            failed=$((failed + 1))
            echo "fuzz $name: FINDING (kept in $findings)"
            grep -v '^INFO:\|^#[0-9]' "$work/$name.log" | tail -60
        fi
    done
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
