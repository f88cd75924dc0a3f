// The board reset and the frame of play: input, the moves, the picture, the side buttons.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <numeric>

#include "puzzle/puzzle.h"
#include "saves/saves.h"
#include "shell/shell.h"

// The rotation routine decides rotation_locked before taking and the reserve look at it.
void (*frame_moves[5])() = {rotate_active_tile, take_next_tile, use_reserve_slot, place_active_tile,
                            show_info_panel};

namespace {

// The side-button area, restored from board_snapshot after every frame.
constexpr int side_area_x = 580, side_area_y = 460, side_area_w = 220, side_area_h = 140;

BITMAP *watched_back_buffer;
bool scene_copied; // the last show_area changed the screen

// Watches back_buffer (which loading a picture replaces) and the screen, so that showing the scene
// looks only at what was written since they last agreed. False when they cannot be watched.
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
// the window nothing. Showing the whole scene looks only where either picture was written since
// they last agreed.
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
  // The columns of a row that may differ.
  const auto columns_to_compare = [&](int row) {
    if (!whole_scene) return column_span{left, right};
    const column_span a = written_columns(back_buffer, row), b = written_columns(screen, row);
    if (a.left >= a.right) return b;
    if (b.left >= b.right) return a;
    return column_span{std::min(a.left, b.left), std::max(a.right, b.right)};
  };
  const int pixel = (depth + 7) / 8;
  int band_top = -1, band_left = right, band_right = left; // the open band: rows and columns to copy
  const auto copy_band = [&](int band_bottom) {
    if (band_top >= 0) {
      blit(from, screen, band_left, band_top, band_left, band_top, band_right - band_left, band_bottom - band_top);
      scene_copied = true;
    }
    band_top = -1, band_left = right, band_right = left;
  };
  scene_copied = false;
  for (int row = top; row < bottom; row++) {
    const column_span columns = columns_to_compare(row);
    const size_t row_bytes = static_cast<size_t>(std::max(columns.right - columns.left, 0)) * pixel;
    const auto *wanted = reinterpret_cast<const unsigned char *>(from->line[row]) + columns.left * pixel;
    const auto *shown = reinterpret_cast<const unsigned char *>(screen->line[row]) + columns.left * pixel;
    if (row_bytes == 0 || std::memcmp(wanted, shown, row_bytes) == 0) {
      copy_band(row);
      continue;
    }
    size_t first = 0, last = row_bytes;
    while (wanted[first] == shown[first]) first++;
    while (wanted[last - 1] == shown[last - 1]) last--;
    if (band_top < 0) band_top = row;
    band_left = std::min(band_left, columns.left + static_cast<int>(first / pixel));
    band_right = std::max(band_right, columns.left + static_cast<int>((last + pixel - 1) / pixel));
  }
  copy_band(bottom);
  if (whole_scene) {
    clear_written_marks(back_buffer);
    clear_written_marks(screen);
  }
}

namespace {

// What a frame sees and keeps: the snapshot, the flags of play, the moves, the composition. A frame
// at rest (a snapshot that changed nothing, no tile blinking in the active slot, no sound) would do
// the same again for as long as this stays as it was and nothing is drawn outside the frame.
using frame_view = std::array<intptr_t, 16>;
frame_view view_of_frame() {
  return {mouse_x_now, mouse_y_now, mouse_b_now, hover_control, board_started, active_tile_present, tile_taken,
          remaining, level, stage, reinterpret_cast<intptr_t>(back_buffer),
          reinterpret_cast<intptr_t>(frame_moves[0]), reinterpret_cast<intptr_t>(frame_moves[1]),
          reinterpret_cast<intptr_t>(frame_moves[2]), reinterpret_cast<intptr_t>(frame_moves[3]),
          reinterpret_cast<intptr_t>(frame_moves[4])};
}
bool at_rest;
frame_view view_at_rest;
constexpr int quiet_rest_ms = 1000; // the longest rest of a frame at rest

int sounds_so_far() { return std::accumulate(std::begin(sounds_played), std::end(sounds_played), 0); }

// Since the last frame, nothing was drawn on the screen, and on back_buffer only in the side-button
// area that every frame restores.
bool drawn_only_by_frames() {
  if (!rows_watched(back_buffer) || !rows_watched(screen)) return false;
  for (int row = 0; row < scene_height; row++) {
    const column_span on_screen = written_columns(screen, row), behind = written_columns(back_buffer, row);
    if (on_screen.left < on_screen.right) return false;
    if (behind.left < behind.right && (row < side_area_y || behind.left < side_area_x)) return false;
  }
  return true;
}

} // namespace

void reset_board() {
  for (int k = 1; k <= field_count; k++)
    for (int q = 1; q <= 4; q++) board_tiles[k][q] = no_tile;
  remaining = 0;
  board_started = 0;
  active_tile_present = 0;
  rotation_locked = 0;
  at_rest = false;
}

frame_end play_frame() {
  poll_input();
  if (use_tile_marks()) at_rest = false; // the tiles were repainted with the other set
  if (at_rest && view_of_frame() == view_at_rest && drawn_only_by_frames()) {
    // The frame would compose the same picture again, and nothing on the board moves by itself:
    // it rests until the player does something.
    rest_until_event(quiet_rest_ms);
    return quit_requested() ? frame_quit : frame_goes_on;
  }
  // Until a tile is on the board, a veil over the restart button says there is nothing to restart.
  if (!board_started) masked_blit(sprite_sheet, back_buffer, 300, 330, 585, 462, 171, 31);
  const frame_view seen = view_of_frame();
  const int sounds_before = sounds_so_far();
  hit_test();
  for (void (*move)() : frame_moves) move();
  show_scene();
  blit(board_snapshot, back_buffer, side_area_x, side_area_y, side_area_x, side_area_y, side_area_w, side_area_h);
  at_rest = false;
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
  const frame_view now = view_of_frame();
  at_rest = !scene_copied && !active_tile_present && sounds_so_far() == sounds_before && now == seen;
  view_at_rest = now;
  rest_for(11);
  return quit_requested() ? frame_quit : frame_goes_on;
}
