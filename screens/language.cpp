// The language choice: two flags on the title picture, the one under the pointer enlarged; a
// click on a flag sets the language for the whole run, and the band of flags and prompts closes.
#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace {

constexpr int flag_w = 54, flag_h = 36;
constexpr int large_flag_w = 71, large_flag_h = 46;

// By language 1 (Polish) and 2 (English): the sheet piece, where it is drawn, where it is drawn
// enlarged, and the rectangle a click on it must fall in (inclusive).
struct flag_place {
  int sheet_x, x, large_x, hit_left, hit_right;
};
constexpr flag_place flags[3] = {{}, {0, 340, 331, 341, 392}, {54, 406, 397, 407, 458}};
constexpr int flag_sheet_y = 50, flag_y = 200, large_flag_y = 195;
constexpr int hit_top = 201, hit_bottom = 235;

// The band that every pass restores from board_snapshot: the flags and their enlargements.
constexpr int flag_band_x = 270, flag_band_y = 195, flag_band_w = 270, flag_band_h = 46;

// The band that closes at the end, rows 156..286, a pair of rows every two ticks.
constexpr int reveal_top = 156, reveal_bottom = 286, reveal_middle = (reveal_top + reveal_bottom) / 2;

void print_prompt(int y, const char *text) {
  const int language_text_color = makecol(199, 200, 37);
  textprintf_centre_ex(back_buffer, font_arial16, scene_width / 2 + 1, y + 1, makecol(0, 0, 0), -1, "%s", text);
  textprintf_centre_ex(back_buffer, font_arial16, scene_width / 2, y, language_text_color, -1, "%s", text);
}

// The bare picture closes over the prompts and the flags from the top and bottom of the band.
void reveal_bare_picture() {
  tick_count = 0;
  for (int i = reveal_top; i < reveal_middle; i++) {
    wait_for_ticks(2);
    const int other = reveal_top + reveal_bottom - i;
    blit(photo_buffer, screen, 0, i, 0, i, scene_width, 1);
    blit(photo_buffer, screen, 0, other, 0, other, scene_width, 1);
    // The middle row has no partner: it closes with the last pair.
    if (i == reveal_middle - 1) blit(photo_buffer, screen, 0, reveal_middle, 0, reveal_middle, scene_width, 1);
    tick_count = 0;
  }
}

} // namespace

bool language_pass() {
  poll_input();
  language = 0;
  blit(board_snapshot, back_buffer, flag_band_x, flag_band_y, flag_band_x, flag_band_y, flag_band_w, flag_band_h);
  for (int l = 1; l <= 2; l++) {
    const flag_place &f = flags[l];
    if (mouse_x_now < f.hit_left || mouse_x_now > f.hit_right || mouse_y_now < hit_top || mouse_y_now > hit_bottom)
      continue;
    stretch_blit(board_snapshot, back_buffer, f.x, flag_y, flag_w, flag_h, f.large_x, large_flag_y, large_flag_w,
                 large_flag_h);
    language = l;
  }
  show_scene();
  // The files needed later are opened here, one a pass, in the time of the pass's rest.
  if (!open_a_later_file()) rest_between_passes(10);
  // The live state: the left button alone, down at this moment.
  return mouse_b == left_click && language != 0;
}

void lay_out_language_choice() {
  blit(back_buffer, photo_buffer, 0, 0, 0, 0, scene_width, scene_height);
  for (int l = 1; l <= 2; l++)
    masked_blit(sprite_sheet, back_buffer, flags[l].sheet_x, flag_sheet_y, flags[l].x, flag_y, flag_w, flag_h);
  blit(back_buffer, board_snapshot, 0, 0, 0, 0, scene_width, scene_height);
  show_scene();
  print_prompt(160, "Wybierz język gry");
  print_prompt(250, "Select a language game");
  show_pointer();
}

void choose_language() {
  lay_out_language_choice();
  // The keys choose a flag by its enlarged picture, whose middle lies on the flag.
  use_keys(keys_flags, {{flags[1].large_x, large_flag_y, flags[1].large_x + large_flag_w - 1, large_flag_y + large_flag_h - 1},
                        {flags[2].large_x, large_flag_y, flags[2].large_x + large_flag_w - 1, large_flag_y + large_flag_h - 1}});
  while (!language_pass()) {
    if (quit_requested() || !unreadable_files.empty()) return;
  }
  use_keys(keys_off);
  open_later_files(); // those a quick click left
  if (!unreadable_files.empty()) return;
  reveal_bare_picture();
  blit(photo_buffer, back_buffer, 0, 0, 0, 0, scene_width, scene_height);
}
