# Where the overlay stands in the game's window: the regions (WxH+X+Y, as
# ImageMagick crops them) and pixels ("X Y") the end-to-end tests look at.
# Sourced by lib.sh. The game anchors the overlay to the window's corners
# and centre (src/overlay/OverlayLayout.h); at 800 x 600, the window's size
# unless a test resizes it, an overlay unit is a pixel and the names below
# hold as they are. What moves with the window's size is a function of it.

# The text lines top-left, each 20 pixels high from x = 3: the frame rate
# from y = 3 ("FPS: 60", "FPS: --" in the first second), the run's clock
# under it from y = 27 ("Time 0:01.2   Best 0:00.9").
OVERLAY_FPS_LABEL=42x20+3+3    # "FPS: "
OVERLAY_FPS_NUMBER=25x20+45+3  # the figure after it
OVERLAY_FPS_AFTER=100x20+80+3  # past the figure, where nothing is drawn
OVERLAY_FPS_CORNER=60x30+0+0   # the line's start at any window size (the text grows with it)
OVERLAY_CLOCK=120x22+0+26      # the clock's time
OVERLAY_SPLIT=300x20+3+49      # under it, a split's time against the best run's ghost
# Along the bottom, 24 pixels up: a replay's line (where it stands, its speed).
OVERLAY_REPLAY_LINE=400x20+3+576
# All below those lines (the top 70 rows), where e2e_differ compares two
# screenshots: the world, less the text.
OVERLAY_BELOW_TEXT=800x530+0+70

# The minimap, top right (M), its right edge 8 pixels in from the window's
# and its top 8 down (src/overlay/Minimap.h). A maze of at most 16 cells a
# side is shown whole, 12 pixels a cell.
# overlay_small_map MAZE_WIDTH MAZE_HEIGHT: the whole map of such a maze.
overlay_small_map() { echo "$((12 * $1))x$((12 * $2))+$((792 - 12 * $1))+8"; }
# overlay_small_map_cell MAZE_WIDTH X Y: the middle pixel of cell (X, Y) on it.
overlay_small_map_cell() { echo "$((792 - 12 * ($1 - $2) + 6)) $((8 + 12 * $3 + 6))"; }
# overlay_map_corner WIDTH HEIGHT: in a window of that size, 60 pixels square
# in the top-right corner, 10 in from the right edge and 5 down: the map's
# top-right cells (its margin and cells grow with the overlay's scale, the
# smaller of WIDTH / 800 and HEIGHT / 600, from 1).
overlay_map_corner() { echo "60x60+$(($1 - 70))+5"; }

# The panels (src/overlay/Panel.h): a dark translucent box round lines of
# text 26 pixels apart, centred on the window's middle.
# The middle pixel: the pause panel's box (P), in a gap between two letters
# of "M: show or hide the map" (a glyph stands two pixels to either side).
OVERLAY_MIDDLE="400 300"
OVERLAY_RESULT_TOP=200x20+300+232     # a won run's panel (five lines): its box's top, across its first line
OVERLAY_RESULT_TEXT=240x120+280+235   # its lines: the time, "New best!", R and Escape
OVERLAY_NOTICE=320x30+240+285         # the one line of a maze with nothing to win
OVERLAY_CONTROLS=400x300+200+150      # F1's fifteen lines of controls

# The loading screen (src/overlay/LoadingScreen.h), drawn in place of the
# world on the bare dark blue: its panel of four lines, and under it a bar
# 360 pixels wide and 20 high whose top is 90 below the window's middle.
OVERLAY_LOADING_BOX=160x20+320+300     # the panel's middle: its box round the line of what is being done
OVERLAY_LOADING_BAR_TOP=360x2+220+390  # the top of the bar's light frame
OVERLAY_LOADING_BARE=100x100+20+480    # bare dark blue, left of and below the bar

# The title screen's menus (src/app/MenuView.h, src/app/TitleScreen.cpp) at
# 800 x 600 and a text size of 100 %: the game's name at the top, then a
# box of HEADING lines, the list's lines in view (ROWS) and FOOT lines, 26
# apart, centred in the room below the name (110 down; the last 26 rows of
# the window are the notices'). overlay_menu_row_y ROWS HEADING FOOT ROW:
# the middle of line ROW (from 0) of those in view, where a click chooses it.
overlay_menu_row_y() {
  local rows=$1 heading=$2 foot=$3 row=$4 hh=0 fh=0 box top
  [ "$heading" -gt 0 ] && hh=$((26 * heading + 10))
  [ "$foot" -gt 0 ] && fh=$((26 * foot + 10))
  box=$((32 + hh + fh + 26 * rows))
  top=$((110 + (464 - box) / 2))
  [ "$top" -ge 118 ] || top=118
  echo $((top + 16 + hh + 26 * row + 13))
}

# The maze editor (src/app/EditorScreen.h) at 800 x 600: the tool bar along
# the top 28 rows, the status lines along the bottom 114, the map between.
# A maze is first shown whole and centred in the map, at the largest zoom
# of 32, 24, 16, 12, 8, 6, 4, 3, 2 or 1 pixels a cell that shows it whole
# (src/app/EditorView.h).
EDITOR_MAP=800x458+0+28
EDITOR_STATUS=800x114+0+486
# editor_scale WIDTH HEIGHT: pixels a cell for a maze of that size.
editor_scale() {
  local s
  for s in 32 24 16 12 8 6 4 3 2 1; do
    if [ $(($1 * s)) -le 800 ] && [ $(($2 * s)) -le 458 ]; then echo "$s"; return; fi
  done
  echo 1
}
# editor_cell WIDTH HEIGHT X Y: "X Y" of the middle pixel of cell (X, Y).
editor_cell() {
  local s
  s=$(editor_scale "$1" "$2")
  echo "$(((800 - $1 * s) / 2 + $3 * s + s / 2)) $((28 + (458 - $2 * s) / 2 + $4 * s + s / 2))"
}
# editor_button N: the middle of tool bar button N: 0 to 4 the paints (wall,
# floor, water, start, goal), 5 to 8 the tools (brush, line, rectangle, fill).
editor_button() {
  if [ "$1" -lt 5 ]; then echo "$((4 + $1 * 92 + 44)) 14"; else echo "$((4 + 5 * 92 + 12 + ($1 - 5) * 80 + 38)) 14"; fi
}
