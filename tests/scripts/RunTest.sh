#!/usr/bin/env bash
# The README's run command as a new user meets it: scripts/run on this build, on a private X
# display, clicked through welcome, preparation and notes by the buttons' places on the window.
# Passes when the simulated device was asked for its model ("sys atsh" in its journal), the
# device page names the model, the README's Internet set-up ends on a result page with no line the
# device refused and no advice for a part the model lacks, Exit ends the run and the run's
# namespaces are gone.
#
#     RunTest.sh SOURCE_DIR BUILD_DIR [EXTRA_DEVICE]
#
# With EXTRA_DEVICE (DEVSIM_EXTRA of scripts/run, e.g. "VRX718S EE@192.168.1.10") both devices
# must be asked for their model and the search must end on the device list instead.
#
# Exit 77 (skipped) without root, Xvfb or xdotool. Every wait is bounded; on any failure the
# run, the display and the run's namespaces are ended.
set -uo pipefail
top=$1
build=$2
extra_device=${3:-}

skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "needs root: scripts/run makes network namespaces (run the tests as root, as CI does)"
for tool in Xvfb xdotool ip; do
  command -v "$tool" >/dev/null 2>&1 || skip "needs $tool (scripts/install-deps installs it)"
done

work=$(mktemp -d /tmp/rlx-run-test-XXXXXX)
program=$build/run-program
journal=$build/run/devsim.journal
extra_journal=$build/run/devsim-extra.journal
xvfb_pid=
run_pid=
namespaces=()

finish() {
  set +e
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
    kill -TERM "$run_pid" 2>/dev/null # the lab program ends what runs in its namespaces
    for _ in $(seq 50); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.2; done
    kill -KILL "$run_pid" 2>/dev/null
  fi
  for ns in "${namespaces[@]}"; do
    if ip netns list | grep -qw "$ns"; then
      for p in $(ip netns pids "$ns" 2>/dev/null); do kill -KILL "$p" 2>/dev/null; done
      ip netns delete "$ns"
    fi
  done
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAIL: $*"
  echo "--- scripts/run wrote:"
  cat "$work/run.log" 2>/dev/null
  echo "--- the wizard's log:"
  tail -n 30 "$program/LOG.TXT" 2>/dev/null
  echo "--- the device's journal:"
  tail -n 30 "$journal" 2>/dev/null
  exit 1
}

# Waits until the command succeeds, at most $1 seconds.
wait_for() {
  local seconds=$1
  shift
  local until=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$until" ] || return 1
    kill -0 "$run_pid" 2>/dev/null || return 1
    sleep 0.2
  done
}

# A display of its own: Xvfb picks a free number and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  grep -q '^[0-9]' "$work/display" 2>/dev/null && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q '^[0-9]' "$work/display" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n 1 "$work/display")

snapshot_program() { find "$build/program" -printf '%P\n' | sort; }
before=$(snapshot_program)

rm -f "$journal" "$extra_journal" # a journal of an earlier run answers nothing here

# The run command itself, on the build as it is (this test runs beside the build's other tests),
# with the component servers' own waits and the simulated devices' delays at the walks' scale.
# Its wizard takes its single-instance lock in a runtime folder of its own, and its DHCP state
# goes to a folder of its own too, so a wizard running elsewhere on the machine is no obstacle.
# It draws on this display whatever Qt platform the caller's environment names (the offscreen
# one of the GUI tests, a Wayland session's): elsewhere its window would never reach the display.
mkdir -p "$work/registry"
mkdir -m 0700 "$work/runtime"
SKIP_BUILD=1 BUILD_DIR=$build ROUTELYNX_REGISTRY=$work/registry DEVSIM_EXTRA=$extra_device TIME_SCALE=0.01 \
  XDG_RUNTIME_DIR=$work/runtime ROUTELYNX_NETCFG_STATE=$work/netcfg QT_QPA_PLATFORM=xcb \
  "$top/scripts/run" >"$work/run.log" 2>&1 &
run_pid=$!

# Its namespaces, named once the program folder and the journal are fresh.
rig_line() { grep -m1 '^netlab_run: PC namespace' "$work/run.log"; }
wait_for 60 rig_line >/dev/null || fail "scripts/run made no namespaces"
read -r pc_ns dev_ns < <(rig_line | sed -E 's/^netlab_run: PC namespace ([^,]+), device namespace (.+)$/\1 \2/')
namespaces=("$pc_ns" "$dev_ns")
echo "run test: display $DISPLAY, namespaces $pc_ns and $dev_ns"

# The wizard's main window: the largest visible window on the display. One xdotool run lists
# the windows with their sizes, read here without further processes: on a crowded machine each
# process a look starts costs more than the look itself.
main_window() {
  local best= best_area=0 key value w= width=0
  while IFS='=' read -r key value; do
    case $key in
      WINDOW) w=$value ;;
      WIDTH) width=$value ;;
      HEIGHT)
        if [ $((width * value)) -gt "$best_area" ]; then
          best=$w best_area=$((width * value))
        fi
        ;;
    esac
  done < <(xdotool search --onlyvisible --name . getwindowgeometry --shell %@ 2>/dev/null)
  [ "$best_area" -ge $((400 * 300)) ] || return 1
  echo "$best"
}
# The wizard's log names each step it enters on a line of its own (CR LF line ends).
has_step() { grep -qE "Step:  $1"$'\r?$' "$program/LOG.TXT" 2>/dev/null; }

wait_for 60 has_step Start || fail "the wizard did not start"
window=$(wait_for 30 main_window) || fail "no wizard window on the display"
eval "$(xdotool getwindowgeometry --shell "$window")"
# The navigation buttons sit in the bar along the window's bottom edge, after the side panel:
# Back and Next keep their places on every page (Back first, Next 100 px to its right, also on a
# page without Back); Exit at the right end.
button_y=$((HEIGHT - 27))
next_x=305
exit_x=$((WIDTH - 52))
click() { xdotool mousemove --window "$window" "$1" "$button_y" click 1; }

# Next on each page, as a user who waits for the next page; a click the page was not ready for
# yet is repeated after a while.
# The welcome page has no Back: its Next stands where it stands on every other page.
for page in Preparation:$next_x Notes:$next_x DeviceSearch:$next_x; do
  next_step=${page%%:*}
  for attempt in 1 2 3; do
    sleep 0.5
    click "${page##*:}"
    wait_for 10 has_step "$next_step" && break
    [ "$attempt" -lt 3 ] || fail "Next did not lead to the step $next_step"
  done
done

asked_model() { grep -q '"sys atsh\\r"' "$journal" 2>/dev/null; }
search_over() { asked_model || has_step DeviceNotFound; }
wait_for 180 search_over
asked_model || fail "the device was never asked for its model"
if [ -n "$extra_device" ]; then
  wait_for 60 has_step DeviceList || fail "the search did not end on the device list"
  grep -q '"sys atsh\\r"' "$extra_journal" 2>/dev/null || fail "the second device was never asked for its model: $(cat "$extra_journal" 2>/dev/null)"
else
  wait_for 60 has_step DeviceFound || fail "the search did not end on the device page"
  page_names_model() {
    grep -q 'Устройство найдено' "$program/html/tmp.htm" 2>/dev/null &&
      grep -q 'R-5300' "$program/html/tmp.htm" 2>/dev/null
  }
  wait_for 30 page_names_model || fail "the device page does not name the model R-5300: $(cat "$program/html/tmp.htm" 2>/dev/null)"

  # The README's walk on: the main menu's Internet line, Россия / Москва / Example ISP / Базовый
  # (each list's first entry), the ports as they are, the login alice / Pa55-word, the result.
  click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
  next_to() {
    for attempt in 1 2 3; do
      sleep 0.5
      click "$next_x"
      wait_for "$2" has_step "$1" && return 0
    done
    fail "Next did not lead to the step $1"
  }
  next_to Main_Menu 10
  sleep 0.5
  click_at 250 205 # the line "Подключение к Интернету"
  wait_for 30 has_step Provider || fail "the Internet line did not lead to the provider page"
  for list_y in 205 262 320 375; do # country, town, provider, tariff
    sleep 0.7
    click_at 380 "$list_y"
    sleep 0.7
    xdotool key Home Return
  done
  next_to PVC 30
  next_to LoginPassword 30
  sleep 0.5
  click_at 290 255
  xdotool type --delay 50 alice
  click_at 225 305
  xdotool type --delay 50 Pa55-word
  next_to InternetConnectionSuccess 300
  # The page says what happened and nothing the user must pass on: no line the device refused, no
  # word of a part the model lacks (the R-5300 has no Wi-Fi).
  page_says_done() { grep -q 'Интернет работает' "$program/html/tmp.htm" 2>/dev/null; }
  wait_for 30 page_says_done || fail "the result page does not say the Internet works: $(cat "$program/html/tmp.htm" 2>/dev/null)"
  for absent in 'Устройство не приняло' 'Invalid command' 'Wi-Fi'; do
    if grep -q "$absent" "$program/html/tmp.htm"; then
      fail "the result page says \"$absent\": $(cat "$program/html/tmp.htm")"
    fi
  done
fi

sleep 0.5
click "$exit_x"
ended=
for _ in $(seq 300); do
  if ! kill -0 "$run_pid" 2>/dev/null; then ended=1; break; fi
  sleep 0.2
done
[ -n "$ended" ] || fail "Exit did not end scripts/run within a minute"
wait "$run_pid"
status=$?
run_pid=
[ "$status" -eq 0 ] || fail "scripts/run ended with status $status"

for ns in "${namespaces[@]}"; do
  if ip netns list | grep -qw "$ns"; then fail "the namespace $ns is still there"; fi
done
[ "$(snapshot_program)" = "$before" ] || fail "the run changed the build's program folder"
echo "run test: the device was found and identified, Exit ended the run, its namespaces are gone"
