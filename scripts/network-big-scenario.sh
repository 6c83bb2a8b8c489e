#!/usr/bin/env bash
# The 10,000-neuron network tried as a student would, under Xvfb at 1366 x 768 with the
# real mouse and keys, each step timed from its click to the program idle:
#   Neuron > Matrix 100 x 100; Connections > Matrix > Define connections 1-10000 to 1-10000
#   at 1 % (about a million connexions); a stimulus on 1-100; RUNS whole sweeps (Start, the
#   sweep to its end); a sweep paused and continued; a sweep ended by End 2 s after Start;
#   Save; Open the saved file; two whole sweeps again.
# After each sweep the End button must be greyed as it is before any run: a run left
# "running" is reported as STILL RUNNING. Pictures and the table in OUT_DIR (default
# shots/).
#   network-big-scenario.sh [OUT_DIR]   (the program from AXONETTA_BUILD, default build;
#                                        RUNS whole sweeps before End, default 3)
# Idle: the process used at most 3 % of a core over the last second; the time of a step is
# from its click to the last tick of processor time before that second.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
pictures_in "${1:-shots}" net-big
runs=${RUNS:-3}
saved="$out/net-big.kvtm"
table="$out/net-big-times.txt"
rm -f "$saved"
: >"$table"

click() { xdotool mousemove "$1" "$2" click 1; }
typein() { click "$1" "$2"; sleep 0.3; xdotool key ctrl+a; xdotool type --delay 40 "$3"; sleep 0.2; }
# The process's processor time, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
# The bytes the process has read so far, in MB: an Open that read the file read it all.
read_mb() { awk '/^rchar/ {print int($2 / 1e6)}' "/proc/$program_pid/io"; }
now() { date +%s.%N; }

# Waits for the program to be idle after the click made at $1 (seconds since the epoch);
# prints the seconds from the click to its last busy moment. Gives up after $2 seconds.
until_idle() {
  local clicked=$1 limit=${2:-600} last busy window=() t total
  last=$(ticks)
  busy=$(now)
  while :; do
    sleep 0.1
    t=$(ticks)
    window+=($((t - last)))
    [ "$t" -gt "$last" ] && busy=$(now)
    last=$t
    [ ${#window[@]} -gt 10 ] && window=("${window[@]:1}")
    total=0
    for w in "${window[@]}"; do total=$((total + w)); done
    [ ${#window[@]} -eq 10 ] && [ "$total" -le 3 ] && break
    if (($(echo "$(now) - $clicked > $limit" | bc))); then
      echo "timeout"
      return
    fi
  done
  echo "$busy - $clicked" | bc -l | xargs printf '%.1f'
}

# The share of a core the process used over the next $1 seconds, in %.
cpu_over() {
  local before
  before=$(ticks)
  sleep "$1"
  echo "$(($(ticks) - before)) / $1" | bc -l | xargs printf '%.1f'
}

record() { printf '%-40s %8s s\n' "$1" "$2" | tee -a "$table"; }

# The results bar's End button as a picture: greyed unless a run goes on.
end_button() { import -window root -crop 76x18+855+105 +repage "$1"; }
check_stopped() {
  local n
  end_button "$out/net-big-end-now.png"
  n=$(compare -metric AE "$out/net-big-end-idle.png" "$out/net-big-end-now.png" null: 2>&1 || true)
  if [ "$n" != 0 ]; then
    record "  $1: STILL RUNNING ($n pixels differ)" "-"
  fi
}

# Waits until the End button looks $1 (enabled: unlike before any run; greyed: as then);
# prints the seconds from the click made at $2 to the picture that showed it (each picture
# takes some tens of ms: an upper bound).
until_end() {
  local n
  while :; do
    end_button "$out/net-big-end-poll.png"
    n=$(compare -metric AE "$out/net-big-end-idle.png" "$out/net-big-end-poll.png" null: 2>&1 || true)
    if { [ "$1" = enabled ] && [ "$n" != 0 ]; } || { [ "$1" = greyed ] && [ "$n" = 0 ]; }; then
      break
    fi
    if (($(echo "$(now) - $2 > 60" | bc))); then
      echo "timeout"
      return
    fi
  done
  echo "$(now) - $2" | bc -l | xargs printf '%.2f'
}

# A file dialog: the folder typed with its slash, then the name.
in_file_dialog() {
  xdotool key ctrl+a; xdotool type --delay 40 "$out"; xdotool key Return; sleep 1
  xdotool key ctrl+a; xdotool type --delay 40 net-big.kvtm
}

# Settings of its own: a window place stored by another run would move every click.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'xvfb_cleanup; rm -rf "$XDG_CONFIG_HOME"' EXIT
xvfb_start
program_start 4
xdotool key 5; sleep 3
end_button "$out/net-big-end-idle.png"
shot 01-default

# Neuron > Matrix, 100 x 100.
click 312 8; sleep 0.7; click 333 73; sleep 1
click 730 329; sleep 1 # "This will clear the existing circuit. Continue?" Yes
typein 597 197 100; typein 597 225 100
shot 02-matrix-dialog
t=$(now); click 825 441
record "Neuron > Matrix 100 x 100" "$(until_idle "$t")"
shot 03-matrix

# Connections > Matrix > Define connections, 1-10000 to 1-10000 at 1 %.
click 437 8; sleep 0.7; xdotool mousemove 450 185; sleep 0.7; xdotool mousemove 680 186; sleep 0.5
click 680 185; sleep 1.5
typein 748 129 1-10000; typein 748 157 1-10000; typein 728 211 1
shot 04-define-dialog
t=$(now); click 750 509
sleep 1; shot 05-define-progress
record "Define connections 1-10000 at 1 %" "$(until_idle "$t")"
shot 06-defined

# A stimulus on 1-100: the list's "0 (new)", its targets typed.
click 50 142; sleep 0.5
typein 178 379 1-100; xdotool key Tab; sleep 1
shot 07-stimulus

sweep() {
  local name=$1 t
  t=$(now); click 811 114
  sleep 2; shot "$name-running"
  record "$name" "$(until_idle "$t")"
  shot "$name-ended"
  check_stopped "$name"
}

for i in $(seq "$runs"); do sweep "08-whole-sweep-$i"; done

# A sweep paused 2 s after its Start, continued 2 s later and left to its end.
t=$(now); click 811 114; sleep 2
t=$(now); click 811 114
record "Pause, 2 s into a sweep" "$(until_idle "$t" 20)"
shot 09-paused
record "  CPU while paused (% of a core)" "$(cpu_over 10)"
sleep 1; t=$(now); click 811 114
record "Continue to the sweep's end" "$(until_idle "$t")"
check_stopped "Pause and Continue"

# A sweep ended by End 2 s after its Start: the running state shown (End enabled) and
# the stopped one (End greyed), timed from the clicks.
t=$(now); click 811 114
record "  Start, to End shown enabled" "$(until_end enabled "$t")"
sleep 2
shot 10-before-end
t=$(now); click 893 114
record "  End, to End shown greyed" "$(until_end greyed "$t")"
record "End, 2 s into a sweep" "$(until_idle "$t")"
shot 10-ended-by-end
check_stopped "End"

# File > Save (Ctrl+S): the file dialog, the name, Enter timed.
xdotool key ctrl+s; sleep 2; in_file_dialog; shot 11-save-dialog-filled
t=$(now); xdotool key Return
record "Save" "$(until_idle "$t")"
shot 11-saved
ls -l "$saved" | tee -a "$table"

# File > Open of the saved file, from the toolbar's Open button.
click 49 34; sleep 2; shot 12-open-dialog; in_file_dialog; shot 12-open-dialog-filled
before=$(read_mb)
t=$(now); xdotool key Return
sleep 1; shot 12-opening
record "Open the saved file" "$(until_idle "$t")"
echo "  read $(($(read_mb) - before)) MB" | tee -a "$table"
shot 13-opened

for i in $(seq 2); do sweep "14-whole-sweep-after-open-$i"; done
program_stop
rm -f "$saved"
echo "times in $table, pictures in $out/net-big-*.png"
