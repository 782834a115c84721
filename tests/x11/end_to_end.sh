#!/usr/bin/env bash
# The real program on the X11 display under Xvfb, driven with xdotool: the window,
# its class, icon and position hint, the file chooser answered by typing, clicks
# and the busy pointer before the first page, repainting while the disassembler
# runs and after being covered, the list and calls views, sorting, paging, the
# mouse wheel, Page Down and Home, a key, a window grown beyond its size hints,
# Escape, the window manager's close request (also while the chooser is up, with
# FLTK's own chooser and with the desktop's GTK dialog), TAMBERLISK_SCALE=2, the
# progress line while the disassembler runs, the message window of a failed run
# started without a terminal, the scale lowered to fit a small screen (and a
# TAMBERLISK_SCALE out of range), FILE on the command line and the requester's
# last folder.
#   end_to_end.sh PROGRAM PROBE SAMPLES_DIR
# Exit status 77 (skipped) when a tool it needs is missing.
set -euo pipefail

prog=$(realpath "$1") probe=$(realpath "$2") samples=$(realpath "$3")
skip() { echo "SKIP: $*"; exit 77; }

if [ "${X11_E2E_INSIDE:-}" != 1 ]; then
  for tool in xvfb-run xauth xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
  command -v powerpc-linux-gnu-objdump >/dev/null || skip "no PowerPC objdump (binutils-powerpc-linux-gnu)"
  [ -f "$samples/callgraph" ] || skip "no sample executable $samples/callgraph"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # A home of its own, whose FLTK preferences choose the file dialog of each run
  # (see use_chooser).
  mkdir -p "$work/home/.fltk/fltk.org" "$work/run"
  chmod 700 "$work/run"
  # The disassembler, slowed down when asked, so that the user can act while it runs.
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nif [ -e "$X11_E2E_WORK/slow" ]; then : >"$X11_E2E_WORK/disassembling"; sleep 2; : >"$X11_E2E_WORK/disassembled"; fi\nexec %q "$@"\n' \
    "$(command -v powerpc-linux-gnu-objdump)" >"$work/bin/powerpc-linux-gnu-objdump"
  chmod +x "$work/bin/powerpc-linux-gnu-objdump"
  unset XDG_STATE_HOME  # the requester's folder is kept under the test's own home
  export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" X11_E2E_INSIDE=1 X11_E2E_WORK="$work"
  export PATH="$work/bin:$PATH"
  # No stdin, as in CI; Xvfb started here, on a free display number.
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@" </dev/null || exit $?
  # The scaled window, on a screen of twice the size.
  # -noreset: the resources set on the screen stay when no client is connected.
  X11_E2E_SCALED=1 xvfb-run -a -s "-screen 0 2048x1536x24 -noreset" bash "$0" "$@" </dev/null || exit $?
  # A screen too small for the scale its dpi asks for.
  X11_E2E_SMALL=1 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@" </dev/null
  exit $?
fi

log=$X11_E2E_WORK/console.log
pid=
fail() {
  echo "FAIL: $*"
  echo "--- console:"; cat "$log" 2>/dev/null || true
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit 1
}
probe() { "$probe" "$@"; }
# Waits until the window shows a page whole: a page is painted in strips, and
# while it is rebuilt the window may show it cleared for a moment, so what is
# read just after a change can be neither page.
settle() { probe settled "$win" 0 0 $((800 * scale)) $((600 * scale)) 20 >/dev/null || fail "the window never settled: $1"; }
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
key() { xdotool windowfocus "$win"; xdotool key "$1"; }

# The file dialog of the next runs: FLTK's own chooser, or the desktop's GTK
# dialog, which FLTK uses where GTK is installed.
use_chooser() {
  chooser_kind=$1
  printf '; FLTK preferences file format 1.0\n; vendor: fltk.org\n; application: fltk\n\n[.]\n\n[./options]\nFNFCUsesGTK:%d\n' \
    "$([ "$1" = gtk ] && echo 1 || echo 0)" >"$HOME/.fltk/fltk.org/fltk.prefs"
}

# Starts the program in the samples folder, answers the file chooser with the
# sample's name, and waits for the first list page. With "clicks", clicks where
# the second row will be while the chooser is up and while the disassembler
# runs; with "close", sends the window's close request while the chooser is up
# and returns at once. The program's arguments are those of $prog_args; the
# chooser gets the name $typed (callgraph), and opens in the samples folder
# unless $keep_folder is set (then in the folder the last run chose from).
start_and_choose() {
  local during=${1:-}
  rm -f "$X11_E2E_WORK/disassembling" "$X11_E2E_WORK/disassembled"
  if [ "$during" = clicks ]; then : >"$X11_E2E_WORK/slow"; else rm -f "$X11_E2E_WORK/slow"; fi
  [ -n "${keep_folder:-}" ] || rm -rf "$HOME/.local/state/tamberlisk"
  # shellcheck disable=SC2086
  (cd "$samples" && exec "$prog" ${prog_args:-}) >"$log" 2>&1 &
  pid=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tamberlisk$' | head -1) || true
  [ -n "$win" ] || fail "no window titled Tamberlisk"
  local chooser
  chooser=$(timeout 20 xdotool search --sync --onlyvisible --name '^File to dissasemble$' | head -1) || true
  [ -n "$chooser" ] || fail "no file requester titled 'File to dissasemble'"
  sleep 0.5
  if [ "$chooser_kind" = gtk ]; then
    grep -q libgtk "/proc/$pid/maps" || fail "the file requester is not the GTK dialog"
  fi
  case $during in
    clicks)
      # Beside the chooser, so the click lands on the window.
      local c
      c=$(xwininfo -id "$chooser" | awk '/Absolute upper-left Y/ {print $4}')
      [ "$c" -gt $((84 + 62)) ] || fail "the chooser covers the second row (top edge $c)"
      click 200 62
      # The file requester is up: the pointer over the window is the normal one.
      chooserPointer=$(probe cursor "$win" 200 62) ;;
    close) probe close "$win" ;;
  esac
  xdotool windowfocus "$chooser"
  sleep 0.2
  # With an initial file the requester has it chosen already.
  [ -n "${TAMBERLISK_INITIAL_FILE:-}${prog_args:-}" ] || xdotool type --delay 30 "${typed:-callgraph}"
  xdotool key Return
  if [ "$during" = clicks ]; then
    for _ in $(seq 200); do [ -e "$X11_E2E_WORK/disassembling" ] && break; sleep 0.05; done
    [ -e "$X11_E2E_WORK/disassembling" ] || fail "the disassembler did not start"
    click 200 62
    # While the disassembler runs: the busy pointer, and a window laid over ours
    # and taken away again leaves ours painted.
    busyPointer=$(probe cursor "$win" 200 62)
    probe cover "$win" 300 200 200 100
    probe wait-pixel "$win" 400 250 aaaaaa 0.5 || fail "the window was not repainted while the disassembler ran"
    # The progress line, in the middle of the otherwise blank window (its
    # baseline at 300), says what runs.
    [ "$(probe hash "$win" 0 293 800 10)" != "$(probe hash "$win" 0 393 800 10)" ] ||
      fail "no progress line while the disassembler ran"
    [ ! -e "$X11_E2E_WORK/disassembled" ] || fail "the disassembler ended before the window was checked"
  fi
  [ "$during" = close ] && return 0
  [ "$during" = close_soon ] && return 0
  # The first page: the Offset cell of the first row shows its light edge.
  probe wait-pixel "$win" 0 $((32 * scale)) ffffff 60 || fail "no list page after choosing the sample"
}

# Waits for the program to end by itself.
wait_end() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; pid=; return 0; }
    sleep 0.1
  done
  fail "$1"
}

# Tick pixel of the header check box at x (the boxes are 20 x 20 at y 0).
tick() { probe pixel "$win" $(($1 + 8)) 14; }

use_chooser fltk
scale=1  # window pixels per page pixel

# TAMBERLISK_SCALE=2: a 1600 x 1200 window, centred on the 2048 x 1536 screen,
# every pixel of the page doubled, and clicks at doubled positions.
if [ "${X11_E2E_SCALED:-}" = 1 ]; then
  export TAMBERLISK_SCALE=2
  scale=2
  start_and_choose
  info=$(xwininfo -id "$win")
  grep -q 'Width: 1600$' <<<"$info" || fail "scaled width: $info"
  grep -q 'Height: 1200$' <<<"$info" || fail "scaled height: $info"
  grep -q 'Absolute upper-left X:  224$' <<<"$info" || fail "scaled left edge: $info"
  grep -q 'Absolute upper-left Y:  168$' <<<"$info" || fail "scaled top edge: $info"
  # The Offset box's tick (model 108, 14) covers both doubled pixels.
  [ "$(probe pixel "$win" 216 28)$(probe pixel "$win" 217 29)" = 000000000000 ] || fail "the tick is not doubled"
  # The second row's name cell, at (200, 62) in the model.
  click 400 124
  probe wait-pixel "$win" 0 64 aaaaaa 20 || fail "a click at doubled coordinates did not open the row"
  settle "the scaled calls view"
  [ "$(probe pixel "$win" 496 64)" = ffffff ] || fail "no title button at the doubled position"
  key q
  wait_end "q did not end the scaled run"
  # Without the setting, the scale comes from the screen's Xft.dpi resource.
  unset TAMBERLISK_SCALE
  probe resources 0 $'Xft.dpi:\t192\n'
  start_and_choose
  grep -q 'Width: 1600$' <<<"$(xwininfo -id "$win")" || fail "Xft.dpi 192 did not scale the window: $(xwininfo -id "$win")"
  key q
  wait_end "q did not end the run at Xft.dpi 192"
  echo "PASS (scaled)"
  exit 0
fi

# Xft.dpi 144 asks for scale 2, but a 1600 x 1200 window does not fit the
# 1280 x 1024 screen: the scale is lowered to 1. A TAMBERLISK_SCALE out of range
# says so in one line and leaves the scale to the screen.
if [ "${X11_E2E_SMALL:-}" = 1 ]; then
  probe resources 0 $'Xft.dpi:\t144\n'
  start_and_choose
  grep -q 'Width: 800$' <<<"$(xwininfo -id "$win")" || fail "the window does not fit the screen: $(xwininfo -id "$win")"
  key q
  wait_end "q did not end the run on the small screen"
  TAMBERLISK_SCALE=5 start_and_choose
  grep -q 'Width: 800$' <<<"$(xwininfo -id "$win")" || fail "TAMBERLISK_SCALE=5 did not fall back to the screen's scale"
  key q
  wait_end "q did not end the run with TAMBERLISK_SCALE=5"
  [ "$(grep -c 'TAMBERLISK_SCALE="5" is not a scale from 1 to 4' "$log")" = 1 ] || fail "no one warning for TAMBERLISK_SCALE=5"
  echo "PASS (small screen)"
  exit 0
fi

start_and_choose clicks
# Those clicks met the empty window: they open nothing on the first page.
sleep 0.5
[ "$(probe pixel "$win" 0 32)" = ffffff ] || fail "a click made before the first page opened a function"
# With the first page the pointer is the normal one again.
pagePointer=$(probe cursor "$win" 700 300)
[ "$pagePointer" = "$chooserPointer" ] || fail "the pointer over the file requester's window was not the normal one"
[ "$busyPointer" != "$pagePointer" ] || fail "no busy pointer while the disassembler ran"
info=$(xwininfo -id "$win")
grep -q '"Tamberlisk"' <<<"$info" || fail "window title: $info"
grep -q 'Width: 800$' <<<"$info" || fail "inner width: $info"
grep -q 'Height: 600$' <<<"$info" || fail "inner height: $info"
# Centred on the 1024 x 768 screen (no window manager moves it here).
grep -q 'Absolute upper-left X:  112$' <<<"$info" || fail "left edge: $info"
grep -q 'Absolute upper-left Y:  84$' <<<"$info" || fail "top edge: $info"
# Task bars group the window by its class.
[ "$(xprop -id "$win" WM_CLASS)" = 'WM_CLASS(STRING) = "tamberlisk", "Tamberlisk"' ] ||
  fail "window class: $(xprop -id "$win" WM_CLASS)"
# (Read whole before grep looks: with pipefail, "xprop | grep -q" fails whenever
# grep has its line before xprop has written the rest.)
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
grep -q 'program specified location: 112, 84' <<<"$hints" || fail "position hint: $hints"
icons=$(xprop -id "$win" _NET_WM_ICON)
grep -q 'Icon (48 x 48)' <<<"$icons" || fail "no 48-pixel window icon"
grep -Eq '^Readed: [0-9]+ Functions' "$log" || fail "no report on the console"
[ "$(tick 100)" = 000000 ] || fail "Offset box not ticked on the first page"

rows="0 32 800 540"
posText="0 572 300 10"
fileOrder=$(probe settled "$win" $rows 20)
blankText=$(probe settled "$win" $posText 20)

# What a covering window hid is drawn again when it goes away.
probe cover "$win" 100 100 300 200
probe wait-hash "$win" $rows "$fileOrder" 10 || fail "the page was not redrawn after being covered"

# A click on a row (second row, name cell) shows that function's calls view:
# the title button above the columns, no Offset cell, the page position text.
click 200 62
probe wait-pixel "$win" 0 32 aaaaaa 20 || fail "the list rows stay after a row click"
settle "the calls view"
[ "$(probe pixel "$win" 248 32)" = ffffff ] || fail "no title button in the calls view"
[ "$(probe pixel "$win" 247 32)" = aaaaaa ] || fail "the title button is not where it belongs"
[ "$(probe hash "$win" $posText)" != "$blankText" ] || fail "no page position text in the calls view"

# The Size check box: back to the list, sorted by size.
click 456 10
probe wait-pixel "$win" 454 14 000000 20 || fail "Size box not ticked after its click"
probe wait-pixel "$win" 0 32 ffffff 20 || fail "no list after the Size box"
[ "$(tick 100)" = aaaaaa ] || fail "Offset box still ticked after sorting by size"
bySize=$(probe settled "$win" $rows 20)
[ "$bySize" != "$fileOrder" ] || fail "sorting by size left the rows in file order"

# Paging: ">>" shows other rows, "|<" the first page again, as it was.
click 755 590
probe wait-hash-not "$win" $rows "$bySize" 20 || fail "'>>' did not page"
pageTwo=$(probe settled "$win" $rows 20)
click 635 590
probe wait-hash "$win" $rows "$bySize" 20 || fail "'|<' did not return to the first page"

# Three clicks on " >", then "|<"; one notch of the mouse wheel moves as far as
# the three clicks; Home as "|<", Page Down as ">>".
last=$bySize
for _ in 1 2 3; do
  click 725 590
  probe wait-hash-not "$win" $rows "$last" 20 || fail "' >' did not move the list"
  last=$(probe settled "$win" $rows 20)
done
click 635 590
probe wait-hash "$win" $rows "$bySize" 20 || fail "'|<' did not return to the first page"
xdotool mousemove --window "$win" 400 300 click 5
probe wait-hash "$win" $rows "$last" 20 || fail "a wheel notch did not move the list by three rows"
key Home
probe wait-hash "$win" $rows "$bySize" 20 || fail "Home did not act as '|<'"
key Page_Down
probe wait-hash "$win" $rows "$pageTwo" 20 || fail "Page Down did not act as '>>'"
key Home
probe wait-hash "$win" $rows "$bySize" 20 || fail "Home did not act as '|<'"

# Cursor up sorts by branch count, as the Branch box does.
key Up
probe wait-pixel "$win" 652 14 000000 20 || fail "cursor up did not sort by branch count"
[ "$(tick 446)" = aaaaaa ] || fail "Size box still ticked after cursor up"

# Made larger than its size hints allow (as a window manager that ignores them
# does), the window keeps the page at its place and paints the rest as background,
# also after being covered there.
xdotool windowsize "$win" 1000 700
probe wait-pixel "$win" 900 650 aaaaaa 10 || fail "the area beyond the page is not background"
probe cover "$win" 780 560 220 140
probe wait-pixel "$win" 900 650 aaaaaa 10 || fail "the area beyond the page was not repainted"
[ "$(tick 644)" = 000000 ] || fail "the page moved when the window grew"

# Escape ends the run (and does not merely close the window).
key Escape
wait_end "Escape did not end the run"

# Second run: the window manager's close request ends it.
start_and_choose
probe close "$win"
wait_end "WM_DELETE_WINDOW did not end the run"

# Third run: a close request while the chooser is up waits; the run ends after
# the analysis.
start_and_choose close
wait_end "WM_DELETE_WINDOW during the file chooser did not end the run"
grep -Eq '^Readed: [0-9]+ Functions' "$log" || fail "the run ended before the analysis"

# The same with the desktop's GTK dialog, where GTK is installed: a file chosen
# by typing, then a close request while the dialog is up, which the dialog
# would drop; neither run prints the dialog's own notes on the console.
libraries=$(/sbin/ldconfig -p)
if ! grep -q 'libgtk-\(3\|x11-2\.0\)\.so' <<<"$libraries"; then
  echo "no GTK installed: the GTK dialog's runs are skipped"
else
  use_chooser gtk
  start_and_choose
  key q
  wait_end "q did not end the run with the GTK dialog"
  start_and_choose close
  wait_end "WM_DELETE_WINDOW during the GTK dialog did not end the run"
  # The requester's initial file, in a folder that lists another file first:
  # Return alone analyses the initial file. The GTK dialog cannot show a file
  # chosen, so this requester is FLTK's own although GTK is asked for.
  mkdir -p "$X11_E2E_WORK/pick"
  cp "$samples/callgraph" "$X11_E2E_WORK/pick/program"
  echo "listed first" >"$X11_E2E_WORK/pick/a-note.txt"
  chooser_kind=initial TAMBERLISK_INITIAL_FILE=$X11_E2E_WORK/pick/program start_and_choose
  key q
  wait_end "q did not end the run on the initial file"
  grep -Eq '^Readed: [0-9]+ Functions' "$log" || fail "the run ended before the analysis"
  ! grep -Eq 'recently-used|undefined symbol' "$log" || fail "the GTK dialog's notes reached the console"
fi

# Started without a terminal (standard output to a file here), a run that fails
# shows its failure line in a message window with one OK button, and ends once it
# is answered, with status 1.
typed=callgraph.c start_and_choose close_soon
# The program's window closes first; the message window has the same title.
for _ in $(seq 200); do xwininfo -id "$win" >/dev/null 2>&1 || break; sleep 0.1; done
message=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tamberlisk$' | head -1) || true
[ -n "$message" ] || fail "no message window after a failed run"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the run ended before the message window was answered"
xdotool windowfocus "$message"; xdotool key Return
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Return did not answer the message window"
status=0; wait "$pid" || status=$?; pid=
[ "$status" = 1 ] || fail "the failed run ended with status $status"
grep -q ' !!$' "$log" || fail "no failure line on the console"

# tamberlisk FILE: the requester opens on FILE, chosen already; the next run's
# requester opens in the folder chosen from last, where typing the name suffices.
use_chooser fltk
mkdir -p "$X11_E2E_WORK/pick"
cp "$samples/callgraph" "$X11_E2E_WORK/pick/program"
echo "listed first" >"$X11_E2E_WORK/pick/a-note.txt"
chooser_kind=initial prog_args=$X11_E2E_WORK/pick/program start_and_choose
key q
wait_end "q did not end the run on the FILE argument"
grep -q "^$X11_E2E_WORK/pick\$" "$HOME/.local/state/tamberlisk/last-folder" || fail "the requester's folder was not kept"
keep_folder=1 typed=program start_and_choose
key q
wait_end "q did not end the run in the folder kept"
grep -Eq '^Readed: [0-9]+ Functions' "$log" || fail "the requester did not open in the folder kept"

echo "PASS"
