// The rules page: its lines in each language as the fonts print them on the mask colour, the rows
// of the page each step of the scroll shows, and a held button ending the page at once.
#include <string>

#include "tests/unit/game_fixture.h"

namespace {

// Whether a line printed at (x, y) with `font` in `colour` (and a black shadow one pixel right at
// shadow_y, when given) is what photo_buffer shows there, on the mask colour around it.
bool page_shows(int x, int y, FONT *font, int colour, int shadow_y, const char *text) {
  const int w = text_length(font, text) + 2, h = text_height(font) + 2;
  BITMAP *line = create_bitmap(w, h);
  clear_to_color(line, makecol(255, 0, 255));
  if (shadow_y) textprintf_ex(line, font, 1, shadow_y - y, makecol(0, 0, 0), -1, "%s", text);
  textprintf_ex(line, font, 0, 0, colour, -1, "%s", text);
  const bool same = same_picture(photo_buffer, x, y, line, 0, 0, w, h);
  destroy_bitmap(line);
  return same;
}

TEST(rules_page, prints_its_lines_in_the_chosen_language_on_the_mask_colour) {
  const int olive = rgb(122, 138, 53), yellow = rgb(199, 192, 85), green = rgb(60, 160, 20);
  struct line_case {
    int language, x, y;
    FONT **font;
    int colour, shadow_y;
    const char *text;
  };
  const line_case cases[] = {
      {1, 80, 175, &font_arial16, olive, 176, "Zasady i opis gry:"},
      {1, 80, 260, &font_f16, yellow, 0, "kolejny musi mieć połaczenie z wcześniej wstawionymi. "},
      {1, 150, 456, &font_f16, yellow, 0, "na polu diagramu: start,kolejny klocek,obrót"},
      {1, 80, 480, &font_f20, green, 481, "Start: LPM szary przycisk lub PPM w dowolnym miejscu diagramu"},
      {2, 80, 175, &font_arial16, olive, 175, "Condensed rules and game description:"},
      {2, 80, 360, &font_f16, yellow, 0, " - if rotation symbol is visible. "},
      {2, 150, 456, &font_f20, olive, 0, "in the diaram: start,next block,rotation"},
      {2, 80, 440, &font_arial16, olive, 0, "LBM -"},
  };
  for (int l = 1; l <= 2; l++) {
    language = l;
    compose_rules_page();
    for (const line_case &c : cases) {
      if (c.language != l) continue;
      EXPECT_TRUE(page_shows(c.x, c.y, *c.font, c.colour, c.shadow_y, c.text)) << c.text;
    }
    // The heading piece, and the mask colour in the empty rows and beside the lines.
    EXPECT_TRUE(same_picture(photo_buffer, 80, 0, sprite_sheet, 0, 610, 500, 90));
    const int mask = rgb(255, 0, 255);
    for (int x = 0; x < scene_width; x++) {
      ASSERT_EQ(getpixel(photo_buffer, x, 385), mask) << x;
      ASSERT_EQ(getpixel(photo_buffer, x, 595), mask) << x;
    }
    for (int y = 100; y < scene_height; y++) ASSERT_EQ(getpixel(photo_buffer, 790, y), mask) << y;
  }
  language = 1;
}

// A page whose every row has a colour of its own, none of them the mask colour.
int row_colour(int row) { return rgb(row % 256, 10 + row / 256 * 50, 77); }

TEST(rules_page, each_step_of_the_scroll_shows_its_rows_of_the_page) {
  for (int y = 0; y < scene_height; y++) hline(photo_buffer, 0, y, scene_width - 1, row_colour(y));
  const int behind = rgb(20, 30, 40);
  clear_to_color(board_snapshot, behind);
  struct step_case {
    int s, first_y, first_row, last_y; // screen rows first_y..last_y show page rows from first_row
  };
  const step_case cases[] = {
      {0, 500, 0, 499},     // nothing yet
      {400, 100, 0, 499},   // the page risen to the upper line
      {401, 100, 1, 500},   // moving on up, one row more below
      {998, 100, 598, 101}, // the last two rows of the page
  };
  for (const step_case &c : cases) {
    draw_rules_step(c.s);
    for (int y = 0; y < scene_height; y++) {
      const bool page = y >= c.first_y && y <= c.last_y;
      const int expected = page ? row_colour(c.first_row + y - c.first_y) : behind;
      ASSERT_EQ(getpixel(back_buffer, 400, y), expected) << "step " << c.s << ", y " << y;
    }
  }
}

TEST(rules_page, a_button_held_from_the_start_ends_it_after_the_first_step) {
  load_picture_into(&back_buffer, "grafika/r0.jpg");
  const bitmap_ptr title = copy_of(back_buffer);
  for (int buttons : {1, 2}) {
    put_mouse(0, 0, buttons);
    int ticks;
    {
      test_clock clock;
      rules_page();
      ticks = clock.ticks_given();
    }
    // The first second's wait and one step of two ticks; the whole page takes over 2000 more.
    EXPECT_LT(ticks, 1500) << buttons;
    EXPECT_TRUE(same_pixels(screen, title.get(), 0, 0, scene_width, scene_height)) << buttons;
  }
  put_mouse(0, 0, 0);
}

} // namespace
