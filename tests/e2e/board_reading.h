// Reading the easy board of a running game from its screenshots, and the take of a tile, for the
// end-to-end tests that play.
#pragma once

#include <allegro.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/e2e/harness.h"

using picture = std::unique_ptr<BITMAP, void (*)(BITMAP *)>;

// The first screenshot that shows what is expected, or the last one after `seconds` (generous, for
// a slow machine). Throws when the window gives no screenshot at all.
picture shot_when(game_run &game, const std::function<bool(BITMAP *)> &shows, double seconds = 20);

constexpr int active_x = 603, active_y = 264;   // the active slot's corner
constexpr int preview_x = 707, preview_y = 264; // the preview slot's corner

// The corner of board field k (1..169).
inline int corner_x(int k) { return 50 + 39 * ((k - 1) % 13); }
inline int corner_y(int k) { return 50 + 39 * ((k - 1) / 13); }

bool colour_is(BITMAP *shot, int x, int y, int r, int g, int b);

// A rectangle of the window, corners included.
struct area {
  int left, top, right, bottom;
  bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
// How many pixels of `where` show the colour (r, g, b).
int pixels_of(BITMAP *shot, const area &where, int r, int g, int b);
// The game's folder holds the file `name` (relative to the folder).
bool exists(const game_run &game, const std::string &name);
// A field or slot with its corner at (x, y) reads the empty grey at its free probe.
bool empty_at(BITMAP *shot, int x, int y);
// The start banner's grey box over the board.
bool banner_shown(BITMAP *shot);
// The easy board as it rests after sliding in: the ring of 88 inactive fields and the banner.
bool board_ready(BITMAP *shot);

// The colours of the four triangles of a tile with its corner at (x, y): top, right, bottom, left.
// Read at flat middles that the preview's chequered veil leaves clear and that stay clear of the
// banner's shadow on the middle field.
struct quadrants {
  int side[4];
  bool operator==(const quadrants &o) const {
    return side[0] == o.side[0] && side[1] == o.side[1] && side[2] == o.side[2] && side[3] == o.side[3];
  }
};
quadrants read_tile(BITMAP *shot, int x, int y);
// Every triangle in one of the four tile colours: a tile, not an empty well.
bool is_tile(const quadrants &q);
std::string describe(const quadrants &q);

// The remaining counter shows `counter` (a picture of its box, from counter_picture), in the rows
// above y 247, where the rotation marker of a tile in the slot does not reach.
bool counter_shows(BITMAP *shot, BITMAP *counter);

// Left click on the empty active slot once the preview shows a tile: the slot must then show the
// preview's colours, which are returned.
quadrants take_tile(game_run &game);

// The save button, then the menu in `language` (1 Polish, 2 English); a failed assertion if the
// menu never shows.
void save_and_leave(game_run &game, int language);
