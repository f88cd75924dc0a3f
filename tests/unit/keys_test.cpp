// Keyboard play: what each key does to the logical pointer on every kind of screen, read back
// through the same snapshot and control map as the mouse.
#include <vector>

#include "tests/unit/game_fixture.h"

namespace {

// TearDown releases every key from key_none up to key_count, so no held key or its button carries
// into the next test, then hides the cursor, turns keys off and clears the mouse.
class keys : public ::testing::Test {
protected:
  logical_pointer pointer{-1, -1, 0};

  void TearDown() override {
    for (int k = key_none; k < key_count; k++) release_key(static_cast<game_key>(k), pointer);
    hide_keyboard_cursor();
    use_keys(keys_off);
    put_mouse(0, 0, 0);
    poll_input();
  }
};

struct board_case {
  int level;
  std::vector<game_key> presses;
  int control, buttons;
};

// Controls are numbered from 1 row by row, so column 0 of row 0 is control 1 and each row adds
// board_side.
int field(int column, int row) { return row * board_side + column + 1; }

TEST_F(keys, reach_every_control_of_the_board_with_the_button_it_needs) {
  // The cases expect a pointer with no position to start at field (6, 6): one left gives (5, 6),
  // and seven ups or seven rights wrap round to (6, 12) and (0, 6).
  const board_case cases[] = {
      {1, {key_left}, field(5, 6), 0},
      {1, {key_act}, field(6, 6), left_click},
      {1, {key_turn}, field(6, 6), right_click},
      {1, {key_up, key_up, key_up, key_up, key_up, key_up, key_up}, field(6, 12), 0}, // wraps
      {1, {key_right, key_right, key_right, key_right, key_right, key_right, key_right}, field(0, 6), 0},
      {1, {key_down, key_left, key_act}, field(5, 7), left_click},
      {1, {key_digit}, reserve_slots, left_click},
      {3, {static_cast<game_key>(key_digit + 7)}, reserve_slots + 7, left_click},
      {2, {static_cast<game_key>(key_digit + 3)}, reserve_slots + 3, left_click},
      {1, {key_restart}, restart_button, left_click},
      {1, {key_info}, info_button, left_click},
      {1, {key_save}, save_button, left_click},
  };
  for (const board_case &c : cases) {
    prepare_test_board(c.level, 1, 1);
    use_keys(keys_board);
    pointer = {-1, -1, 0};
    std::vector<game_key> presses = c.presses;
    // Every key but the last is pressed and released; the last stays down so its button is still
    // held when the control map is read.
    for (size_t n = 0; n + 1 < presses.size(); n++) {
      press_key(presses[n], pointer);
      release_key(presses[n], pointer);
    }
    press_key(presses.back(), pointer);
    // The logical pointer becomes the live mouse, poll_input takes the snapshot and hit_test finds
    // the control, as a frame would with a real mouse.
    put_mouse(pointer.x, pointer.y, pointer.buttons);
    poll_input();
    hit_test();
    EXPECT_EQ(hover_control, c.control) << "level " << c.level << ", case ending in key " << presses.back();
    EXPECT_EQ(mouse_b_now, c.buttons);
    release_key(presses.back(), pointer);
    EXPECT_EQ(pointer.buttons, 0);
  }
}

TEST_F(keys, beyond_the_levels_reserve_and_on_screens_without_keys_do_nothing) {
  prepare_test_board(2, 1, 1);
  use_keys(keys_board);
  pointer = {123, 45, 0};
  // key_digit is the first reserve slot, so key_digit + 4 asks for a fifth slot, which the cases
  // above show exists on level 3 only.
  EXPECT_FALSE(press_key(static_cast<game_key>(key_digit + 4), pointer)); // the normal level has four slots
  EXPECT_FALSE(press_key(key_other, pointer));
  use_keys(keys_off);
  EXPECT_FALSE(press_key(key_act, pointer));
  EXPECT_EQ(pointer.x, 123);
  EXPECT_EQ(pointer.y, 45);
  EXPECT_EQ(pointer.buttons, 0);
}

TEST_F(keys, a_held_key_holds_its_button_until_it_comes_up_and_does_not_press_twice) {
  prepare_test_board(1, 1, 1);
  use_keys(keys_board);
  EXPECT_TRUE(press_key(key_info, pointer));
  EXPECT_TRUE(key_holds_button(key_info));
  // A repeat of a held key returns false and leaves the button held; a second release also returns
  // false.
  EXPECT_FALSE(press_key(key_info, pointer)); // the key's repeat
  EXPECT_EQ(pointer.buttons, left_click);
  EXPECT_TRUE(release_key(key_info, pointer));
  EXPECT_EQ(pointer.buttons, 0);
  EXPECT_FALSE(release_key(key_info, pointer));
}

struct list_case {
  key_layout layout;
  std::vector<game_key> presses;
  int target, buttons; // the rectangle the pointer is in (-1 none)
};

TEST_F(keys, choose_and_click_in_the_lists_of_the_other_screens) {
  // Five 10 by 10 bars stacked 20 pixels apart, so a pointer can be in one bar at most.
  const key_rectangle bars[] = {{0, 0, 9, 9}, {0, 20, 9, 29}, {0, 40, 9, 49}, {0, 60, 9, 69}, {0, 80, 9, 89}};
  const list_case cases[] = {
      {keys_menu, {key_down}, 0, 0},
      {keys_menu, {key_up}, 4, 0},
      {keys_menu, {key_up, key_down}, 0, 0},
      {keys_menu, {key_down, key_act}, 0, left_click},
      {keys_menu, {key_act}, 0, 0}, // the first Enter only shows the cursor
      {keys_menu, {static_cast<game_key>(key_digit + 2)}, 2, left_click},
      {keys_list, {static_cast<game_key>(key_digit + 2)}, -1, 0},
      {keys_flags, {key_left}, 0, 0},
      {keys_flags, {key_right}, 4, 0},
      {keys_flags, {key_right, key_right}, 4, 0}, // no wrap between the flags
      {keys_flags, {key_left, key_right, key_left}, 0, 0},
      {keys_button, {key_act}, 0, left_click},
      {keys_any, {key_other}, -1, left_click},
  };
  for (const list_case &c : cases) {
    if (c.layout == keys_button) use_keys(c.layout, {bars[0]});
    else use_keys(c.layout, {bars[0], bars[1], bars[2], bars[3], bars[4]});
    pointer = {-1, -1, 0};
    // Each key is released before it is pressed, so a key that appears twice in a case, as in two
    // rights, counts as a fresh press rather than a repeat.
    for (game_key k : c.presses) {
      release_key(k, pointer);
      press_key(k, pointer);
    }
    // Stays -1 when the pointer lies in no bar, as the keys_list and keys_any cases expect.
    int inside = -1;
    for (int n = 0; n < 5; n++)
      if (pointer.x >= bars[n].left && pointer.x <= bars[n].right && pointer.y >= bars[n].top && pointer.y <= bars[n].bottom)
        inside = n;
    EXPECT_EQ(inside, c.target) << "layout " << c.layout << ", last key " << c.presses.back();
    EXPECT_EQ(pointer.buttons, c.buttons) << "layout " << c.layout << ", last key " << c.presses.back();
    for (game_key k : c.presses) release_key(k, pointer);
  }
}

TEST_F(keys, the_cursor_frames_what_a_key_acts_on_until_the_mouse_moves) {
  prepare_test_board(1, 1, 1);
  use_keys(keys_board);
  key_rectangle where;
  EXPECT_FALSE(keyboard_cursor(where));
  press_key(key_right, pointer);
  ASSERT_TRUE(keyboard_cursor(where));
  // One right from the start moves the cursor to field (7, 6), framed at that field's corner and
  // one tile wide.
  EXPECT_EQ(where.left, field_corner_x(field(7, 6)));
  EXPECT_EQ(where.top, field_corner_y(field(7, 6)));
  EXPECT_EQ(where.right - where.left + 1, tile_size);
  hide_keyboard_cursor();
  EXPECT_FALSE(keyboard_cursor(where));
}

} // namespace
