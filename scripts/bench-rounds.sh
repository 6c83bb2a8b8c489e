#!/usr/bin/env bash
# The network step beside Brian 2 in the same rounds: each round runs
# scripts/bench-brian.sh 1000 (Brian's default flags) and then bench_network_run on
# integrate-and-fire at 10, 100, 1,000 and 10,000 neurons and HH-type silent
# and firing at 1,000. A round's figure of each side is the least of five runs (CPU time
# for this program, Brian's own timing of its run). Prints min / median / max over the
# rounds in ns per neuron-step with the load average, and the ratios of the medians.
#   bench-rounds.sh [rounds] [bench_network_run]   (default 5, build-bench/bench/bench_network_run)
# BRIAN_FLAGS as for bench-brian.sh (default here: "default"); CORE: a core to pin this
# program to (by default none: like Brian's, its runs go where the system puts them);
# KEEP: a folder that keeps each round's outputs.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
bench=${2:-build-bench/bench/bench_network_run}
pin=()
[ -z "${CORE:-}" ] || pin=(taskset -c "$CORE")
if [ -n "${KEEP:-}" ]; then
    out=$KEEP
    mkdir -p "$out"
else
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi
filter='^NetworkStep/(10|100|1000|10000)/0$|^NetworkStep/1000/(1|2)$'
for r in $(seq "$rounds"); do
    start=$(cut -d' ' -f1 /proc/loadavg)
    BRIAN_FLAGS=${BRIAN_FLAGS:-default} bash scripts/bench-brian.sh 1000 >"$out/brian-$r.txt"
    "${pin[@]}" "$bench" --benchmark_filter="$filter" --benchmark_repetitions=5 --benchmark_format=json \
        >"$out/ours-$r.json" 2>/dev/null
    echo "$start $(cut -d' ' -f1 /proc/loadavg)" >"$out/load-$r.txt"
    echo "round $r of $rounds done at $(date -u +%H:%M) (load $(cat "$out/load-$r.txt"))" >&2
done
python3 - "$out" "$rounds" <<'EOF'
import json, re, statistics, sys
out, rounds = sys.argv[1], int(sys.argv[2])
ours, brian, loads = {}, {}, []
for r in range(1, rounds + 1):
    least = {}  # a round's figure: the least of its five runs, as Brian's is
    for b in json.load(open(f'{out}/ours-{r}.json'))['benchmarks']:
        if b.get('run_type') != 'iteration':
            continue
        _, n, kind = b['name'].split('/')[:3]
        key = (int(kind), int(n))
        least[key] = min(least.get(key, float('inf')), b['cpu_time'] / int(n))
    for key, x in least.items():
        ours.setdefault(key, []).append(x)
    for line in open(f'{out}/brian-{r}.txt'):
        m = re.match(r'(\S+)\s+default\s+1000 neurons\s+([\d.]+) ns', line)
        if m:
            brian.setdefault(m.group(1), []).append(float(m.group(2)))
    loads += [float(x) for x in open(f'{out}/load-{r}.txt').read().split()]
def cell(xs):
    xs = sorted(xs)
    return f'{xs[0]:.1f} / {statistics.median(xs):.1f} / {xs[-1]:.1f}' if xs else 'n/a'
def med(xs):
    return statistics.median(xs) if xs else float('nan')
print(f'{rounds} rounds, load average {min(loads):.1f} to {max(loads):.1f}; min / median / max, ns per neuron-step')
print()
print('| network | this program, 1,000 | Brian 2, default flags (1,000) | ratio of medians | goal |')
print('|---|---|---|---|---|')
for kind, label, key, goal in [(0, 'integrate-and-fire', 'if', '≤ 1'), (1, 'HH-type silent', 'hh-silent', '≤ 1.3'),
                               (2, 'HH-type firing', 'hh-active', '≤ 1.3')]:
    a, b = ours.get((kind, 1000), []), brian.get(key, [])
    print(f'| {label} | {cell(a)} | {cell(b)} | {med(a) / med(b):.2f} | {goal} |')
print()
sizes = [10, 100, 1000, 10000]
print('| integrate-and-fire | ' + ' | '.join(f'{n:,}' for n in sizes) + ' | flatness (max / min of medians) |')
print('|---|' + '---|' * len(sizes) + '---|')
medians = [med(ours.get((0, n), [])) for n in sizes]
print('| this program | ' + ' | '.join(cell(ours.get((0, n), [])) for n in sizes) +
      f' | {max(medians) / min(medians):.2f} |')
EOF
