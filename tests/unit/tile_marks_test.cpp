// Marked tiles: switching the set repaints every tile shown from the board model and nothing else,
// switching back restores the picture exactly, and the rules decide every move the same with
// either set.
#include <cstring>

#include "tests/support/full_board.h"
#include "tests/unit/game_fixture.h"

namespace {

// The controls that hold a tile on the easy level: the board, the two slots and eight reserve slots.
bool inside_a_tile_control(int x, int y) {
  for (int id = 1; id <= control_count; id++)
    if (x >= field_x[id] && x < field_x[id] + tile_size && y >= field_y[id] && y < field_y[id] + tile_size) return true;
  return false;
}

class tile_marks : public ::testing::Test {
protected:
  int gap = 0;
  void SetUp() override {
    gap = fill_all_but_one(1, 1, 1);
    generate_next_tile();
  }
  void TearDown() override {
    marked_tiles = false;
    use_tile_marks();
  }
};

TEST_F(tile_marks, repaint_every_tile_shown_and_nothing_else_and_switch_back_exactly) {
  put_in_slot({{0, 1, 5, 10, 15}});
  const bitmap_ptr plain = copy_of(back_buffer);
  marked_tiles = true;
  ASSERT_TRUE(use_tile_marks());
  EXPECT_FALSE(use_tile_marks()) << "the set was switched twice";

  int changed_outside = 0;
  for (int y = 0; y < scene_height; y++)
    for (int x = 0; x < scene_width; x++)
      if (getpixel(back_buffer, x, y) != getpixel(plain.get(), x, y) && !inside_a_tile_control(x, y)) changed_outside++;
  EXPECT_EQ(changed_outside, 0);
  // Every tile on the board, in the slots and in the reserve carries marks; every probe reads as before.
  std::vector<int> tiles;
  for (int k = 1; k <= field_count; k++)
    if (board_tiles[k][1] != no_tile) tiles.push_back(k);
  for (int id : {static_cast<int>(active_slot), static_cast<int>(preview_slot), static_cast<int>(reserve_slots)}) tiles.push_back(id);
  for (int id : tiles) {
    EXPECT_FALSE(same_pixels(back_buffer, plain.get(), field_x[id], field_y[id], tile_size, tile_size)) << "control " << id;
    const quadrant_colours now = read_quadrants(back_buffer, field_x[id], field_y[id]);
    const quadrant_colours before = read_quadrants(plain.get(), field_x[id], field_y[id]);
    EXPECT_EQ(0, std::memcmp(&now, &before, sizeof now)) << "control " << id;
  }
  EXPECT_TRUE(same_pixels(back_buffer, plain.get(), field_x[gap], field_y[gap], tile_size, tile_size));

  marked_tiles = false;
  ASSERT_TRUE(use_tile_marks());
  EXPECT_TRUE(same_pixels(back_buffer, plain.get(), 0, 0, scene_width, scene_height));
}

TEST_F(tile_marks, leave_every_move_on_the_gap_decided_as_with_plain_tiles) {
  // The tile that fits the gap waits in reserve slot 1: in each of its four turns it is put on the
  // gap with each set, from the same board.
  const bitmap_ptr board = copy_of(back_buffer);
  int tile[5];
  std::memcpy(tile, reserve_tiles[1], sizeof tile);
  for (int turn = 0; turn < 4; turn++) {
    int placed[2];
    for (bool marks : {false, true}) {
      blit(board.get(), back_buffer, 0, 0, 0, 0, scene_width, scene_height);
      remaining = 1;
      board_tiles[gap][1] = no_tile;
      marked_tiles = marks;
      use_tile_marks();
      put_in_slot({{0, tile[1], tile[2], tile[3], tile[4]}});
      press_on(gap, left_click);
      place_active_tile();
      placed[marks] = remaining == 0;
    }
    EXPECT_EQ(placed[0], placed[1]) << "turn " << turn;
    if (turn == 0) {
      EXPECT_TRUE(placed[0]) << "the fitting tile was refused";
    }
    for (int i = 1; i <= 4; i++) tile[i] = quarter_turn(tile[i]);
  }
}

} // namespace
