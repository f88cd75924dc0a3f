// The program's ways out: the closing line wipe paints every row of the screen in the closing
// grey, and a start that cannot get the memory for one of its pictures names it and gives up.
#include <cstdlib>
#include <string>

#include "tests/unit/game_fixture.h"

namespace {

TEST(shutdown, exit_wipe_paints_every_row_grey) {
  clear_to_color(screen, rgb(0, 0, 200));
  exit_wipe();
  const int grey = rgb(50, 50, 50);
  for (int y = 0; y < scene_height; y++) {
    EXPECT_EQ(getpixel(screen, 0, y), grey) << y;
    EXPECT_EQ(getpixel(screen, scene_width - 1, y), grey) << y;
  }
  set_board_colours(); // the wipe takes the empty grey for its own at the very end
}

// The library's own hook for making bitmaps stands in for a memory that runs out: once the window
// is open and its screen watched, the bitmaps after the first `bitmaps_left` cannot be made.
int bitmaps_left;
BITMAP *make_bitmap_while_memory_lasts(int depth, int width, int height) {
  if (rows_watched(screen) && bitmaps_left-- <= 0) return nullptr;
  system_driver->create_bitmap = nullptr; // the library's own way, this once
  BITMAP *made = create_bitmap_ex(depth, width, height);
  system_driver->create_bitmap = make_bitmap_while_memory_lasts;
  return made;
}

// In a process of its own: starts the game afresh, its window on SDL's display that shows nothing,
// with memory for `bitmaps` more bitmaps once the window is open; exits 0 if the start went
// through and 1 if it gave up, as the program does.
void start_with_memory_for(int bitmaps) {
  free_resources();
  destroy_bitmap(screen);
  screen = nullptr;
  SYSTEM_DRIVER *none = system_driver; // the same driver comes back when the start installs it
  allegro_exit();
  none->create_bitmap = make_bitmap_while_memory_lasts;
  bitmaps_left = bitmaps;
  std::exit(start_up(window_options{}) ? 0 : 1);
}

TEST(start_up, names_the_picture_it_has_no_memory_for_and_gives_up) {
  struct memory_case {
    int bitmaps;
    const char *picture; // null: memory enough
  };
  const memory_case cases[] = {
      {0, "board_snapshot \\(800x600\\)"}, {3, "tile_scratch \\(39x39\\)"}, {5, "photo_thumb \\(280x210\\)"},
      {1000, nullptr},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child starts afresh, with its own environment
  const char *kept = std::getenv("SDL_VIDEODRIVER");
  const std::string driver = kept ? kept : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  for (const memory_case &c : cases) {
    if (c.picture)
      EXPECT_EXIT(start_with_memory_for(c.bitmaps), ::testing::ExitedWithCode(1),
                  std::string("^quadrille: out of memory: cannot make the picture ") + c.picture +
                      "\\.\nClose some other programs and start the game again\\.\n$");
    else
      EXPECT_EXIT(start_with_memory_for(c.bitmaps), ::testing::ExitedWithCode(0), "^$");
  }
  if (kept)
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

} // namespace
