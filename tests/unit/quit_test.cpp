// Esc or the window's close button ends every screen of the way in at once: the language choice
// without a choice, the rules page before its first step, the menu with the choice to quit, the
// saved-games screen without erasing, a finished stage before its banner, and the buttons that
// wait for a click.
#include "saves/saves.h"
#include "tests/unit/game_fixture.h"
#include "tests/unit/save_folder.h"

namespace {

class quit_asked_for : public ::testing::Test {
protected:
  void SetUp() override {
    load_picture_into(&back_buffer, "grafika/r0.jpg");
    put_mouse(600, 500, 0);
    quit_asked = true;
  }
  void TearDown() override {
    quit_asked = false;
    key[KEY_ESC] = 0;
    language = 1;
    stage = 1;
  }
};

TEST_F(quit_asked_for, ends_the_language_choice_without_a_language) {
  choose_language();
  EXPECT_EQ(language, 0);
}

TEST_F(quit_asked_for, ends_the_rules_page_before_it_scrolls) {
  language = 2;
  const bitmap_ptr title = copy_of(back_buffer);
  int ticks;
  {
    test_clock clock;
    rules_page();
    ticks = clock.ticks_given();
  }
  EXPECT_LT(ticks, 500);
  EXPECT_TRUE(same_pixels(screen, title.get(), 0, 0, scene_width, scene_height));
}

TEST_F(quit_asked_for, ends_the_menu_with_the_choice_to_quit_even_during_the_curtain) {
  for (int from_stage : {0, 3}) {
    stage = from_stage;
    level = 2;
    main_menu();
    EXPECT_EQ(level, quit_choice) << from_stage;
    EXPECT_FALSE(bar_stopped[1]) << "the bars went on sliding in";
  }
}

TEST_F(quit_asked_for, ends_the_saved_games_screen_and_then_the_menu) {
  language = 1; // the screen prints its captions in the game's language
  put_mouse(400, 250, left_click); // on the erase bar: nothing may be erased on the way out
  write_bytes("d6.txt", "1");
  saved_games_screen();
  EXPECT_TRUE(file_exists("d6.txt"));
  std::remove("d6.txt");
}

TEST_F(quit_asked_for, is_kept_once_esc_has_been_seen) {
  quit_asked = false;
  key[KEY_ESC] = 1;
  EXPECT_TRUE(quit_requested());
  key[KEY_ESC] = 0;
  EXPECT_TRUE(quit_requested()) << "Esc let go before the next look is still a request to quit";
}

TEST_F(quit_asked_for, ends_a_finished_stage_at_its_first_wait_with_nothing_advanced) {
  prepare_test_board(1, 3, 1);
  music_calls.clear();
  {
    test_clock clock;
    complete_stage();
  }
  EXPECT_EQ(level, 1);
  EXPECT_EQ(stage, 3);
  EXPECT_TRUE(music_calls.empty());
}

TEST_F(quit_asked_for, ends_the_wait_of_every_button_unclicked) {
  put_mouse(400, 513, left_click); // on the level and the gallery button
  for (const hover_button *button : {&stage_button, &level_button, &gallery_button})
    EXPECT_FALSE(run_hover_button(*button));
  put_mouse(0, 0, 0);
}

} // namespace
