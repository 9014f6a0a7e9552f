#!/bin/bash
# Figures, not a test: seconds from `make run` to the program's window shown
# with its home screen drawn, on a built tree, against starting the executable
# directly; interleaved pairs, medians, ranges and their ratio. Runs on its own
# display, with its own data folder and account service port, so a program
# already open is not touched.
#   scripts/bench-run.sh [RUNS]
set -u
RUNS=${1:-7}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d)
# The database server's own user must reach the service's cluster in here.
chmod 711 "$WORK"
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

exec 5>"$WORK/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$WORK/display")
openbox --sm-disable >/dev/null 2>&1 &
PIDS+=($!)
sleep 1
export XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY
RULMON_SERVICE_PORT=$(node -e "const s = require('net').createServer().listen(0, '127.0.0.1', () => { console.log(s.address().port); s.close(); })")
export RULMON_SERVICE_PORT

# Rows of the screen's column x = 300 in the first home tile's emerald colour.
tile_rows() {
  import -window root -crop 1x1024+300+0 +repage -depth 8 rgb:- 2>/dev/null | od -An -v -tu1 -w3 \
    | awk '$1 < 60 && $2 > 80 && $2 < 150 && $3 < 110 && $2 > $1 + 50 && $2 > $3 + 15 { n++ } END { print n + 0 }'
}

# seconds COMMAND...: from start until the home screen is drawn (100 rows of
# the column in the tile's colour); then closes the window and waits for the
# command to end.
seconds() {
  local start end="" id
  start=$(date +%s.%N)
  setsid "$@" >>"$WORK/out" 2>&1 &
  local pid=$!
  for _ in $(seq 1000); do
    if [ "$(tile_rows)" -ge 100 ]; then end=$(date +%s.%N); break; fi
  done
  id=$(xdotool search --onlyvisible --name '^Rulmon$' 2>/dev/null | head -n1)
  [ -n "$id" ] && xdotool windowclose "$id" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -- -"$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -n "$end" ] || { echo "the home screen never showed: $*" >&2; tail -n 5 "$WORK/out" >&2; exit 1; }
  echo "$end - $start" | bc
}

cd "$ROOT"
make --no-print-directory build >/dev/null || exit 1
run=() direct=()
for i in $(seq "$RUNS"); do
  run+=("$(seconds make --no-print-directory run)")
  direct+=("$(seconds "$ROOT/build/host/rulmon")")
done
node -e '
const [run, direct] = process.argv.slice(1).map((s) => s.split(" ").map(Number).sort((a, b) => a - b));
const median = (v) => (v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2);
const line = (name, v) => console.log(`${name.padEnd(26)} median ${median(v).toFixed(2)} s  range ${v[0].toFixed(2)}–${v.at(-1).toFixed(2)} s`);
console.log(`make run against the program started directly, start to home screen drawn (${run.length} interleaved pairs):`);
line("make run", run);
line("build/host/rulmon", direct);
console.log(`ratio of medians ${(median(run) / median(direct)).toFixed(2)}`);
' "${run[*]}" "${direct[*]}"
