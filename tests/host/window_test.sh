#!/bin/bash
# Real-window tests of the host: each case starts its own Xvfb display with
# openbox, runs a host executable and checks its window, output and exit code.
#   window_test.sh CASE
# Environment: APP_ID (application identifier), RULMON (the shipped executable),
# RULMON_TEST (its test build), RULMON_FIXTURE (test build with the fixture
# page), CLOSE_WINDOW (helper asking the window manager to close a window),
# WINDOW_FRAMES (helper taking what a window shows, take after take),
# ARTIFACTS (folder for screenshots and logs).
set -u
CASE=$1
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
ARTIFACTS=${ARTIFACTS:-$WORK}
mkdir -p "$ARTIFACTS"
export XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache XDG_CONFIG_HOME=$WORK/config
export NO_AT_BRIDGE=1 LIBGL_ALWAYS_SOFTWARE=1
unset WAYLAND_DISPLAY
PIDS=()

cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($CASE): $*" >&2
  for f in "$WORK"/*.err; do [ -f "$f" ] && { echo "--- $f" >&2; tail -n 30 "$f" >&2; }; done
  exit 1
}

free_port() {
  node -e "const s = require('net').createServer().listen(0, '127.0.0.1', () => { console.log(s.address().port); s.close(); })"
}

# WebKitWebDriver on a free loopback port; sets port and driver (its process id).
start_webdriver() {
  port=$(free_port)
  WebKitWebDriver --port="$port" >"$WORK/driver.err" 2>&1 &
  driver=$!
  PIDS+=($driver)
  for _ in $(seq 100); do node -e "fetch('http://127.0.0.1:$port/status').then(() => process.exit(0), () => process.exit(1))" && break; sleep 0.1; done
}

start_display() {
  exec 5>"$WORK/display"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  [ -s "$WORK/display" ] || fail "Xvfb did not start"
  export DISPLAY=:$(head -n1 "$WORK/display")
  # Under load openbox may fail to open a display that has only just come up;
  # start it again until it runs and manages the screen.
  for _ in $(seq 5); do
    openbox --sm-disable >>"$WORK/openbox.log" 2>&1 &
    local wm=$!
    PIDS+=($wm)
    for _ in $(seq 50); do
      kill -0 "$wm" 2>/dev/null || break
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; then
        sleep 0.2
        kill -0 "$wm" 2>/dev/null && return
        break
      fi
      sleep 0.1
    done
    kill "$wm" 2>/dev/null
    sleep 0.2
  done
  fail "openbox did not start: $(tail -n 3 "$WORK/openbox.log")"
}

# start_host NAME EXE: runs EXE in the background, output in $WORK/NAME.{out,err}.
start_host() {
  "$2" >"$WORK/$1.out" 2>"$WORK/$1.err" &
  HOST_PID=$!
}

# wait_for FILE TEXT [SECONDS]
wait_for() {
  for _ in $(seq $((${3:-60} * 10))); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    kill -0 "$HOST_PID" 2>/dev/null || break
    sleep 0.1
  done
  grep -qF -- "$2" "$1" 2>/dev/null || fail "no \"$2\" in $1"
}

host_window() {
  for _ in $(seq 300); do
    local id
    id=$(xdotool search --onlyvisible --name '^Rulmon$' 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_fullscreen WINDOW SECONDS: succeeds once the window manager shows WINDOW full screen.
wait_fullscreen() {
  for _ in $(seq $(($2 * 10))); do
    xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && return 0
    sleep 0.1
  done
  return 1
}

# Closes the window the way a user does, through the window manager; asks
# again should the first request be lost.
close_window() {
  [ -n "$1" ] || return 1
  for _ in $(seq 10); do
    "$CLOSE_WINDOW" "$1"
    for _ in $(seq 20); do
      xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
      sleep 0.1
    done
  done
  fail "the window did not close"
}

# wait_exit SECONDS: the host's exit code, or fails when it keeps running.
wait_exit() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$HOST_PID" 2>/dev/null || { wait "$HOST_PID"; EXIT=$?; return 0; }
    sleep 0.1
  done
  fail "the host did not exit within $1 s"
}

fixture_report() { grep -o 'fixture: {.*' "$1" | head -n1 | sed 's/^fixture: //'; }

# json_check JSON EXPRESSION: EXPRESSION over `r` must be true.
json_check() {
  node -e "const r = JSON.parse(process.argv[1]); if (!($2)) { console.error(JSON.stringify(r)); process.exit(1); }" "$1" \
    || fail "report does not satisfy: $2"
}

screenshot_colour_share() {  # FILE HEXCOLOUR: per cent of pixels of that colour
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*100)]' info:
}

# screenshot_drawn FILE SECONDS [HEXCOLOUR]: takes the screen into FILE until
# two takes in a row are alike (nothing is being drawn) and show more than
# one colour, and HEXCOLOUR when given (one only the page itself draws).
screenshot_drawn() {
  local previous='' now
  for _ in $(seq $(($2 * 10))); do
    if import -window root "$1" 2>/dev/null; then
      now=$(convert "$1" -format '%# %k' info:)
      if [ "$now" = "$previous" ] && [ "${now#* }" -gt 1 ] \
        && { [ -z "${3:-}" ] || [ "$(screenshot_colour_share "$1" "$3")" -gt 0 ]; }; then
        return 0
      fi
      previous=$now
    fi
    sleep 0.1
  done
  return 1
}

case $CASE in
opens_page)
  start_display
  start_host fixture "$RULMON_FIXTURE"
  wait_for "$WORK/fixture.err" 'fixture: {'
  report=$(fixture_report "$WORK/fixture.err")
  json_check "$report" 'r.origin === "host://localhost" && r.secure === true && r.bridge === true'
  json_check "$report" 'r.probes.every(p => p.status === 200 && p.origin === "host://localhost")'
  json_check "$report" 'JSON.stringify(r.probes.map(p => p.type)) === JSON.stringify(["application/json", "image/webp", "image/svg+xml", "text/html", "text/css"])'
  grep -qxF 'Asset `variant` not found; fallback to variant.html' "$WORK/fixture.err" || fail "no fallback line"
  # Drawn once its heading's colour is on the screen and the screen holds still.
  screenshot_drawn "$ARTIFACTS/opens_page.png" 20 '#f4c20d' || fail "the page was not drawn"
  colours=$(convert "$ARTIFACTS/opens_page.png" -format '%k' info:)
  [ "$colours" -gt 2 ] || fail "the screenshot is blank ($colours colours)"
  green=$(screenshot_colour_share "$ARTIFACTS/opens_page.png" '#1e7a3c')
  [ "$green" -ge 30 ] || fail "the page's background covers only $green % of the screen"
  ;;
persists_storage)
  start_display
  for run in 1 2; do
    start_host "run$run" "$RULMON_FIXTURE"
    wait_for "$WORK/run$run.err" 'fixture: {'
    json_check "$(fixture_report "$WORK/run$run.err")" "r.runs === $run"
    close_window "$(host_window)" || fail "no window"
    wait_exit 30
    [ "$EXIT" = 0 ] || fail "run $run exited with $EXIT"
  done
  [ -d "$XDG_DATA_HOME/$APP_ID" ] || fail "no web view data folder under the application identifier"
  ;;
private_data_folder)
  # The web view's data folder holds the page's storage, a signed-in session's
  # tokens with it: it is its user's alone once the program has started, both
  # when the start makes it and when an older start left it open to others,
  # and the page's storage still works. The folder above it keeps its mode.
  umask 022
  start_display
  folder=$XDG_DATA_HOME/$APP_ID
  mkdir -p "$XDG_DATA_HOME"
  chmod 755 "$XDG_DATA_HOME"
  run=0
  for before in absent 755; do
    run=$((run + 1))
    [ "$before" = absent ] || chmod "$before" "$folder"
    start_host "run$run" "$RULMON_FIXTURE"
    wait_for "$WORK/run$run.err" 'fixture: {'
    json_check "$(fixture_report "$WORK/run$run.err")" "r.runs === $run"
    mode=$(stat -c %a "$folder")
    [ "$mode" = 700 ] || fail "the data folder ($before before the start) is $mode after it"
    close_window "$(host_window)" || fail "no window"
    wait_exit 30
  done
  [ "$(stat -c %a "$XDG_DATA_HOME")" = 755 ] || fail "the mode of $XDG_DATA_HOME was changed"
  ;;
fullscreen)
  start_display
  RULMON_TEST_START_PATH=/fullscreen start_host fixture "$RULMON_FIXTURE"
  wait_for "$WORK/fixture.err" 'fixture: {'
  json_check "$(fixture_report "$WORK/fixture.err")" 'r.fullscreen === true'
  id=$(host_window) || fail "no window"
  wait_fullscreen "$id" 5 || fail "the window is not full screen"
  ;;
window_state)
  start_display
  RULMON_TEST_START_PATH=/window start_host fixture "$RULMON_FIXTURE"
  wait_for "$WORK/fixture.err" 'fixture: {'
  report=$(fixture_report "$WORK/fixture.err")
  json_check "$report" 'r.title === "Rulmon" && r.scaleFactor === 1 && r.isMaximized && r.isDecorated && r.isVisible'
  json_check "$report" 'r.isResizable && r.isClosable && (r.theme === "light" || r.theme === "dark")'
  json_check "$report" 'r.currentMonitor.size.width === 1280 && r.currentMonitor.size.height === 1024'
  json_check "$report" 'r.availableMonitors.length === 1 && r.innerSize.width === 1280'
  json_check "$report" 'r.outerSize.height >= r.innerSize.height && r.innerSize.height > 900'
  ;;
steal_key)
  # Page scripts that trap the message, the prototypes and the functions the
  # bridge uses catch nothing that works as the invoke key.
  start_display
  RULMON_TEST_START_PATH=/steal start_host fixture "$RULMON_FIXTURE"
  wait_for "$WORK/fixture.err" 'fixture: {'
  json_check "$(fixture_report "$WORK/fixture.err")" 'r.name === "Rulmon" && r.stolen === 0'
  ;;
exit_code)
  start_display
  RULMON_TEST_START_PATH=/exit start_host fixture "$RULMON_FIXTURE"
  wait_for "$WORK/fixture.err" 'page loaded: '
  wait_exit 30
  [ "$EXIT" = 3 ] || fail "the page asked for exit code 3, the process gave $EXIT"
  ;;
close_gives_zero)
  start_display
  start_host fixture "$RULMON_FIXTURE"
  wait_for "$WORK/fixture.err" 'fixture: {'
  close_window "$(host_window)" || fail "no window"
  wait_exit 30
  [ "$EXIT" = 0 ] || fail "closing the window gave exit code $EXIT"
  ;;
start_failure)
  # Without a display it can open, the program exits with 101 and one line
  # that names the display it was given, or asks for one when it has none.
  unset DISPLAY
  number=97  # a display no X server of this machine holds
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
  absent_wayland=rulmon-absent-$number
  while IFS='|' read -r environment expected; do
    env $environment "$RULMON" >"$WORK/nodisplay.out" 2>"$WORK/nodisplay.err" &
    HOST_PID=$!
    wait_exit 30
    [ "$EXIT" = 101 ] || fail "a start failure ($environment) gave exit code $EXIT"
    [ "$(cat "$WORK/nodisplay.err")" = "running the application failed: $expected" ] \
      || fail "($environment) expected only \"running the application failed: $expected\" on standard error"
  done <<CASES
|cannot open a display for the window (is DISPLAY or WAYLAND_DISPLAY set?)
DISPLAY=:$number|cannot open the display :$number for the window
WAYLAND_DISPLAY=$absent_wayland|cannot open the display $absent_wayland for the window
DISPLAY=:$number WAYLAND_DISPLAY=$absent_wayland|cannot open the display WAYLAND_DISPLAY=$absent_wayland or DISPLAY=:$number for the window
CASES
  ;;
real_page)
  start_display
  # The test build of the same host and page reports the page loaded.
  start_host real_test "$RULMON_TEST"
  wait_for "$WORK/real_test.err" 'page loaded: host://localhost/'
  grep -q 'running the application failed' "$WORK/real_test.err" && fail "fatal message"
  close_window "$(host_window)" || fail "no window"
  wait_exit 30
  start_host real "$RULMON"
  id=$(host_window) || fail "the shipped executable opened no window"
  # It reports nothing: its page has started once it has made the window
  # full screen, and is drawn once the screen holds still.
  wait_fullscreen "$id" 20 || fail "the page's start-up did not make the window full screen"
  screenshot_drawn "$ARTIFACTS/real_page.png" 20 || fail "the page was not drawn"
  [ -d "$XDG_DATA_HOME/$APP_ID" ] || fail "no web view data folder under the application identifier"
  close_window "$id"
  wait_exit 30
  [ "$EXIT" = 0 ] || fail "closing the window gave exit code $EXIT"
  ;;
real_page_exit)
  # The real page inside the real host: it asks for full screen at start, and
  # its exit confirmation (Escape, then the confirm button) ends the process
  # with code 0 through the bridge.
  start_display
  start_host real_test "$RULMON_TEST"
  wait_for "$WORK/real_test.err" 'page loaded: host://localhost/'
  id=$(host_window) || fail "no window"
  wait_fullscreen "$id" 10 || fail "the page did not make the window full screen"
  for _ in $(seq 5); do
    xdotool windowfocus --sync "$id" 2>/dev/null
    # The dialog opens with the focus on its cancel button; Tab reaches confirm.
    xdotool key Escape
    sleep 0.5
    xdotool key Tab Return
    for _ in $(seq 30); do kill -0 "$HOST_PID" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$HOST_PID" 2>/dev/null || break
  done
  wait_exit 10
  [ "$EXIT" = 0 ] || fail "confirming the exit gave exit code $EXIT"
  ;;
first_frame)
  # What the window shows from the moment it appears until the page's start-up
  # has run (it makes the window full screen) is in the page's stored theme,
  # on "/" and on another path: a first start (dark), dark stored, then light stored.
  start_display
  frames_of() {  # NAME PATH THEME: takes of the window's frames while the test build starts on PATH
    "$WINDOW_FRAMES" Rulmon "$WORK/$1.first.ppm" "$WORK/$1.last.ppm" >"$WORK/$1.frames" 2>"$WORK/$1.frames.err" &
    local frames=$!
    PIDS+=($frames)
    RULMON_TEST_START_PATH=$2 start_host "$1" "$RULMON_TEST"
    wait_for "$WORK/$1.err" 'page loaded: '
    local id
    id=$(host_window) || fail "$1: no window"
    wait_fullscreen "$id" 20 || fail "$1: the page's start-up did not make the window full screen"
    kill -TERM "$frames"
    wait "$frames" || fail "$1: no frames taken: $(cat "$WORK/$1.frames.err")"
    for take in first last; do
      convert "$WORK/$1.$take.ppm" "$ARTIFACTS/first_frame_$1.$take.png" || fail "$1: no picture of the $take frame"
    done
    close_window "$id"
    wait_exit 30
    echo "$1 ($3 on $2), per take: milliseconds, % light, % dark"
    cat "$WORK/$1.frames"
    [ "$(wc -l <"$WORK/$1.frames")" -ge 2 ] || fail "$1: fewer than two takes"
    # Light or dark pixels beyond the page's own text and pictures: the toolkit's
    # colour or the other theme.
    if [ "$3" = dark ]; then
      awk '$2 > 10 || $3 < 60 { exit 1 }' "$WORK/$1.frames" || fail "$1: a frame that is not dark"
    else
      awk '$3 > 25 || $2 < 60 { exit 1 }' "$WORK/$1.frames" || fail "$1: a frame that is not light"
    fi
  }
  frames_of first_start / dark
  frames_of dark_variant /variant dark
  # The stored theme as the settings screen leaves it, written while the host is closed.
  light=$(node -e "process.stdout.write(Buffer.from('light', 'utf16le').toString('hex'))")
  stores=0
  while IFS= read -r -d '' file; do
    sqlite3 "$file" "UPDATE ItemTable SET value = CAST(X'$light' AS BLOB) WHERE key = 'vektaro_theme'" 2>/dev/null \
      && [ "$(sqlite3 "$file" "SELECT count(*) FROM ItemTable WHERE key = 'vektaro_theme'")" = 1 ] && stores=$((stores + 1))
  done < <(find "$XDG_DATA_HOME/$APP_ID" -type f -ipath '*localstorage*' ! -name '*-wal' ! -name '*-shm' ! -name '*-journal' -print0)
  [ "$stores" = 1 ] || fail "the stored theme was found in $stores local-storage databases"
  frames_of light_home / light
  frames_of light_variant /variant light
  ;;
webdriver)
  start_display
  start_webdriver
  timeout 90 node "$(dirname "$0")/webdriver_test.mjs" "$port" "$RULMON_FIXTURE" >"$WORK/webdriver.err" 2>&1 \
    || fail "the WebDriver session failed: $(tail -n 5 "$WORK/webdriver.err")"
  ;;
navigation)
  # The system's opener for web addresses is a recorder in this test's own
  # data and configuration folders.
  mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
  printf '#!/bin/sh\necho "$1" >>"%s"\n' "$WORK/opened" >"$WORK/opener"
  chmod +x "$WORK/opener"
  printf '[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n' \
    "$WORK/opener" >"$XDG_DATA_HOME/applications/rulmon-test-opener.desktop"
  printf '[Default Applications]\nx-scheme-handler/http=rulmon-test-opener.desktop\nx-scheme-handler/https=rulmon-test-opener.desktop\n' \
    >"$XDG_CONFIG_HOME/mimeapps.list"
  start_display
  start_webdriver
  timeout 90 node "$(dirname "$0")/navigation_test.mjs" "$port" "$RULMON_FIXTURE" "$WORK/opened" "$WORK/driver.err" \
    >"$WORK/navigation.err" 2>&1 \
    || fail "the navigation session failed: $(tail -n 5 "$WORK/navigation.err")"
  ;;
context_menu)
  start_display
  start_webdriver
  timeout 90 node "$(dirname "$0")/context_menu_test.mjs" "$port" "$RULMON_FIXTURE" "$WORK/driver.err" \
    >"$WORK/context_menu.err" 2>&1 || fail "the context menu session failed: $(tail -n 5 "$WORK/context_menu.err")"
  ;;
variant_ticket)
  # The real page in the real host: a ticket started from the variants screen
  # and finished there, driven through WebKitWebDriver.
  start_display
  export RULMON_TEST_START_PATH=/variant
  start_webdriver
  timeout 100 node "$(dirname "$0")/ticket_webdriver_test.mjs" "$port" "$RULMON_TEST" "$ARTIFACTS" >"$WORK/ticket.err" 2>&1 \
    || fail "the ticket run failed: $(tail -n 5 "$WORK/ticket.err")"
  ;;
real_screens)
  # The test build with the real page: screens visited in the host's own window.
  start_display
  start_webdriver
  timeout 100 node "$(dirname "$0")/screens_test.mjs" "$port" "$RULMON_TEST" "$ARTIFACTS" >"$WORK/screens.err" 2>&1 \
    || fail "the WebDriver session failed: $(tail -n 5 "$WORK/screens.err")"
  ;;
real_account)
  # The real page against an account service of this test's own, on a free
  # port other than the one `make run` keeps its service on, with its data in
  # this test's folder: sign in with the demo account, answer wrongly, see
  # the questions in the list. The test build serves the page's scripts with
  # this service's address in place of the one it was built with.
  kept_port=$(node -e "console.log(require('$ROOT/service/local/config.json').port)")
  service_port=$kept_port
  while [ "$service_port" = "$kept_port" ]; do service_port=$(free_port); done
  RULMON_TEST_BACKEND_BUILT=$(cd "$ROOT" && node -e "import('./scripts/build-config.mjs').then((m) => console.log(m.readBuildConfig().backendUrl))")
  export RULMON_TEST_BACKEND_BUILT RULMON_TEST_BACKEND_URL=http://127.0.0.1:$service_port
  start_display
  start_webdriver
  (cd "$ROOT" && RULMON_SERVICE_PORT=$service_port timeout 150 node --import tsx service/local/run.ts \
    node tests/host/account_window.mjs "$port" "$RULMON_TEST" "$ARTIFACTS/real_account.png") >"$WORK/account.err" 2>&1 \
    || fail "the signed-in run failed: $(tail -n 5 "$WORK/account.err")"
  # Under root the kept cluster lives in the server user's home, outside this test's folder.
  cluster=$(cd "$ROOT" && node --import tsx -e "import('./service/local/keptCluster.ts').then((m) => \
    console.log(m.clusterDir(require('node:fs').realpathSync(m.serviceDataFolder()))))")
  case "$cluster" in "$WORK"/*) ;; *) rm -rf "$cluster" ;; esac
  grep -qF "Account service: $RULMON_TEST_BACKEND_URL " "$WORK/account.err" || fail "the account service did not start"
  ;;
engine)
  # The engine forms in the real window: ticket run, restart and kill.
  start_display
  start_webdriver
  timeout 240 node "$(dirname "$0")/engine_window_test.mjs" "$port" "$driver" "$RULMON_ENGINE" "$XDG_DATA_HOME" "$ARTIFACTS" >"$WORK/engine.out" 2>&1 \
    || fail "the engine window session failed: $(tail -n 8 "$WORK/engine.out")"
  cat "$WORK/engine.out"
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "PASS ($CASE)"
