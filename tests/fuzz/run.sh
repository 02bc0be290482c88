#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (cmake -DZUN_FUZZ=ON) side by side, each for a bounded
# time from its seed corpus: tests/fuzz/corpus/<target> and the fixtures that fit it. A finding
# stops its target at once (UBSan halts on the first error) and is kept under
# <build>/fuzz-findings, to be turned into a fixture of a normal test.
#   tests/fuzz/run.sh [build folder] [seconds per target] [target names...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build-fuzz}" && pwd)
seconds=${2:-30}
shift $(($# < 2 ? $# : 2))

asan=detect_leaks=1:detect_stack_use_after_return=1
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
# A run of the command line may write files where it stands (save-log into a relative folder):
# the targets stand in the scratch folder, not in the work tree.
cd "$work"
pids=()
for target in "${targets[@]}"; do
    name=$(basename "$target")
    mkdir -p "$work/$name"
    mapfile -t seeds < <(seeds_for "$name")
    # The first folder takes what the run finds new; the seeds stay as they are.
    ASAN_OPTIONS=$(asan_for "$name") "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -close_fd_mask=1 -print_final_stats=1 \
        -artifact_prefix="$findings/$name-" "$work/$name" "${seeds[@]}" \
        </dev/null >"$work/$name.log" 2>&1 &
    pids+=("$!")
done

passed=0
failed=0
for i in "${!targets[@]}"; do
    name=$(basename "${targets[$i]}")
    if wait "${pids[$i]}"; then
        passed=$((passed + 1))
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
        echo "fuzz $name: ${runs:-0} inputs in ${seconds}s, no finding"
    else
        failed=$((failed + 1))
        echo "fuzz $name: FINDING (kept in $findings)"
        grep -v '^INFO:\|^#[0-9]' "$work/$name.log" | tail -60
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
