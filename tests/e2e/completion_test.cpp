// In the real window: the last tile of a stage placed on a board resumed from a save, the banner
// and its button, the next stage; the end of a level with its caption and button, on to the next
// level; the end of the hard level through the closing gallery back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/board_reading.h"
#include "tests/e2e/harness.h"
#include "tests/support/full_board.h"

namespace {

constexpr int polish = 1, english = 2;
constexpr int easy = 1, normal = 2, hard = 3;

// The stage markers of the side panel: exactly `stage` of the three lit.
bool stage_markers(BITMAP *shot, BITMAP *sheet, int stage) {
  for (int s = 1; s <= 3; s++)
    if (shows_piece(shot, sheet, 511, 40, 20, 21, 571 + 43 * s, 168) != (s <= stage)) return false;
  return true;
}

// The level's name in the side panel, in `language`.
bool level_name(BITMAP *shot, BITMAP *sheet, int level, int language) {
  return shows_piece(shot, sheet, 158 * (language - 1), 122 + 29 * level, 156, 29, 585, 85);
}

// The banner at its full size with the line of the stage in green and its button.
bool banner_waits(BITMAP *shot, BITMAP *sheet) {
  return pixels_of(shot, {213, 278, 480, 296}, 23, 163, 23) > 40 && shows_piece(shot, sheet, 500, 430, 79, 21, 264, 321);
}

// The level's caption in its light colour, and the button's filled inside under it.
bool level_caption_waits(BITMAP *shot) {
  return pixels_of(shot, {250, 459, 550, 476}, 220, 240, 120) > 40 && colour_is(shot, 362, 510, 76, 87, 27);
}

// The closing caption uncovered whole and the gallery's button filled.
bool gallery_waits(BITMAP *shot, BITMAP *sheet, int language) {
  return shows_piece(shot, sheet, 5, 526 + 24 * language, 539, 24, 130, 290) && colour_is(shot, 362, 510, 76, 87, 27);
}

// Saves a board of `level` and `stage` one move from full, starts the game on it in `language`,
// then places its last tile: the parked tile back into the slot, then onto the free field. Waits
// for the banner.
void finish_saved_board(game_run &game, int language, int level, int stage) {
  const int gap = save_nearly_full_board(game.folder, level, stage, language);
  ASSERT_GT(gap, 0) << "no board could be saved in " << game.folder;
  game.start();
  ASSERT_TRUE(game.find_window()) << game.log();
  ASSERT_EQ(game.enter_level(language, level), "") << game.log();
  picture counter_1(counter_picture(game.folder, 1), destroy_bitmap);
  picture resumed = shot_when(game, [&](BITMAP *s) { return counter_shows(s, counter_1.get()); });
  ASSERT_TRUE(counter_shows(resumed.get(), counter_1.get())) << "the saved board did not come back";
  ASSERT_TRUE(is_tile(read_tile(resumed.get(), 582, 360))) << "no tile parked in reserve slot 1";

  game.click(582 + 19, 360 + 19);
  picture taken = shot_when(game, [](BITMAP *s) { return is_tile(read_tile(s, active_x, active_y)); });
  ASSERT_TRUE(is_tile(read_tile(taken.get(), active_x, active_y))) << "the parked tile did not come back";
  game.click(corner_x(gap) + 19, corner_y(gap) + 19);
  game.move_to(303, 420); // away from the banner's button
  picture banner = shot_when(game, [&](BITMAP *s) { return banner_waits(s, game.sheet()); });
  ASSERT_TRUE(banner_waits(banner.get(), game.sheet())) << "no banner after the last tile";
}

// The stage button, then the level's photograph with its caption and button.
void confirm_stage_then_see_level_caption(game_run &game) {
  game.click(303, 333);
  game.move_to(400, 420); // away from the level button
  picture caption = shot_when(game, level_caption_waits);
  ASSERT_TRUE(level_caption_waits(caption.get())) << "no caption of the completed level";
}

TEST(completion, the_last_tile_of_a_stage_brings_the_banner_and_its_button_the_next_stage) {
  game_run game;
  ASSERT_NO_FATAL_FAILURE(finish_saved_board(game, polish, easy, 1));
  EXPECT_FALSE(exists(game, "grafika/g1.bmp")) << "the finished stage's save would come back";

  game.click(303, 333);
  game.move_to(700, 300);
  picture next = shot_when(game, [&](BITMAP *s) { return board_ready(s) && stage_markers(s, game.sheet(), 2); });
  EXPECT_TRUE(board_ready(next.get())) << "no fresh easy board after the banner";
  EXPECT_TRUE(stage_markers(next.get(), game.sheet(), 2)) << "the next board is not the second stage";
  game.press_key("Escape");
  EXPECT_EQ(game.wait_exit(10), 0) << game.log();
}

TEST(completion, the_easy_level_ends_with_its_caption_and_goes_on_to_the_normal_level) {
  game_run game;
  ASSERT_NO_FATAL_FAILURE(finish_saved_board(game, english, easy, 3));
  ASSERT_NO_FATAL_FAILURE(confirm_stage_then_see_level_caption(game));

  game.click(400, 513);
  game.move_to(700, 300);
  const auto normal_board = [&](BITMAP *s) {
    return banner_shown(s) && level_name(s, game.sheet(), normal, english) && stage_markers(s, game.sheet(), 1);
  };
  picture next = shot_when(game, normal_board);
  EXPECT_TRUE(normal_board(next.get())) << "no first stage of the normal level after the caption";
  game.press_key("Escape");
  EXPECT_EQ(game.wait_exit(10), 0) << game.log();
}

TEST(completion, the_hard_level_ends_in_the_gallery_and_its_button_leads_to_the_menu) {
  game_run game;
  ASSERT_NO_FATAL_FAILURE(finish_saved_board(game, polish, hard, 3));
  EXPECT_FALSE(exists(game, "grafika/g3.bmp"));
  ASSERT_NO_FATAL_FAILURE(confirm_stage_then_see_level_caption(game));

  game.click(400, 513);
  game.move_to(700, 300);
  picture gallery = shot_when(game, [&](BITMAP *s) { return gallery_waits(s, game.sheet(), polish); });
  ASSERT_TRUE(gallery_waits(gallery.get(), game.sheet(), polish)) << "no gallery after the hard level";

  game.click(400, 515);
  game.move_to(700, 560);
  picture menu = shot_when(game, [&](BITMAP *s) { return menu_shown(s, game.sheet(), polish); });
  ASSERT_TRUE(menu_shown(menu.get(), game.sheet(), polish)) << "the gallery did not lead to the menu";
  game.choose_bar(5);
  EXPECT_EQ(game.wait_exit(10), 0) << game.log();
}

TEST(completion, the_close_button_ends_the_game_while_the_level_caption_waits) {
  game_run game;
  ASSERT_NO_FATAL_FAILURE(finish_saved_board(game, polish, easy, 3));
  ASSERT_NO_FATAL_FAILURE(confirm_stage_then_see_level_caption(game));
  game.close_window();
  EXPECT_EQ(game.wait_exit(10), 0) << game.log();
}

} // namespace
