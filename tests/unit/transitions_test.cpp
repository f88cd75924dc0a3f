// The whole-screen transitions: the split slide halfway and at its end, cut short by a wish to quit,
// and the centre wipe.
#define SDL_MAIN_HANDLED
#include <SDL_mixer.h>

#include <vector>

#include "tests/unit/game_fixture.h"

namespace {

// Pictures in which every column (or row) has a colour of its own.
int column_colour(int picture, int x) { return rgb(x % 256, x / 256 * 60 + picture * 100, 40); }

void paint_columns(BITMAP *bmp, int picture) {
  for (int x = 0; x < scene_width; x++) vline(bmp, x, 0, scene_height - 1, column_colour(picture, x));
}

// What a column of the screen shows at top and bottom.
bool column_is(int x, int colour) {
  return getpixel(screen, x, 0) == colour && getpixel(screen, x, scene_height - 1) == colour;
}

TEST(split_slide, halfway_the_halves_have_moved_apart_over_the_new_picture) {
  paint_columns(screen, 0);
  paint_columns(back_buffer, 1);
  split_slide_steps(1, 200);
  for (int x = 0; x <= 199; x++) EXPECT_TRUE(column_is(x, column_colour(0, x + 200))) << x;
  EXPECT_TRUE(column_is(200, column_colour(1, 201)));
  for (int x = 201; x <= 599; x++) EXPECT_TRUE(column_is(x, column_colour(1, x))) << x;
  EXPECT_TRUE(column_is(600, column_colour(1, 599)));
  for (int x = 601; x <= 799; x++) EXPECT_TRUE(column_is(x, column_colour(0, x - 200))) << x;

  split_slide_steps(201, split_slide_last_step);
  EXPECT_TRUE(same_pixels(screen, back_buffer, 0, 0, scene_width, scene_height));
}

TEST(split_slide, whole_slide_ends_on_the_new_picture) {
  paint_columns(screen, 0);
  prepare_test_board(2, 1, 2, true);
  EXPECT_TRUE(same_pixels(screen, back_buffer, 0, 0, scene_width, scene_height));
}

TEST(split_slide, is_left_out_when_the_board_is_prepared_without_it) {
  paint_columns(screen, 0);
  prepare_test_board(1, 2, 1, false);
  for (int x = 0; x < scene_width; x += 7) EXPECT_TRUE(column_is(x, column_colour(0, x))) << x;
}

// Esc or the window's close button ends the slide at once. Asked before it, nothing moves and
// no sound starts; asked during a step, that step is the last, and the looped sound is stopped.
TEST(split_slide, ends_at_once_when_the_player_asks_to_quit) {
  struct quit_case {
    const char *what;
    bool esc;      // Esc held, or else the window's close button
    int quit_step; // the step during which the wish comes; 0 before the slide
  };
  const quit_case cases[] = {
      {"close button before", false, 0},
      {"Esc before", true, 0},
      {"Esc during step 101, the sound on", true, 101},
      {"close button during step 395, the sound off", false, 395},
  };
  const sample_call slide_sound{7, 150, 127, 300};
  paint_columns(back_buffer, 1);
  for (const quit_case &c : cases) {
    paint_columns(screen, 0);
    split_slide_steps(1, c.quit_step); // what the screen shows after the last step
    const bitmap_ptr expected = copy_of(screen);
    paint_columns(screen, 0);
    Mix_HaltChannel(-1);
    sample_calls.clear();
    const auto ask_to_quit = [&] {
      if (c.esc) key[KEY_ESC] = 1;
      else quit_asked = true;
    };
    if (c.quit_step == 0) ask_to_quit();
    {
      // Step c first copies the new picture's column 401 - c.
      screen_listener listener([&](int, int, column_span columns) {
        if (columns.left == split_slide_last_step - c.quit_step && columns.right == columns.left + 1) ask_to_quit();
      });
      split_slide();
    }
    EXPECT_TRUE(same_pixels(screen, expected.get(), 0, 0, scene_width, scene_height)) << c.what;
    EXPECT_EQ(sample_calls, c.quit_step ? std::vector<sample_call>{slide_sound} : std::vector<sample_call>{})
        << c.what;
    EXPECT_EQ(Mix_Playing(-1), 0) << c.what << ": a sound goes on";
    quit_asked = false;
    key[KEY_ESC] = 0;
  }
}

TEST(centre_wipe, closes_in_row_pairs_paced_by_the_tick) {
  for (int y = 0; y < scene_height; y++) hline(photo_buffer, 0, y, scene_width - 1, rgb(y % 256, 200, y / 256));
  clear_to_color(screen, rgb(0, 0, 0));
  int ticks_given;
  {
    test_clock clock;
    centre_wipe();
    ticks_given = clock.ticks_given();
  }
  EXPECT_TRUE(same_pixels(screen, photo_buffer, 0, 0, scene_width, scene_height));
  EXPECT_GE(ticks_given, 301); // one step per tick
}

} // namespace
