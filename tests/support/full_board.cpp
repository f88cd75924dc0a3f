/*
 * Builds a test board one move from full, in memory or saved to a run folder. Edge colours come
 * from two fixed hashes of the field number, so each tile matches its upper and left neighbours.
 * The last free field stays open, and its matching tile waits in reserve slot 1.
 */
#include "tests/support/full_board.h"

#include <filesystem>

#include "puzzle/puzzle.h"
#include "saves/saves.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace {

// The colour (0..3) of the edge below field k and of the edge right of it: scattered, but the
// same on every run.
int colour_below(int k) { return static_cast<int>((static_cast<unsigned>(k) * 2654435761u) >> 13) % 4; }
int colour_right(int k) { return static_cast<int>((static_cast<unsigned>(k) * 40503u + 7u) >> 5) % 4; }

// The tile of field k, in side order, that matches every neighbour filled the same way.
void matching_tile(int k, int tile[5]) {
  // Side 1 takes the colour below the field above, and side 4 the colour right of the field to the
  // left, so shared edges agree. Sides are offset by 0, 4, 8 and 12.
  tile[1] = 0 + colour_below(k - board_side);
  tile[2] = 4 + colour_right(k);
  tile[3] = 8 + colour_below(k);
  tile[4] = 12 + colour_right(k - 1);
}

} // namespace

int fill_all_but_one(int of_level, int of_stage, int of_language) {
  level = of_level;
  stage = of_stage;
  language = of_language;
  build_stage_scene();
  reset_board();
  skip_slide_in = 1;
  prepare_board();
  remove_start_banner();

  // gap ends as the highest-numbered free field, or 0 if no field is free.
  int gap = 0;
  for (int k = 1; k <= field_count; k++)
    if (read_probe(k, free_probe) == empty_color) gap = k;
  for (int k = 1; k <= field_count; k++) {
    if (k == gap || read_probe(k, free_probe) != empty_color) continue;
    matching_tile(k, board_tiles[k]);
    compose_tile(back_buffer, board_tiles[k], field_x[k], field_y[k]);
  }
  for (int n = 2; n <= 8; n++)
    for (int q = 1; q <= 4; q++) reserve_tiles[n][q] = no_tile;
  matching_tile(gap, reserve_tiles[1]);
  compose_tile(back_buffer, reserve_tiles[1], field_x[reserve_slots], field_y[reserve_slots]);

  // These values are set by hand to match the tiles drawn directly.
  remaining = 1;
  draw_remaining_counter();
  board_started = 1;
  tile_taken = 1;
  return gap;
}

int save_nearly_full_board(const std::string &folder, int of_level, int of_stage, int of_language) {
  const std::filesystem::path kept = std::filesystem::current_path();
  // Assets load relative to the working folder, which is restored at the end.
  std::filesystem::current_path(folder);
  const bool loaded = load_shared_resources().empty();
  screen = create_bitmap(scene_width, scene_height);
  const int gap = loaded ? fill_all_but_one(of_level, of_stage, of_language) : 0;
  if (loaded) save_game();
  free_resources();
  destroy_bitmap(screen);
  screen = nullptr;
  std::filesystem::current_path(kept);
  return gap;
}
