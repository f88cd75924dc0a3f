// Cutting what one round of the transitions benchmark saw drawn into the game's window into the
// game's transitions: by the moment of each action of the player (a click, a key), by the pauses
// the game makes between transitions, and by where on the scene the rectangles fall. How the
// changes of a drawing call are cut into rectangles differs from build to build, so no cut relies
// on the size of a rectangle, only on where it lies.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "bench/window_damage.h"

// The player's actions in one round, in their order.
enum trigger {
  flag_click,     // the language: the band closes, a second later the rules page rises
  rules_click,    // the page goes, a pause, the menu's title and bars
  easy_bar,       // a fresh easy board slides in
  save_button,    // back to the menu: the curtain, a pause, the title and bars
  hard_bar,       // the saved hard board, one tile from full, slides in
  last_tile,      // the tile placed, a second's pause, the stage's cover and banner
  stage_button,   // the banner shrinks, the board's curtain; a pause, the centre wipe; the music
                  // fades in, then the level's caption and button
  level_button,   // the music fades out; the closing gallery slides in, its caption, its button
  gallery_button, // the centre wipe, a pause, the menu's title and bars
  escape_key,     // the exit wipe
  trigger_count
};

struct round_record {
  double at[trigger_count] = {};      // when each action was sent (now_seconds); 0 if never
  double readied[trigger_count] = {}; // when the driver began to ready it (lit a button, took a
                                      // tile); 0 if it did not
  std::vector<damage_rect> drawn;     // everything drawn into the window, in order
};

enum transition {
  menu_curtain,
  bars_in,
  split_onto_board,
  split_into_gallery,
  stage_cover,
  level_caption,
  language_band,
  rules_rise,
  banner_growth,
  banner_shrink,
  board_curtain,
  wipe_to_level,
  wipe_from_gallery,
  closing_caption,
  exit_wipe_lines,
  transition_count
};
struct transition_row {
  const char *name;
  int intervals; // from its first step to its last, for a paced one (each step waits on the clock)
  int step_ms;   // the wait of each step, for a paced one; 0 for an unpaced one
  bool by_pace;  // timed by its pace over the steps seen drawn (see cut_round)
};
extern const transition_row transition_rows[transition_count];

// The duration in ms of every transition found in the record; some run more than once a round
// (the bars slide in three times). Most are timed from their first rectangle to their last. Those
// that draw a row, a pair of rows or a column a step are timed by their pace: a window sent only
// the pixels that change may show their first and last steps as nothing, so the time a step,
// fitted over the steps seen drawn, is multiplied by their number.
using round_durations = std::array<std::vector<double>, transition_count>;
round_durations cut_round(const round_record &record);

// Drawing anywhere, and drawing away from the button of the level's caption (the closing gallery
// coming in after the click on it): what the driver waits for.
bool any_drawing(const damage_rect &r);
bool off_the_level_button(const damage_rect &r);
