// The board reset and the frame of play: input, the moves, the picture, the side buttons.
#include <algorithm>
#include <cstring>

#include "puzzle/puzzle.h"
#include "saves/saves.h"
#include "shell/shell.h"

// The rotation routine decides rotation_locked before taking and the reserve look at it.
void (*frame_moves[5])() = {rotate_active_tile, take_next_tile, use_reserve_slot, place_active_tile,
                            show_info_panel};

namespace {

// The side-button area, restored from board_snapshot after every frame.
constexpr int side_area_x = 580, side_area_y = 460, side_area_w = 220, side_area_h = 140;

} // namespace

namespace {

// When back_buffer and the screen last agreed row for row, as a write stamp of the watched bitmaps.
unsigned long long scene_shown_at;
BITMAP *watched_back_buffer;

// Watches back_buffer (which loading a picture replaces) and the screen, so that showing the scene
// looks only at rows written since they last agreed. False when they cannot be watched.
bool watch_scene_rows() {
  if (!rows_watched(back_buffer)) {
    if (watched_back_buffer && watched_back_buffer != back_buffer) forget_watch(watched_back_buffer);
    watched_back_buffer = back_buffer;
    if (!watch_rows(back_buffer)) return false;
  }
  return rows_watched(screen) || watch_rows(screen);
}

} // namespace

void show_scene() { show_area(back_buffer, 0, 0, scene_width, scene_height); }

// Only the rows that differ from the composition are copied, in bands of neighbouring rows as wide
// as their differences, and each copy reaches the window; a composition that changes nothing costs
// the window nothing. Showing the whole scene compares only the rows written since the last time.
void show_area(BITMAP *from, int x, int y, int w, int h) {
  const int depth = bitmap_color_depth(from);
  if (depth != bitmap_color_depth(screen) || !is_linear_bitmap(screen)) {
    blit(from, screen, x, y, x, y, w, h);
    return;
  }
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min({x + w, from->w, screen->w}), bottom = std::min({y + h, from->h, screen->h});
  if (left >= right || top >= bottom) return;
  const bool whole_scene = from == back_buffer && left == 0 && top == 0 && right == scene_width &&
                           bottom == scene_height && watch_scene_rows();
  const auto unchanged_since_shown = [&](int row) {
    return whole_scene && !row_written_since(back_buffer, row, scene_shown_at) &&
           !row_written_since(screen, row, scene_shown_at);
  };
  const int pixel = (depth + 7) / 8;
  const size_t row_bytes = static_cast<size_t>(right - left) * pixel;
  int band_top = -1, band_left = right, band_right = left; // the open band: rows and columns to copy
  const auto copy_band = [&](int band_bottom) {
    if (band_top >= 0)
      blit(from, screen, band_left, band_top, band_left, band_top, band_right - band_left, band_bottom - band_top);
    band_top = -1, band_left = right, band_right = left;
  };
  for (int row = top; row < bottom; row++) {
    if (unchanged_since_shown(row)) {
      copy_band(row);
      continue;
    }
    const auto *wanted = reinterpret_cast<const unsigned char *>(from->line[row]) + left * pixel;
    const auto *shown = reinterpret_cast<const unsigned char *>(screen->line[row]) + left * pixel;
    if (std::memcmp(wanted, shown, row_bytes) == 0) {
      copy_band(row);
      continue;
    }
    size_t first = 0, last = row_bytes;
    while (wanted[first] == shown[first]) first++;
    while (wanted[last - 1] == shown[last - 1]) last--;
    if (band_top < 0) band_top = row;
    band_left = std::min(band_left, left + static_cast<int>(first / pixel));
    band_right = std::max(band_right, left + static_cast<int>((last + pixel - 1) / pixel));
  }
  copy_band(bottom);
  if (whole_scene) scene_shown_at = current_write_stamp();
}

void reset_board() {
  for (int k = 1; k <= field_count; k++)
    for (int q = 1; q <= 4; q++) board_tiles[k][q] = no_tile;
  remaining = 0;
  board_started = 0;
  active_tile_present = 0;
  rotation_locked = 0;
}

frame_end play_frame() {
  // Until a tile is on the board, a veil over the restart button says there is nothing to restart.
  if (!board_started) masked_blit(sprite_sheet, back_buffer, 300, 330, 585, 462, 171, 31);
  poll_input();
  hit_test();
  for (void (*move)() : frame_moves) move();
  show_scene();
  blit(board_snapshot, back_buffer, side_area_x, side_area_y, side_area_x, side_area_y, side_area_w, side_area_h);
  if (remaining == 0) return frame_board_full;
  skip_slide_in = 0;
  if (hover_control == restart_button && mouse_b_now == left_click && board_started) {
    skip_slide_in = 1;
    board_started = 0;
    return frame_restart;
  }
  if (hover_control == save_button && mouse_b_now == left_click) {
    if (tile_taken && board_started) save_game();
    return frame_to_menu;
  }
  rest_for(11);
  return quit_requested() ? frame_quit : frame_goes_on;
}
