// The saved-games screen: a small dialog over the menu's photograph that says whether any save
// exists and offers to erase them all. The erase takes effect when the player leaves by "menu".
#include <cstdio>
#include <string>

#include "puzzle/puzzle.h"
#include "saves/saves.h"
#include "shell/shell.h"

int saves_present;

namespace {

constexpr int erase_hover = 1, menu_hover = 2; // this screen's own values of hover_control

// The erase bar, its caption's anchor, and where the pointer lights it.
constexpr int bar_left = 190, bar_top = 240, bar_right = 610, bar_bottom = 265;
constexpr int caption_x = 400;
// Where the menu button prints its word.
constexpr int menu_x = 577, menu_y = 338;
constexpr int menu_left = 567, menu_top = 341, menu_right = 645, menu_bottom = 361; // the "menu" button's reach

enum caption { no_saves, erase_offer, saves_deleted };
const char *const captions[3][3] = {
    {nullptr, "Nie ma zapisanych gier", "There are no saved games"},
    {nullptr, "Skasuj zapisane stany gry", "Erase the saved games"},
    {nullptr, "Zapisane gry zostały usunięte", "Saved games were deleted"},
};

int normal_text() { return makecol(180, 180, 180); }
int lit_text() { return makecol(210, 237, 161); }
int notice_text() { return makecol(220, 80, 60); }

bool pointer_in(int left, int top, int right, int bottom) {
  return mouse_x_now >= left && mouse_x_now <= right && mouse_y_now >= top && mouse_y_now <= bottom;
}

void print_caption(BITMAP *on, caption which, int colour) {
  textprintf_centre_ex(on, font_arial16, caption_x, bar_top, colour, -1, "%s", captions[which][language]);
}

void draw_erase_bar(BITMAP *on) {
  rectfill(on, bar_left, bar_top, bar_right, bar_bottom, makecol(70, 70, 60));
  rect(on, bar_left, bar_top, bar_right, bar_bottom, makecol(0, 0, 0));
}

void print_menu_word(int colour) {
  textprintf_ex(panel_buffer, font_arial16, menu_x, menu_y, colour, -1, "menu");
}

// A save counts when its text opens; a pending text is a save that the next start puts in place.
bool save_text_opens(const std::string &path) {
  std::FILE *text = std::fopen(path.c_str(), "r");
  if (text) std::fclose(text);
  return text != nullptr;
}

} // namespace

void find_saves() {
  saves_present = 0;
  for (int slot = 1; slot <= 6; slot++)
    if (save_text_opens(slot_text_path(slot)) || save_text_opens(pending_text_path(slot))) saves_present = 1;
}

void lay_out_saved_games() {
  blit(photo_buffer, panel_buffer, 0, 0, 0, 0, scene_width, scene_height);
  // Without its overlay picture the dialog goes without its background panel.
  if (load_picture_into(&clean_scene, "grafika/pl2.png"))
    masked_stretch_blit(clean_scene, panel_buffer, 574, 128, 182, 78, 130, 160, 546, 234);
  rectfill(panel_buffer, 160, 220, 642, 222, makecol(0, 0, 0));
  masked_blit(sprite_sheet, panel_buffer, 510, 610, 220, 180, 360, 45);
  draw_erase_bar(panel_buffer);
  if (saves_present) print_caption(panel_buffer, erase_offer, normal_text());
  else print_caption(panel_buffer, no_saves, notice_text());
  rect(panel_buffer, 190, 270, 610, 295, makecol(0, 0, 0));
  rect(panel_buffer, 190, 300, 610, 325, makecol(0, 0, 0));
  print_menu_word(normal_text());
  rect(panel_buffer, 566, 340, 646, 362, makecol(0, 0, 0));
  show_area(panel_buffer, 0, 0, scene_width, scene_height);
  blit(panel_buffer, photo_buffer, 0, 0, 0, 0, scene_width, scene_height);
}

bool saved_games_pass(bool &erase_pending) {
  poll_input();
  if (pointer_in(bar_left + 1, bar_top + 1, bar_right - 1, bar_bottom - 1)) hover_control = erase_hover;
  // Whether this pass draws anything: only then does the panel need its clean copy back.
  bool drawn = erase_pending || hover_control == erase_hover;
  if (hover_control == erase_hover && saves_present) print_caption(panel_buffer, erase_offer, lit_text());
  if (hover_control == erase_hover && mouse_b_now == left_click) {
    saves_present = 0;
    draw_erase_bar(photo_buffer); // wipes the caption in the clean copy
    erase_pending = true;
  }
  if (erase_pending) print_caption(photo_buffer, saves_deleted, notice_text());
  if (pointer_in(menu_left, menu_top, menu_right, menu_bottom)) hover_control = menu_hover;
  bool leaving = false;
  if (hover_control == menu_hover) {
    print_menu_word(lit_text());
    leaving = mouse_b_now == left_click;
    drawn = true;
  }
  show_area(panel_buffer, 0, 0, scene_width, scene_height);
  if (drawn) blit(photo_buffer, panel_buffer, 0, 0, 0, 0, scene_width, scene_height);
  if (leaving && erase_pending) {
    erase_saves();
    saves_present = 0;
  }
  return leaving;
}

void saved_games_screen() {
  find_saves();
  play_sound(sound_saved_games_opens);
  lay_out_saved_games();
  bool erase_pending = false;
  hover_control = 0; // a control of the screen left behind means nothing here
  use_keys(keys_list, {{bar_left + 1, bar_top + 1, bar_right - 1, bar_bottom - 1}, {menu_left, menu_top, menu_right, menu_bottom}});
  while (!quit_requested() && !saved_games_pass(erase_pending)) rest_between_passes(10);
  use_keys(keys_off);
}
