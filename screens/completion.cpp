// The end of a stage and of a level: a banner grows over the full board and waits for its button,
// then shrinks, and a curtain closes the board empty. After the third stage the level's bare
// photograph comes in with the music and a caption that names the level, until its button is
// clicked; after the hard level the closing gallery follows.
#include <cstdio>

#include "puzzle/puzzle.h"
#include "saves/saves.h"
#include "screens/screens.h"
#include "shell/shell.h"

std::string level_done_text[4];

namespace {

// The board area, the only part of the screen that most steps redraw.
constexpr int area_left = 50, area_top = 50, area_size = 508;
// The cover laid over the slots and the side buttons, and where the side buttons lie.
constexpr int cover_x = 302, cover_y = 330;
constexpr int side_buttons_x = 587, side_buttons_y = 464, side_buttons_w = 156, side_buttons_h = 95;
// The stage button's two looks on the sheet and its place on the banner.
constexpr int stage_button_normal_x = 500, stage_button_hover_x = 580, stage_button_sheet_y = 430;
constexpr int stage_button_w = 79, stage_button_h = 21;
// The level button, and the inside of it that reaches the screen.
constexpr int level_button_sheet_x = 320, level_button_sheet_y = 190;
constexpr int level_inside_x = 351, level_inside_y = 501, level_inside_w = 98, level_inside_h = 24;
// The curtain's fronts: from row 50 down and row 558 up, each led by a dark line.
constexpr int curtain_first = 50, curtain_last = 301, curtain_mirror = 608;

bool inside(const button_rectangle &r) {
  return mouse_x_now >= r.left && mouse_x_now <= r.right && mouse_y_now >= r.top && mouse_y_now <= r.bottom;
}

void show_board_area() { show_area(back_buffer, area_left, area_top, area_size, area_size); }

void restore_board_area() {
  blit(board_snapshot, back_buffer, area_left, area_top, area_left, area_top, area_size, area_size);
}

void draw_stage_button(bool lit) {
  blit(sprite_sheet, back_buffer, lit ? stage_button_hover_x : stage_button_normal_x, stage_button_sheet_y,
       stage_button_x, stage_button_y, stage_button_w, stage_button_h);
}

void present_level_inside() {
  show_area(back_buffer, level_inside_x, level_inside_y, level_inside_w, level_inside_h);
}

// One frame of the banner's growth or shrinking, paced by the tick.
void show_banner_frame(int i) {
  wait_for_ticks(3);
  restore_board_area();
  draw_banner_frame(i);
  show_board_area();
  tick_count = 0;
  rest_for(1);
}

// The stage part: true when it ran to its end, false when the player asked to quit on the way.
bool celebrate_stage() {
  std::remove(save_image_path.c_str()); // a finished stage is not resumed again
  play_sound(sound_board_full);
  pause_for(1000);
  if (quit_requested()) return false;
  blit(screen, board_snapshot, 0, 0, 0, 0, scene_width, scene_height);
  cover_slots_and_buttons();
  tick_count = 0;
  if (language == 2) masked_blit(sprite_sheet, sprite_sheet, 500, 455, 500, 280, 333, 72);
  for (int i = 0; i < banner_frames; i++) show_banner_frame(i);
  print_stage_text();
  draw_stage_button(false);
  show_board_area();
  if (!run_hover_button(stage_button)) return false;
  rest_for(50);
  show_board_area();
  for (int i = banner_frames; i >= 1; i--) show_banner_frame(i);
  restore_board_area();
  for (int r = curtain_first; r <= curtain_last; r++) {
    wait_for_ticks(1);
    draw_curtain_step(r);
    show_board_area();
    tick_count = 0;
  }
  show_area(clean_scene, area_left, area_top, area_size, area_size);
  blit(board_snapshot, back_buffer, side_buttons_x, side_buttons_y, side_buttons_x, side_buttons_y, side_buttons_w,
       side_buttons_h);
  rest_for(100);
  skip_slide_in = 1;
  stage++;
  return true;
}

// The level part: false when the player asked to quit on the way (the music is stopped then).
bool celebrate_level() {
  centre_wipe();
  music_in();
  set_level_done_text();
  print_level_done_text();
  draw_level_button();
  const bool clicked = run_hover_button(level_button);
  if (clicked) {
    rest_for(50);
    present_level_inside();
  }
  music_out();
  return clicked;
}

} // namespace

const hover_button stage_button = {
    {266, 325, 341, 341}, {265, 324, 342, 342}, draw_stage_button, show_board_area, false,
};
const hover_button level_button = {
    {351, 501, 449, 525}, {350, 500, 450, 526}, fill_button, present_level_inside, false,
};

// ---- the pieces of the stage part ------------------------------------------------------------

void cover_slots_and_buttons() {
  const int wide = tile_size + 6;
  masked_blit(sprite_sheet, screen, cover_x, cover_y, field_x[active_slot] - 3, field_y[active_slot] - 3, wide,
              wide);
  const int covered = level == 2 ? 4 : 8;
  for (int n = 0; n < covered; n++)
    masked_blit(sprite_sheet, screen, cover_x, cover_y, field_x[reserve_slots + n], field_y[reserve_slots + n],
                tile_size, tile_size);
  masked_blit(sprite_sheet, screen, cover_x, cover_y, side_buttons_x, side_buttons_y, side_buttons_w,
              side_buttons_h);
}

void draw_banner_frame(int i) {
  masked_stretch_blit(sprite_sheet, back_buffer, 500, 280, 334, 146, 228 - 5 * i, 268 - 3 * i, 150 + 10 * i,
                      30 + 6 * i);
}

void print_stage_text() {
  static const char *const texts[3] = {nullptr, "Ukończony etap %d ", "Completed stage %d "};
  textprintf_ex(back_buffer, font_f16, 213, 278, makecol(23, 163, 23), -1, texts[language], stage);
}

void draw_curtain_step(int r) {
  const int edge = makecol(47, 47, 46);
  blit(clean_scene, back_buffer, area_left, r, area_left, r, area_size, 1);
  blit(clean_scene, back_buffer, area_left, curtain_mirror - r, area_left, curtain_mirror - r, area_size, 1);
  hline(back_buffer, area_left, r + 1, 555, edge);
  hline(back_buffer, area_left, curtain_mirror - 1 - r, 555, edge);
}

// ---- the pieces of the level part ------------------------------------------------------------

void set_level_done_text() {
  static const char *const texts[3][4] = {
      {},
      {nullptr, "Ukończony poziom ŁATWY", "Ukończony poziom NORMALNY", "Ukończony poziom TRUDNY"},
      {nullptr, "Completed level EASY", "Completed leve NORMAL", "Ukończony poziom HARD"},
  };
  for (int k = 1; k <= 3; k++) level_done_text[k] = texts[language][k];
}

void print_level_done_text() {
  const char *text = level_done_text[level].c_str();
  textprintf_centre_ex(screen, font_arial16, 400, 460, makecol(0, 0, 0), -1, "%s", text);
  textprintf_centre_ex(screen, font_arial16, 399, 459, makecol(220, 240, 120), -1, "%s", text);
}

void draw_level_button() {
  masked_blit(sprite_sheet, back_buffer, level_button_sheet_x, level_button_sheet_y, fill_button_x, fill_button_y,
              fill_button_w, fill_button_h);
  fill_button(false);
}

void fill_button(bool lit) {
  floodfill(back_buffer, fill_seed_x, fill_seed_y, lit ? makecol(98, 113, 39) : makecol(76, 87, 27));
}

// ---- the hover button --------------------------------------------------------------------------

bool hover_button_pass(const hover_button &button, int &hover) {
  poll_input();
  if (inside(button.enter) && !hover) {
    button.look(true);
    hover = 1;
  }
  if (!inside(button.leave) && hover) {
    button.look(false);
    hover = 0;
  }
  return inside(button.enter) && mouse_b_now == left_click;
}

bool run_hover_button(const hover_button &button) {
  int hover = 0;
  const button_rectangle &r = button.enter;
  use_keys(keys_button, {{r.left, r.top, r.right, r.bottom}});
  for (;;) {
    if (quit_requested()) return false;
    if (hover_button_pass(button, hover)) {
      use_keys(keys_off);
      return true;
    }
    if (button.present_first) button.present();
    rest_for(50);
    if (!button.present_first) button.present();
  }
}

// ---- the whole ---------------------------------------------------------------------------------

void complete_stage() {
  if (!celebrate_stage() || stage <= 3) return;
  if (!celebrate_level()) return;
  skip_slide_in = 0;
  stage = 1;
  level++;
  build_stage_scene();
  if (level > 3) closing_gallery();
}
