// The language choice: which points of the flags choose and with which buttons, the enlarged
// flag and its removal, and the bare title picture left behind once a flag is chosen.
#include "tests/unit/game_fixture.h"

namespace {

class language_choice : public ::testing::Test {
protected:
  void SetUp() override {
    load_picture_into(&back_buffer, "grafika/r0.jpg");
    lay_out_language_choice();
  }
  void TearDown() override {
    put_mouse(0, 0, 0);
    poll_input();
    language = 1;
  }
};

TEST_F(language_choice, a_flag_is_chosen_by_the_left_button_alone_inside_its_rectangle) {
  struct flag_case {
    const char *what;
    int x, y, buttons, language;
    bool chosen;
  };
  const flag_case cases[] = {
      {"Polish, top left", 341, 201, 1, 1, true},
      {"Polish, bottom right", 392, 235, 1, 1, true},
      {"left of the Polish flag", 340, 220, 1, 0, false},
      {"between the flags, left end", 393, 220, 1, 0, false},
      {"between the flags, right end", 406, 220, 1, 0, false},
      {"English, top left", 407, 201, 1, 2, true},
      {"English, bottom right", 458, 235, 1, 2, true},
      {"right of the English flag", 459, 220, 1, 0, false},
      {"above the flags", 360, 200, 1, 0, false},
      {"below the flags", 430, 236, 1, 0, false},
      {"both buttons on a flag", 360, 220, 3, 1, false},
      {"right button on a flag", 430, 220, 2, 2, false},
      {"hovering a flag", 430, 220, 0, 2, false},
  };
  for (const flag_case &c : cases) {
    put_mouse(c.x, c.y, c.buttons);
    EXPECT_EQ(language_pass(), c.chosen) << c.what;
    EXPECT_EQ(language, c.language) << c.what;
  }
}

TEST_F(language_choice, the_flag_under_the_pointer_is_enlarged_and_leaves_no_trace) {
  const bitmap_ptr with_prompts = copy_of(back_buffer);
  put_mouse(360, 220, 0);
  language_pass();
  // The enlargement stretches the flag of board_snapshot over 71 x 46 from (331,195).
  EXPECT_EQ(getpixel(screen, 331, 195), getpixel(board_snapshot, 340, 200));
  EXPECT_EQ(getpixel(screen, 401, 240), getpixel(board_snapshot, 393, 235));
  EXPECT_FALSE(same_pixels(screen, board_snapshot, 331, 195, 71, 46));

  put_mouse(600, 400, 0);
  language_pass();
  EXPECT_TRUE(same_pixels(screen, with_prompts.get(), 0, 0, scene_width, scene_height));
  // The prompts stay: they are on the screen, not in the restored snapshot.
  EXPECT_FALSE(same_pixels(screen, board_snapshot, 0, 160, scene_width, 20));
  EXPECT_FALSE(same_pixels(screen, board_snapshot, 0, 250, scene_width, 20));
}

TEST_F(language_choice, a_chosen_flag_leaves_the_bare_title_picture) {
  load_picture_into(&back_buffer, "grafika/r0.jpg"); // as start-up leaves it
  put_mouse(430, 220, 1);
  {
    test_clock clock;
    choose_language();
  }
  EXPECT_EQ(language, 2);
  BITMAP *title = load_bitmap("grafika/r0.jpg", nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(same_pixels(screen, title, 0, 0, scene_width, scene_height));
  EXPECT_TRUE(same_pixels(back_buffer, title, 0, 0, scene_width, scene_height));
  destroy_bitmap(title);
}

} // namespace
