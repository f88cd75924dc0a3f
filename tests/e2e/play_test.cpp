// In the real window, with real clicks on the easy board: taking the next tile, turning it,
// placing it, and parking it in the reserve and taking it back, each seen on the screen.
#include "tests/e2e/board_reading.h"
#include "tests/e2e/harness.h"

#include <gtest/gtest.h>
#include <loadpng.h>

#include <string>

namespace {

constexpr int reserve_left = 582, reserve_top = 360, reserve_step = 43;
constexpr int middle_field = 85; // row 7, column 7 of 13: the middle of the free block

// Reserve slot n = 1..8: two rows of four.
int reserve_corner_x(int n) { return reserve_left + reserve_step * ((n - 1) % 4); }
int reserve_corner_y(int n) { return reserve_top + reserve_step * ((n - 1) / 4); }

// A quarter turn clockwise: the new top is the old left, the new right the old top, and so on.
quadrants turned(const quadrants &q) { return {{q.side[3], q.side[0], q.side[1], q.side[2]}}; }

bool uniform(const quadrants &q) { return q.side[0] == q.side[1] && q.side[1] == q.side[2] && q.side[2] == q.side[3]; }

// Free fields of the 9x9 block that read the empty grey: all 81 once the start banner is gone.
int empty_block_fields(BITMAP *shot) {
  int count = 0;
  for (int r = 2; r <= 10; r++)
    for (int c = 2; c <= 10; c++)
      if (empty_at(shot, 50 + 39 * c, 50 + 39 * r)) count++;
  return count;
}

// Left click on reserve slot n with a tile in the active slot: the tile moves there.
void park_tile(game_run &game, int n, const quadrants &tile) {
  const int x = reserve_corner_x(n), y = reserve_corner_y(n);
  game.click(x + 19, y + 19);
  picture shot =
      shot_when(game, [&](BITMAP *s) { return empty_at(s, active_x, active_y) && read_tile(s, x, y) == tile; });
  EXPECT_TRUE(empty_at(shot.get(), active_x, active_y)) << "the active slot still holds the parked tile";
  EXPECT_EQ(read_tile(shot.get(), x, y), tile) << "reserve slot " << n;
}

TEST(play, takes_turns_places_parks_and_takes_back_a_tile_with_real_clicks) {
  game_run game;
  game.start();
  ASSERT_TRUE(game.find_window()) << game.log();
  ASSERT_EQ(game.enter_level(1, 1), "") << game.log();
  picture counter_81(counter_picture(game.folder, 81), destroy_bitmap);
  picture counter_80(counter_picture(game.folder, 80), destroy_bitmap);

  picture shot = shot_when(game, board_ready);
  ASSERT_TRUE(shot && board_ready(shot.get())) << "the easy board with its start banner never showed";
  EXPECT_LT(empty_block_fields(shot.get()), 81);
  EXPECT_TRUE(counter_shows(shot.get(), counter_81.get()));

  // The first take removes the banner and brings the preview's tile into the active slot.
  quadrants tile = take_tile(game);
  shot = shot_when(game, [](BITMAP *s) { return !banner_shown(s); });
  EXPECT_FALSE(banner_shown(shot.get())) << "the start banner stayed after the first take";
  EXPECT_EQ(empty_block_fields(shot.get()), 81);

  // A uniform tile cannot be turned: park such tiles in the second reserve row and take again.
  // The preview never offers a tile already parked, so this ends after two colours at most.
  for (int n = 5; uniform(tile) && n <= 8; n++) {
    park_tile(game, n, tile);
    tile = take_tile(game);
  }
  ASSERT_FALSE(uniform(tile)) << "only uniform tiles were offered: " << describe(tile);

  // A right click on a board field turns the tile in the slot clockwise and places nothing.
  const int fx = corner_x(middle_field), fy = corner_y(middle_field);
  const quadrants turned_tile = turned(tile);
  game.click(fx + 19, fy + 19, 3);
  shot = shot_when(game, [&](BITMAP *s) { return read_tile(s, active_x, active_y) == turned_tile; });
  EXPECT_EQ(read_tile(shot.get(), active_x, active_y), turned_tile)
      << "before " << describe(tile) << "after " << describe(read_tile(shot.get(), active_x, active_y));
  EXPECT_TRUE(empty_at(shot.get(), fx, fy)) << "the right click put something on the field";

  // A left click on the free middle field places the turned tile there and empties the slot.
  game.click(fx + 19, fy + 19);
  shot = shot_when(game, [&](BITMAP *s) {
    return !empty_at(s, fx, fy) && empty_at(s, active_x, active_y) && counter_shows(s, counter_80.get());
  });
  EXPECT_FALSE(empty_at(shot.get(), fx, fy)) << "the field stayed empty";
  EXPECT_EQ(read_tile(shot.get(), fx, fy), turned_tile) << describe(read_tile(shot.get(), fx, fy));
  EXPECT_TRUE(empty_at(shot.get(), active_x, active_y)) << "the active slot still shows a tile";
  EXPECT_TRUE(counter_shows(shot.get(), counter_80.get())) << "the counter does not read 80";

  // Another tile goes to reserve slot 1 and comes back from it unchanged.
  const quadrants second = take_tile(game);
  park_tile(game, 1, second);
  const int rx = reserve_corner_x(1), ry = reserve_corner_y(1);
  game.click(rx + 19, ry + 19);
  shot =
      shot_when(game, [&](BITMAP *s) { return empty_at(s, rx, ry) && read_tile(s, active_x, active_y) == second; });
  EXPECT_TRUE(empty_at(shot.get(), rx, ry)) << "reserve slot 1 still shows the tile";
  EXPECT_EQ(read_tile(shot.get(), active_x, active_y), second) << describe(read_tile(shot.get(), active_x, active_y));
  EXPECT_EQ(read_tile(shot.get(), fx, fy), turned_tile) << "the placed tile changed";
  EXPECT_TRUE(counter_shows(shot.get(), counter_80.get())) << "parking changed the counter";

  game.press_key("Escape");
  EXPECT_EQ(game.wait_exit(10), 0) << game.log();
}

} // namespace
