#!/usr/bin/env bash
# The 10,000-neuron network tried as a student would, under Xvfb at 1366 x 768 with the
# real mouse and keys, each step timed from its click to the program idle, with the
# program's resident memory after it:
#   Neuron > Matrix 100 x 100; Connections > Matrix > Define connections 1-10000 to 1-10000
#   at 1 % (about a million connexions); a stimulus on 1-100; TRIES runs whose Start, End
#   and Pause are timed to what the window shows; RUNS whole sweeps (Start, the sweep to
#   its end); a sweep paused and continued; a sweep ended by End 2 s after Start; Save;
#   Open the saved file; two whole sweeps again; a neuron dragged; Connections > Matrix >
#   Delete all and the same define, twice.
# After each sweep the End button must be greyed as it is before any run: a run left
# "running" is reported as STILL RUNNING. Pictures and the table in OUT_DIR (default
# shots/).
#   network-big-scenario.sh [OUT_DIR]   (the program from AXONETTA_BUILD, default build;
#                                        RUNS whole sweeps before End, default 3; TRIES
#                                        timed starts and ends, default 5; AXONETTA_DISPLAY
#                                        the X display's number, default one picked)
# Idle: the process used at most 3 % of a core over the last second; the time of a step is
# from its click to the last tick of processor time before that second. What the window
# shows is timed by scripts/x-watch.c: the press, then a look at the button about every
# millisecond until it changes.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb-lib.sh
pictures_in "${1:-shots}" net-big
runs=${RUNS:-3}
tries=${TRIES:-5}
watch="$out/x-watch"
cc -O2 -o "$watch" scripts/x-watch.c -lX11 -l:libXtst.so.6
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

# The program's resident memory, in MB.
rss_mb() { awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$program_pid/status"; }
record() { printf '%-40s %8s s %7s MB\n' "$1" "$2" "$(rss_mb)" | tee -a "$table"; }
# Min / median / max of the numbers on standard input.
spread() { sort -n | awk '{v[NR] = $1} END {printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR]}'; }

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

# The Start and End buttons' rectangles on the results bar.
start_rect="773 105 76 18"
end_rect="855 105 76 18"
"$watch" snap $end_rect "$out/net-big-end-idle.raw"
# Start to End shown enabled; 2 s later End to End shown greyed; then Start, 2 s later
# Pause to the button showing Continue, and End. Each try begins with the program idle.
: >"$out/net-big-start.txt"; : >"$out/net-big-end.txt"; : >"$out/net-big-pause.txt"
for i in $(seq "$tries"); do
  "$watch" click 811 114 $end_rect "$out/net-big-end-idle.raw" differs | tee -a "$out/net-big-start.txt"
  sleep 2
  "$watch" click 893 114 $end_rect "$out/net-big-end-idle.raw" same | tee -a "$out/net-big-end.txt"
  until_idle "$(now)" >/dev/null
  xdotool mousemove 811 114 click 1; sleep 2
  "$watch" snap $start_rect "$out/net-big-pause-shown.raw"
  "$watch" click 811 114 $start_rect "$out/net-big-pause-shown.raw" differs | tee -a "$out/net-big-pause.txt"
  [ "$i" = 1 ] && shot 07-paused
  xdotool mousemove 893 114 click 1
  until_idle "$(now)" >/dev/null
done
record "  Start, to End shown enabled ($tries tries)" "$(spread <"$out/net-big-start.txt")"
record "  End 2 s in, to End shown greyed" "$(spread <"$out/net-big-end.txt")"
record "  Pause 2 s in, to Continue shown" "$(spread <"$out/net-big-pause.txt")"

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
record "  Start, to End shown enabled" "$("$watch" click 811 114 $end_rect "$out/net-big-end-idle.raw" differs)"
sleep 2
shot 10-before-end
t=$(now)
record "  End, to End shown greyed" "$("$watch" click 893 114 $end_rect "$out/net-big-end-idle.raw" same)"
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

# Neuron 1 (top left) dragged to the middle of the layout, timed to the program idle
# after the drop.
t=$(now)
drag 318 93 500 300
record "Drag a neuron and drop it" "$(until_idle "$t")"
shot 15-dragged

# Connections > Matrix > Delete all (it asks nothing), then the same define, twice.
define() {
  click 437 8; sleep 0.7; xdotool mousemove 450 185; sleep 0.7; xdotool mousemove 680 186; sleep 0.5
  click 680 185; sleep 1.5
  typein 748 129 1-10000; typein 748 157 1-10000; typein 728 211 1
  t=$(now); click 750 509
  record "$1" "$(until_idle "$t")"
}
for i in 1 2; do
  click 437 8; sleep 0.7; xdotool mousemove 450 185; sleep 0.7; xdotool mousemove 680 186; sleep 0.5
  xdotool mousemove 665 251; sleep 0.3
  t=$(now); click 665 251
  record "Delete all, cycle $i" "$(until_idle "$t")"
  shot "16-deleted-$i"
  define "Define again, cycle $i"
  shot "17-defined-again-$i"
done
program_stop
rm -f "$saved"
echo "times in $table, pictures in $out/net-big-*.png"
