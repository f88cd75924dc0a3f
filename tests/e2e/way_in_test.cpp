// In the real window: the way in for each language, from the flag through the rules page and the
// menu to a board in that language and back to the menu by the save button; the end of the
// program from the menu, and Esc and the close button on the first screens.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace {

// The easy level's name in its box and the captions above it and over the reserve, in `language`.
bool board_in_language(BITMAP *shot, BITMAP *sheet, int language) {
  const int l = language - 1;
  return shows_piece(shot, sheet, 158 * l, 151, 156, 29, 585, 85) &&
         shows_piece(shot, sheet, 114 * l, 335, 114, 21, 610, 65) &&
         shows_piece(shot, sheet, 114 * l, 375, 114, 21, 610, 336);
}

struct way_in_case {
  int language;
  bool quit_by_escape; // otherwise by the menu's last bar
};

class way_in : public ::testing::TestWithParam<way_in_case> {};

TEST_P(way_in, reaches_a_board_in_the_chosen_language_and_comes_back_to_the_menu) {
  const way_in_case c = GetParam();
  game_run game;
  game.start();
  ASSERT_TRUE(game.find_window()) << game.log();
  ASSERT_EQ(game.enter_level(c.language, 1), "") << game.log();
  BITMAP *shot = game.screenshot_when([&](BITMAP *s) { return board_in_language(s, game.sheet(), c.language); }, 10);
  EXPECT_TRUE(board_in_language(shot, game.sheet(), c.language));
  EXPECT_FALSE(board_in_language(shot, game.sheet(), 3 - c.language));
  destroy_bitmap(shot);

  // Nothing taken yet: the save button leaves the board without a save, back to the menu.
  game.click(650, 546);
  game.move_to(700, 560);
  shot = game.screenshot_when([&](BITMAP *s) { return menu_shown(s, game.sheet(), c.language); }, 10);
  EXPECT_TRUE(menu_shown(shot, game.sheet(), c.language));
  destroy_bitmap(shot);

  if (c.quit_by_escape) game.press_key("Escape");
  else game.choose_bar(5);
  EXPECT_EQ(game.wait_exit(10), 0) << game.log();
}

INSTANTIATE_TEST_SUITE_P(languages, way_in, ::testing::Values(way_in_case{1, true}, way_in_case{2, false}),
                         [](const ::testing::TestParamInfo<way_in_case> &info) {
                           return info.param.language == 1 ? std::string("polish") : std::string("english");
                         });

// The flags, and the rules page risen to its first pause.
bool flags_shown(BITMAP *shot, BITMAP *sheet) { return shows_piece(shot, sheet, 0, 50, 54, 36, 340, 200); }
bool rules_risen(BITMAP *shot, BITMAP *sheet) { return shows_piece(shot, sheet, 0, 610, 500, 90, 80, 330); }

TEST(first_screens, escape_on_the_flags_and_the_close_button_on_the_rules_page_end_the_game) {
  game_run on_flags;
  on_flags.start();
  ASSERT_TRUE(on_flags.find_window()) << on_flags.log();
  BITMAP *shot = on_flags.screenshot_when([&](BITMAP *s) { return flags_shown(s, on_flags.sheet()); }, 15);
  EXPECT_TRUE(flags_shown(shot, on_flags.sheet()));
  destroy_bitmap(shot);
  on_flags.press_key("Escape");
  EXPECT_EQ(on_flags.wait_exit(10), 0) << on_flags.log();

  game_run on_rules;
  on_rules.start();
  ASSERT_TRUE(on_rules.find_window()) << on_rules.log();
  shot = on_rules.screenshot_when([&](BITMAP *s) { return flags_shown(s, on_rules.sheet()); }, 15);
  destroy_bitmap(shot);
  on_rules.click(432, 218);
  shot = on_rules.screenshot_when([&](BITMAP *s) { return rules_risen(s, on_rules.sheet()); }, 15);
  EXPECT_TRUE(rules_risen(shot, on_rules.sheet()));
  destroy_bitmap(shot);
  on_rules.close_window();
  EXPECT_EQ(on_rules.wait_exit(10), 0) << on_rules.log();
}

} // namespace
