#!/usr/bin/env bash
# Times torvel against the parse-and-format baseline, and each of its modes
# against its default run, on a generated program; prints the figures, the
# paired ratios against their limits, then runs the micro-benchmarks briefly.
#
#   bash bench/run-bench.sh [BUILD]      (BUILD defaults to "build")
#
# Environment: BENCH_RUNS (pairs per comparison, default 5), BENCH_LINES
# (default 1000000), BENCH_ARC_SHARE (default 0.05), BENCH_SEED (default 1),
# BENCH_MICRO_TIME (seconds per micro-benchmark, default 0.05; 0 skips them).
#
# Each comparison runs its two commands in turn (A B A B ...) after one
# warm-up each, and takes the ratio of their CPU times (user + system) pair
# by pair: the machine's speed drifts between pairs far more than within
# one. The median of those ratios is held against the limit.
set -euo pipefail

build=${1:-build}
runs=${BENCH_RUNS:-5}
lines=${BENCH_LINES:-1000000}
share=${BENCH_ARC_SHARE:-0.05}
seed=${BENCH_SEED:-1}
micro_time=${BENCH_MICRO_TIME:-0.05}

torvel=$build/torvel
gen=$build/bench/gen_program
baseline=$build/bench/baseline
micro=$build/bench/micro_bench
preview=$build/bench/preview_bench
for exe in "$torvel" "$gen" "$baseline" "$micro" "$preview"; do
  if [ ! -x "$exe" ]; then
    echo "run-bench: $exe is missing; build first (make bench)" >&2
    exit 1
  fi
done

timer=/usr/bin/time
if [ ! -x "$timer" ]; then
  echo "run-bench: $timer is missing (Debian package \"time\"); it measures CPU time and peak memory" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/torvel-bench.XXXXXX")
trap '[ -n "${BENCH_KEEP:-}" ] || rm -rf "$work"' EXIT

input=$work/program.nc
"$gen" --lines "$lines" --arc-share "$share" --seed "$seed" -o "$input" 2>/dev/null
# The same path with I and J relative to each arc's start, without G91.1.
relative=$work/program-relative.nc
"$gen" --lines "$lines" --arc-share "$share" --seed "$seed" --relative-centres \
  -o "$relative" 2>/dev/null
in_lines=$(wc -l <"$input")
in_bytes=$(stat -c %s "$input")
# The memory limit: 32 MiB over the input's own size.
limit_kib=$((32 * 1024 + (in_bytes + 1023) / 1024))

root=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo "unknown")
if [ -n "$(git -C "$root" status --porcelain -- conversion codes cli preview 2>/dev/null)" ]; then
  commit="$commit (with uncommitted changes)"
fi

echo "Date:    $(date)"
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "Commit:  $commit"
echo "Load:    $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min averages before the runs)"
echo "Input:   $in_lines lines, $(awk -v b="$in_bytes" 'BEGIN { printf "%.1f", b / 1048576 }') MiB" \
  "(gen_program --lines $lines --arc-share $share --seed $seed)"
echo "Runs:    $runs pairs per comparison after a warm-up; CPU is user + system time"
echo

L1=(--max-segment 1.0 --max-angle 10 --wrap X --surface-z 20 -q)
L01=(--max-segment 0.1 --max-angle 1 --wrap X --surface-z 20 -q)
out=$work/out.nc
png=$work/preview.png
# The commands, by name. torvel never writes over a file: the outputs are
# removed before each run, outside its time.
declare -A what
cmd_baseline=("$baseline" "$input" "$out");                 what[baseline]="baseline"
cmd_l1=("$torvel" "$input" "$out" "${L1[@]}");              what[l1]="torvel, 1.0 mm / 10 deg"
cmd_l01=("$torvel" "$input" "$out" "${L01[@]}");            what[l01]="torvel, 0.1 mm / 1 deg"
cmd_inv1=("${cmd_l1[@]}" --feed inverse-time);              what[inv1]="inverse time, 1.0 mm / 10 deg"
cmd_inv01=("${cmd_l01[@]}" --feed inverse-time);            what[inv01]="inverse time, 0.1 mm / 1 deg"
cmd_rel=("$torvel" "$relative" "$out" "${L1[@]}");          what[rel]="I J relative (found out), 1.0 mm / 10 deg"
cmd_preview=("${cmd_l1[@]}" --preview "$png");              what[preview]="--preview PNG, 1.0 mm / 10 deg"

# once NAME: runs the command once; prints "CPU-microseconds PEAK-KiB STATUS
# OUTPUT-LINES".
once() {
  local -n cmd="cmd_$1"
  rm -f "$out" "$png"
  local status=0
  "$timer" -v -o "$work/time.txt" "${cmd[@]}" >/dev/null 2>"$work/stderr.txt" || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
    echo "run-bench: ${what[$1]} exited with status $status:" >&2
    head -5 "$work/stderr.txt" >&2
  fi
  local written=0
  if [ -f "$out" ]; then written=$(wc -l <"$out"); fi
  awk -F: -v status="$status" -v written="$written" '
    /(User|System) time \(seconds\)/ { s += $2 }
    /Maximum resident set size/ { gsub(/ /, "", $2); kb = $2 }
    END { printf "%d %d %d %d\n", s * 1e6, kb, status, written }' "$work/time.txt"
}

# pair A B LIMIT: A and B in turn; appends one line to $work/pairs and the
# single runs to $work/single.
pair() {
  local a=$1 b=$2 limit=$3 ratios=() i ra rb
  once "$a" >/dev/null
  once "$b" >/dev/null
  for ((i = 1; i <= runs; i++)); do
    ra=$(once "$a")
    rb=$(once "$b")
    echo "$a $ra" >>"$work/single"
    echo "$b $rb" >>"$work/single"
    ratios+=("$(awk -v x="${ra%% *}" -v y="${rb%% *}" 'BEGIN { printf "%.4f", (y > 0) ? x / y : 0 }')")
  done
  echo "$a|$b|$limit|$(printf '%s\n' "${ratios[@]}" | sort -n | tr '\n' ' ')" >>"$work/pairs"
}

: >"$work/pairs"
: >"$work/single"
pair l1 baseline 2.0
pair l01 baseline 6.0
pair inv1 l1 1.3
pair inv01 l01 1.3
pair rel l1 1.3
pair preview l1 1.3

echo "Each command alone (all its runs of every comparison):"
echo
echo "| command | runs | median CPU s (min-max) | output lines | input lines/s of CPU | peak RSS MiB | within 32 MiB + input |"
echo "|---|---|---|---|---|---|---|"
for name in baseline l1 l01 inv1 inv01 rel preview; do
  # Sorted by CPU time, so that the median is the middle line.
  awk -v name="$name" '$1 == name' "$work/single" | sort -k2,2n |
    awk -v label="${what[$name]}" -v in_lines="$in_lines" -v limit="$limit_kib" '
      { n++; cpu[n] = $2 / 1e6; if ($3 > peak) peak = $3; if ($5 > 0) outl = $5 }
      END {
        if (n == 0) exit
        med = (n % 2) ? cpu[(n + 1) / 2] : (cpu[n / 2] + cpu[n / 2 + 1]) / 2
        printf "| %s | %d | %.3f (%.3f-%.3f) | %s | %.2fM | %.1f | %s |\n", label, n, med, cpu[1],
          cpu[n], outl ? outl : "-", in_lines / med / 1e6, peak / 1024, peak <= limit ? "yes" : "NO"
      }'
done
echo
echo "Paired CPU ratios (median of the pairs; the limit is what the ratio must not pass):"
echo
echo "| A | B | A / B median (min-max) | limit | within |"
echo "|---|---|---|---|---|"
while IFS='|' read -r a b limit sorted; do
  # shellcheck disable=SC2086
  set -- $sorted
  n=$#
  med=$(printf '%s\n' "$@" | awk -v n="$n" '{ v[NR] = $1 } END { print (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }')
  lo=$1
  hi=${!n}
  ok=$(awk -v m="$med" -v l="$limit" 'BEGIN { print (m <= l) ? "yes" : "NO" }')
  printf "| %s | %s | %.2f (%.2f-%.2f) | %s | %s |\n" "${what[$a]}" "${what[$b]}" "$med" "$lo" "$hi" \
    "$limit" "$ok"
done <"$work/pairs"
echo
echo "Memory limit: $((limit_kib / 1024)) MiB (32 MiB + the input's $((in_bytes / 1048576)) MiB)."

if [ "$micro_time" != "0" ]; then
  echo
  echo "Micro-benchmarks (--benchmark_min_time=$micro_time):"
  "$micro" --benchmark_min_time="$micro_time"
  echo
  echo "Preview of a million logged moves (1200 x 600):"
  "$preview" --benchmark_min_time="$micro_time"
fi
