// The rules page: its lines in each language as the fonts print them on the mask colour, the rows
// of the page each step of the scroll shows, a held button ending the page at once, and its two
// pauses, each ended by the clock or by a button.
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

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

// The page on a thread of its own, while the test plays the clock and the mouse and watches the
// screen. At the end the page is asked to quit and given the ticks its last wait needs.
class page_thread {
public:
  page_thread()
      : page([this] {
          rules_page();
          done = true;
        }) {}
  ~page_thread() {
    quit_asked = true;
    while (!done) {
      tick_count = 100;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    page.join();
    quit_asked = false;
    put_mouse(0, 0, 0);
  }

private:
  std::atomic<bool> done{false};
  std::thread page;
};

bool screen_shows(BITMAP *picture) {
  for (int y = 0; y < scene_height; y++)
    if (std::memcmp(screen->line[y], picture->line[y], scene_width * 3) != 0) return false;
  return true;
}

// Gives the page one tick at a time until the screen shows `picture`; false if `most` do not.
bool tick_until_shown(BITMAP *picture, int most) {
  for (int given = 0; given < most; given++) {
    if (screen_shows(picture)) return true;
    tick_count++;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return screen_shows(picture);
}

// Puts the clock at `ticks` and sees it stay there: the page waits on it and has set it to 0 first.
bool hold_clock_at(int ticks) {
  for (int tries = 0; tries < 100; tries++) {
    tick_count = ticks;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (tick_count == ticks) return true;
  }
  return false;
}

// The page sets the clock to 0 again: the wait it was in has ended.
bool clock_set_back_from(int ticks) {
  for (int tries = 0; tries < 200 && tick_count >= ticks; tries++)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return tick_count < ticks;
}

TEST(rules_page, pauses_at_its_two_steps_until_the_time_is_up_or_a_button_is_pressed) {
  struct pause_case {
    int step, ms;
  };
  const pause_case pauses[] = {{170, 10000}, {550, 30000}};
  // The screen at each pause's step and at the step after it.
  load_picture_into(&back_buffer, "grafika/r0.jpg");
  blit(back_buffer, board_snapshot, 0, 0, 0, 0, scene_width, scene_height);
  language = 2;
  compose_rules_page();
  std::vector<bitmap_ptr> at_step, after_step;
  for (const pause_case &p : pauses) {
    draw_rules_step(p.step);
    at_step.push_back(copy_of(back_buffer));
    draw_rules_step(p.step + 1);
    after_step.push_back(copy_of(back_buffer));
  }
  for (bool by_button : {false, true}) {
    SCOPED_TRACE(by_button ? "each pause ended by a button" : "each pause ended by the time");
    load_picture_into(&back_buffer, "grafika/r0.jpg");
    put_mouse(0, 0, 0);
    page_thread page;
    for (size_t n = 0; n < 2; n++) {
      const pause_case &p = pauses[n];
      ASSERT_TRUE(tick_until_shown(at_step[n].get(), 200000)) << "step " << p.step << " never stayed on the screen";
      ASSERT_TRUE(hold_clock_at(p.ms - 1)) << "the page does not wait at step " << p.step;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      EXPECT_TRUE(screen_shows(at_step[n].get())) << "the page went on before " << p.ms << " ms at step " << p.step;
      if (by_button) {
        tick_count = p.ms / 2;
        put_mouse(0, 0, 1);
        EXPECT_TRUE(clock_set_back_from(p.ms / 2)) << "the button did not end the pause at step " << p.step;
        put_mouse(0, 0, 0); // let go before the step's two ticks: the page goes on
      } else {
        tick_count = p.ms;
      }
      EXPECT_TRUE(tick_until_shown(after_step[n].get(), 2000)) << "the page did not go on from step " << p.step;
    }
  }
  language = 1;
}

} // namespace
