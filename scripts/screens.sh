#!/usr/bin/env bash
# Scripted screenshots of the gallery and the program under a virtual X server,
# driven by real clicks and keys, so that two builds can be compared pixel for pixel.
#
#   scripts/screens.sh BIN_DIR OUT_DIR
#       Copies BIN_DIR (build/bin) to a temporary folder with its own HOME, starts its
#       own Xvfb (display $SCREENS_DISPLAY, default :61) and openbox, runs the
#       scenarios below and saves one PNG per step as OUT_DIR/NN-scenario-SS-step.png.
#       Run it on an otherwise idle machine (see grab).
#   scripts/screens.sh --compare DIR_A DIR_B [DIFF_DIR]
#       Prints the differing pixel count (compare -metric AE) of every PNG, writes a
#       diff image for each that differs into DIFF_DIR (default DIR_B.diff) and exits
#       0 only when every shot is present in both folders and all are equal.
#
# Needs: Xvfb openbox xdotool imagemagick x11-utils faketime.
#
# What keeps two runs alike: fixed screen size, the programs place their own
# windows and each scenario shows its window alone (the others minimised); the
# clock is frozen to one day through libfaketime, so date cells always show the
# same date (the clocks of the gallery are set by the gallery itself); the caret
# does not blink (the desktop's blink rate is set to 0 in the private HOME); the
# pointer is parked on the empty root before each shot unless the step is about
# hovering; and a shot is kept only once two consecutive grabs agree.
set -euo pipefail

FAKE_DAY="2026-06-15 10:00:00"
SCREEN_SIZE=1280x1024x24
PARK_X=1275
PARK_Y=1020

die() { echo "screens.sh: $*" >&2; exit 2; }

# ---------------------------------------------------------------- comparison

compare_dirs() {
    local a=${1%/} b=${2%/} diffs=${3:-${2%/}.diff}
    [ -d "$a" ] || die "no folder $a"
    [ -d "$b" ] || die "no folder $b"
    local names name ae rc=0 equal=0 differ=0 missing=0
    names=$( (cd "$a" && ls -- *.png 2>/dev/null; cd - > /dev/null && cd "$b" && ls -- *.png 2>/dev/null) | sort -u)
    [ -n "$names" ] || die "no PNG in $a or $b"
    for name in $names; do
        if [ ! -f "$a/$name" ] || [ ! -f "$b/$name" ]; then
            printf '%-60s missing in %s\n' "$name" "$([ -f "$a/$name" ] && echo "$b" || echo "$a")"
            missing=$((missing + 1)); rc=1; continue
        fi
        # compare prints the count on stderr and exits 1 when the images differ.
        ae=$(compare -metric AE "$a/$name" "$b/$name" null: 2>&1) || true
        if [ "$ae" = 0 ]; then
            printf '%-60s 0\n' "$name"; equal=$((equal + 1))
        else
            mkdir -p "$diffs"
            compare "$a/$name" "$b/$name" "$diffs/$name" 2>/dev/null || true
            printf '%-60s %s  -> %s\n' "$name" "$ae" "$diffs/$name"
            differ=$((differ + 1)); rc=1
        fi
    done
    echo "equal $equal, differing $differ, missing $missing"
    return $rc
}

if [ "${1:-}" = --compare ]; then
    [ $# -ge 3 ] || die "usage: $0 --compare DIR_A DIR_B [DIFF_DIR]"
    compare_dirs "$2" "$3" "${4:-}"
    exit $?
fi

[ $# -eq 2 ] || die "usage: $0 BIN_DIR OUT_DIR | --compare DIR_A DIR_B [DIFF_DIR]"
BIN_DIR=$(cd "$1" && pwd) || die "no folder $1"
OUT_DIR=$2
for p in gallery quillmer; do [ -x "$BIN_DIR/$p" ] || die "no $p in $BIN_DIR"; done
for t in Xvfb openbox xdotool import convert compare xwininfo; do
    command -v $t >/dev/null || die "$t is missing (apt-get install xvfb openbox xdotool imagemagick x11-utils)"
done
FAKETIME_LIB=
for f in /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
    [ -f "$f" ] && FAKETIME_LIB=$f && break
done
[ -n "$FAKETIME_LIB" ] || die "libfaketime is missing (apt-get install faketime)"

# ---------------------------------------------------------------- the stage

export DISPLAY=${SCREENS_DISPLAY:-:61}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/screens.XXXXXX")
XVFB_PID= WM_PID= APP_PID=

cleanup() {
    local p
    set +e
    for p in $APP_PID $WM_PID $XVFB_PID; do
        kill "$p" 2>/dev/null
        wait "$p" 2>/dev/null
    done
    rm -rf "$WORK"
}
trap cleanup EXIT

mkdir -p "$OUT_DIR" "$WORK/home/.config" "$WORK/tmp" "$WORK/bin"
rm -f "$OUT_DIR"/*.png
# The programs and what they read beside themselves; configurations made by earlier runs stay behind.
cp -a "$BIN_DIR/." "$WORK/bin/"
rm -rf "$WORK/bin/PROJECTS" "$WORK/bin/MASTER"
printf '[KDE]\nCursorBlinkRate=0\n' > "$WORK/home/.config/kdeglobals"

[ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && die "display $DISPLAY is in use"
read -r load _ < /proc/loadavg
if [ "${load%.*}" -ge "$(nproc)" ]; then
    echo "screens.sh: the load ($load) is at the number of cores or above; shots may catch paints still pending" >&2
fi
Xvfb "$DISPLAY" -screen 0 "$SCREEN_SIZE" -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do xwininfo -root > /dev/null 2>&1 && break; sleep 0.1; done
xwininfo -root > /dev/null 2>&1 || die "Xvfb did not start on $DISPLAY"
HOME=$WORK/home openbox > "$WORK/openbox.log" 2>&1 &
WM_PID=$!
sleep 1

# Starts a program of the copy; its settings, temporary files and clock are the stage's.
start_app() {
    (cd "$WORK/bin" && exec env HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" TMPDIR="$WORK/tmp" \
        XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 \
        LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$FAKE_DAY" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        "./$1" > "$WORK/$1.log" 2>&1) &
    APP_PID=$!
}

stop_app() {
    [ -n "$APP_PID" ] || return 0
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
}

# The window with this exact title, waiting up to five seconds for it.
win() {
    local id
    for _ in $(seq 50); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "screens.sh: no window \"$1\"" >&2
    return 1
}

# Shows the window alone: every other one is minimised. Sets W.
only() {
    local x
    W=$(win "$1") || return 1
    for x in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        [ "$x" = "$W" ] || xdotool windowminimize "$x" 2>/dev/null || true
    done
    xdotool windowactivate --sync "$W" 2>/dev/null || true
    sleep 0.3
}

# Finds a window and brings it to the front, leaving the others as they are. Sets W.
front() {
    W=$(win "$1") || return 1
    xdotool windowactivate --sync "$W" 2>/dev/null || true
    sleep 0.3
}

# Clicks at a point of the window W (client coordinates).
# A step that fails (a window gone, a key refused) leaves its shots to show it; the run goes on.
click() { xdotool mousemove --window "$W" "$1" "$2" click 1 || true; sleep 0.2; }
hover() { xdotool mousemove --window "$W" "$1" "$2" || true; sleep 0.3; }
keys() { xdotool key --delay 40 "$@" || true; sleep 0.1; }
typed() { xdotool type --delay 40 -- "$1" || true; sleep 0.1; }
park() { xdotool mousemove "$PARK_X" "$PARK_Y" || true; }

SCENARIO=00 SCENARIO_NAME= STEP=0
scenario() { SCENARIO=$(printf '%02d' "$1"); SCENARIO_NAME=$2; STEP=0; echo "scenario $SCENARIO $2"; }

# Saves the screen once it is still: two grabs SETTLE seconds apart agree. A
# program starved of the processor can hold a paint back for longer than that,
# so shots taken on a busy machine may catch a paint still pending.
# The grab is import's, not xwd's: xwd reads the root's pixels, which X leaves
# undefined under windows of another visual (the program's dialogs and pop-ups
# come out black).
SETTLE=${SCREENS_SETTLE:-0.3}
grab() {
    local i
    STEP=$((STEP + 1))
    import -silent -window root -depth 8 "ppm:$WORK/prev.ppm"
    for i in $(seq 30); do
        sleep "$SETTLE"
        import -silent -window root -depth 8 "ppm:$WORK/cur.ppm"
        cmp -s "$WORK/prev.ppm" "$WORK/cur.ppm" && break
        mv "$WORK/cur.ppm" "$WORK/prev.ppm"
        [ "$i" = 30 ] && echo "screens.sh: $SCENARIO_NAME step $1 never settled" >&2
    done
    convert "ppm:$WORK/cur.ppm" -strip -define png:exclude-chunks=date,time \
        "$OUT_DIR/$SCENARIO-$SCENARIO_NAME-$(printf '%02d' $STEP)-$1.png"
}
shot() { park; grab "$1"; }
# A shot with the pointer left where the step put it, for hot drawing.
hot_shot() { grab "$1"; }

# ---------------------------------------------------------------- the gallery

ROW_H=24 # the gallery's grids use rows of 24 pixels

# The cell editors window: a string grid of one editor kind per column (EDIT_TOP)
# and a column grid of the rest (EDIT_BOTTOM). Cells are reached from the first
# cell by keys, so that a scrolled grid is found the same way each time.
EDIT_TOP_Y=8
EDIT_BOTTOM_Y=256

# goto_cell GRID_TOP COL ROW: focus the grid through its fixed column, then walk.
goto_cell() {
    local i walk=(ctrl+Home)
    click 20 $(($1 + 4 * ROW_H + ROW_H / 2))
    for ((i = 1; i < $3; i++)); do walk+=(Down); done
    for ((i = 1; i < $2; i++)); do walk+=(Right); done
    keys "${walk[@]}"
}

# edit_kind GRID_TOP COL NAME TEXT: the three ways into an editor and its three endings.
edit_kind() {
    local top=$1 col=$2 name=$3 text=$4
    goto_cell "$top" "$col" 1
    keys F2
    typed "$text"
    shot "$name-f2-open"
    keys Return
    shot "$name-enter"
    goto_cell "$top" "$col" 2
    typed "$text"
    shot "$name-typed-open"
    keys Tab
    shot "$name-tab"
    goto_cell "$top" "$col" 3
    typed "$text"
    keys Escape
    shot "$name-escape"
    keys Escape
}

gallery_editors() {
    scenario 1 editors-top
    only "Cell editors" || return 0
    shot start
    local entry col name text
    col=0
    for entry in "spin:5" "float:1.5" "date:1" "time:1" "date-time:1" "edit-button:ab" "button:x" \
        "time-spin:1" "date-spin:1" "up-down-date:1" "unit:3" "numeric:9" "float-button:4" "mask:cd12"; do
        col=$((col + 1))
        name=top-$(printf '%02d' $col)-${entry%%:*}
        text=${entry#*:}
        edit_kind $EDIT_TOP_Y $col "$name" "$text"
    done

    scenario 2 editors-bottom
    only "Cell editors" || return 0
    col=0
    for entry in "text:abc" "combo:Li" "list:L" "check:x" "data-check:x" "number:-7" "positive:8" \
        "real:2.5" "pos-real:0.5" "capital:hello" "mixed:two words" "lower:ABC" "upper:abc" \
        "password:pw" "bases:acgx" "no-editor:x" "whole-unit:5" "real-unit:2.5"; do
        col=$((col + 1))
        name=bottom-$(printf '%02d' $col)-${entry%%:*}
        text=${entry#*:}
        edit_kind $EDIT_BOTTOM_Y $col "$name" "$text"
    done

    scenario 3 refuse
    only "Cell editors" || return 0
    # The box refuses the next change, then unticks itself; the editor stays open.
    click 430 232
    goto_cell $EDIT_TOP_Y 1 1
    keys F2
    typed 8
    keys Return
    shot refused-enter
    keys Escape
    shot refused-enter-escape
    click 430 232
    goto_cell $EDIT_BOTTOM_Y 1 1
    keys F2
    typed xyz
    click 200 $((EDIT_BOTTOM_Y + 3 * ROW_H + ROW_H / 2))
    shot refused-click
    keys Escape
    shot refused-click-escape

    scenario 4 space-and-lists
    only "Cell editors" || return 0
    goto_cell $EDIT_BOTTOM_Y 4 1
    keys space
    shot check-space
    goto_cell $EDIT_BOTTOM_Y 5 1
    keys space
    shot data-check-space
    goto_cell $EDIT_BOTTOM_Y 2 1
    keys alt+Down
    shot combo-alt-down
    keys Escape
    shot combo-escape
    goto_cell $EDIT_BOTTOM_Y 3 1
    keys alt+Down
    shot list-alt-down
    keys Escape
    shot list-escape
    goto_cell $EDIT_TOP_Y 3 1
    keys alt+Down
    shot date-alt-down
    keys Escape
    shot date-escape

    scenario 5 edit-buttons
    only "Cell editors" || return 0
    # The edit button column is the sixth: its cell's right edge is at 8+24+70+70+110+90+200+100.
    goto_cell $EDIT_TOP_Y 6 1
    keys F2
    shot edit-button-rest
    hover 665 $((EDIT_TOP_Y + ROW_H + ROW_H / 2))
    hot_shot edit-button-hot
    park
    keys Escape
    shot edit-button-closed
}

gallery_drop_downs() {
    scenario 6 drop-down-editors
    only "Drop-down cell editors" || return 0
    shot start
    local entry col
    col=0
    for entry in track-bar memo calculator time detail multi-column grid colour image; do
        col=$((col + 1))
        goto_cell 8 "$col" 1
        keys alt+Down
        shot "$(printf '%02d' $col)-$entry-alt-down"
        keys Escape
        shot "$(printf '%02d' $col)-$entry-escape"
    done
    # A drop-down button at rest and hot: the calculator column ends at 8+24+3*104.
    goto_cell 8 3 2
    keys F2
    shot calculator-button-rest
    hover 336 $((8 + 2 * ROW_H + ROW_H / 2))
    hot_shot calculator-button-hot
    park
    keys Escape
    shot calculator-button-closed

    scenario 7 picker-buttons
    only "Quillmer gallery" || return 0
    shot rest
    # The buttons sit at the right end of the edits (120 + 200 wide; the pickers' 140 + 220).
    hover 310 34
    hot_shot colour-button-hot
    hover 310 70
    hot_shot calculator-button-hot
    only "Quillmer gallery: pickers" || return 0
    shot pickers-rest
    hover 350 30
    hot_shot track-bar-button-hot
}

gallery_sort() {
    scenario 8 header-sort
    only "Header sort beside a hidden column" || return 0
    shot start
    # The fruit column follows the check box column (40) and the hidden one.
    click 90 10
    shot fruit-sorted
    click 90 10
    shot fruit-reversed
    click 190 10
    shot colour-sorted
}

# ---------------------------------------------------------------- the program

program() {
    scenario 9 program
    start_app quillmer
    front "www.zorvat.example - Configurator KS40219 - DALI / SNMP Manager *" || return 0
    local main=$W
    shot main-window
    click 160 130
    front "Create New Configuration" || return 0
    shot new-configuration
    typed Shots
    shot new-configuration-named
    keys Return
    W=$main
    sleep 0.5
    shot configuration-open

    click 160 175
    front "Set Communication" || return 0
    shot communication
    click 247 470 # Cancel
    W=$main

    click 160 215
    front "DALI Access" || return 0
    shot dali
    click 188 475 # Cancel
    W=$main

    click 160 258
    front "Set SNMP Manager Access" || return 0
    shot snmp
    click 135 109 # the IP address of the first request
    typed 127.0.0.1
    shot snmp-address-typed
    keys Return
    shot snmp-address-stored
    click 300 109 # its community name
    typed public
    keys Return
    shot snmp-community-stored
    stop_app
}

start_app gallery
gallery_editors
gallery_drop_downs
gallery_sort
stop_app
program
echo "$(ls "$OUT_DIR"/*.png | wc -l) shots in $OUT_DIR"
