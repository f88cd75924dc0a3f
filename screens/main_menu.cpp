// The main menu: the title picture, closing like a pair of curtains over a level left behind, five
// bars sliding in one after the other, and the choice of a level, the saved games or the end.
#include "puzzle/puzzle.h"
#include "saves/saves.h"
#include "screens/screens.h"
#include "shell/shell.h"

int bar_position[menu_bars + 1];
int bar_stopped[menu_bars + 1];

namespace {

constexpr int bar_w = 232, bar_h = 44, bar_sheet_x = 0, bar_sheet_y = 100;
constexpr int label_w = 158, label_h = 29;
constexpr int bar_x = 290, first_bar_y = 200, bar_step = 50;
// The pointer picks bar k in x 299..522 and y 203..239 from the bar's row (inclusive).
constexpr int pick_left = 299, pick_right = 522, pick_top = 3, pick_bottom = 39;
constexpr int fill_dx = 37, fill_dy = 7; // the hover fill starts here from the bar's corner

int bar_y(int k) { return first_bar_y + bar_step * (k - 1); }
// Bars 1, 3 and 5 come in from the left, 2 and 4 from the right, each to x 290.
bool from_left(int k) { return k % 2 == 1; }
int bar_left(int k) { return from_left(k) ? bar_position[k] - 230 : scene_width - bar_position[k]; }
int stop_position(int k) { return from_left(k) ? 520 : 510; }

// The left half of the picture enters from the left edge and the right half from the right edge,
// closing over the old screen towards the middle. Unpaced: one step follows the other at once.
void close_curtain() {
  const int middle = scene_width / 2;
  play_sound(sound_curtain_starts);
  for (int w = 0; w < middle && !quit_requested(); w++) {
    blit(back_buffer, screen, middle - w, 0, 0, 0, w, scene_height);
    blit(back_buffer, screen, middle, 0, scene_width - w, 0, w, scene_height);
    if (w == 370) play_sound(sound_curtain_passes);
  }
}

void draw_title_and_subtitle() {
  masked_blit(sprite_sheet, back_buffer, 312, 131, 360, 80, 99, 25);
  masked_blit(sprite_sheet, back_buffer, 0, 463 + 28 * language, 165, 150, 470, 28);
}

// Draws the bars still moving at their positions; a bar that reaches its stop is kept in
// board_snapshot. Says whether the last bar has stopped.
bool draw_moving_bars() {
  const int label_sheet_x = 1 + label_w * (language - 1);
  for (int k = 1; k <= menu_bars; k++) {
    if (bar_stopped[k]) continue;
    const int x = bar_left(k);
    masked_blit(sprite_sheet, back_buffer, bar_sheet_x, bar_sheet_y, x, bar_y(k), bar_w, bar_h);
    masked_blit(sprite_sheet, back_buffer, label_sheet_x, 122 + label_h * k, x + 36, bar_y(k) + 6, label_w, label_h);
    if (bar_at_stop(k)) {
      blit(back_buffer, board_snapshot, 0, 0, 0, 0, scene_width, scene_height);
      bar_stopped[k] = 1;
      if (k == menu_bars) return true;
    }
  }
  return false;
}

// The bars slide in frame by frame, without pacing, until the last one stops.
void slide_bars_in() {
  for (;;) {
    if (quit_requested()) return;
    if (count_slide_frame()) play_sound(sound_bar_arrives);
    if (draw_moving_bars()) break;
    show_scene();
    blit(board_snapshot, back_buffer, 0, 0, 0, 0, scene_width, scene_height);
  }
  blit(back_buffer, board_snapshot, 0, 0, 0, 0, scene_width, scene_height);
  show_scene();
  blit(board_snapshot, back_buffer, 0, 0, 0, 0, scene_width, scene_height);
  show_pointer();
}

} // namespace

bool bar_at_stop(int k) { return bar_position[k] == stop_position(k); }

bool count_slide_frame() {
  bool sound = false; // ten pixels before a bar stops
  for (int k = 1; k <= menu_bars; k++)
    if (!bar_stopped[k] && bar_position[k] == stop_position(k) - 10) sound = true;
  bar_position[1] += 2;
  for (int k = 2; k <= menu_bars; k++)
    if (bar_stopped[k - 1] || bar_position[k - 1] > 200) bar_position[k] += 2;
  return sound;
}

int menu_pass() {
  poll_input();
  int chosen = 0;
  bool lit = false;
  for (int k = 1; k <= menu_bars; k++) {
    const int top = bar_y(k) + pick_top, bottom = bar_y(k) + pick_bottom;
    if (mouse_x_now < pick_left || mouse_x_now > pick_right || mouse_y_now < top || mouse_y_now > bottom) continue;
    floodfill(back_buffer, bar_x + fill_dx, bar_y(k) + fill_dy, makecol(117, 134, 51));
    lit = true;
    if (mouse_b_now == left_click) {
      level = k;
      stage = 1;
      play_sound(sound_menu_choice);
      chosen = k;
    }
  }
  show_scene();
  // Only a lit bar makes the composition differ from the clean menu.
  if (lit) blit(board_snapshot, back_buffer, 0, 0, 0, 0, scene_width, scene_height);
  rest_between_passes(10);
  return chosen;
}

namespace {

// The keys choose among the bars where they stand.
void use_menu_keys() {
  const auto bar = [](int k) { return key_rectangle{pick_left, bar_y(k) + pick_top, pick_right, bar_y(k) + pick_bottom}; };
  use_keys(keys_menu, {bar(1), bar(2), bar(3), bar(4), bar(5)});
}

} // namespace

void main_menu() {
  use_keys(keys_off);
  for (int k = 1; k <= menu_bars; k++) bar_position[k] = bar_stopped[k] = 0; // none slid in yet
  load_picture_into(&back_buffer, "grafika/r0.jpg");
  blit(back_buffer, photo_buffer, 0, 0, 0, 0, scene_width, scene_height);
  if (stage > 0) close_curtain();
  if (quit_requested()) { // the curtain cut short: nothing more is shown or heard
    level = quit_choice;
    return;
  }
  show_scene();
  rest_for(100);
  draw_title_and_subtitle();
  blit(back_buffer, board_snapshot, 0, 0, 0, 0, scene_width, scene_height);
  show_scene();
  slide_bars_in();
  use_menu_keys();
  for (;;) {
    if (quit_requested()) {
      level = quit_choice;
      return;
    }
    const int chosen = menu_pass();
    if (chosen == saved_games_choice) {
      saved_games_screen();
      use_menu_keys();
    } else if (chosen) {
      use_keys(keys_off);
      return;
    }
  }
}
