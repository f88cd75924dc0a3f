/*
 * Helpers that read the game window through screenshots, by comparing single pixels at fixed probe
 * points with exact colours. shot_when wraps each screenshot in a picture that frees it, and the
 * other readers take the raw bitmap from it. take_tile chains them: it waits for an empty active
 * slot and a tile in the preview, clicks, then waits until the slot shows the same four colours.
 */
#include "tests/e2e/board_reading.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

picture shot_when(game_run &game, const std::function<bool(BITMAP *)> &shows, double seconds) {
  // The picture owns the bitmap and frees it with destroy_bitmap; a null screenshot throws instead
  // of returning an empty picture.
  picture shot(game.screenshot_when(shows, seconds), destroy_bitmap);
  if (!shot) throw std::runtime_error("no screenshot of the window");
  return shot;
}

// makecol packs the colour for the current colour depth, so only an exact match counts.
bool colour_is(BITMAP *shot, int x, int y, int r, int g, int b) { return getpixel(shot, x, y) == makecol(r, g, b); }

bool empty_at(BITMAP *shot, int x, int y) { return colour_is(shot, x + 5, y + 5, 110, 110, 110); }

bool banner_shown(BITMAP *shot) { return colour_is(shot, 195, 270, 99, 99, 99) && colour_is(shot, 190, 215, 0, 0, 0); }

bool board_ready(BITMAP *shot) {
  int inactive = 0;
  for (int k = 1; k <= 169; k++)
    if (colour_is(shot, corner_x(k) + 15, corner_y(k) + 5, 83, 82, 84)) inactive++;
  // The board has 13 x 13 = 169 fields; 88 is 169 minus the 81 of the 9x9 block.
  return inactive == 88 && banner_shown(shot);
}

quadrants read_tile(BITMAP *shot, int x, int y) {
  // Probes in the order of side: top (20,11), right (27,20), bottom (20,27), left (11,20).
  return {{getpixel(shot, x + 20, y + 11), getpixel(shot, x + 27, y + 20), getpixel(shot, x + 20, y + 27),
           getpixel(shot, x + 11, y + 20)}};
}

bool is_tile(const quadrants &q) {
  for (int c : q.side)
    if (c != makecol(240, 228, 66) && c != makecol(0, 118, 190) && c != makecol(213, 94, 0) &&
        c != makecol(86, 208, 250))
      return false;
  return true;
}

std::string describe(const quadrants &q) {
  std::string text;
  for (int c : q.side)
    text += "(" + std::to_string(getr(c)) + "," + std::to_string(getg(c)) + "," + std::to_string(getb(c)) + ") ";
  return text;
}

int pixels_of(BITMAP *shot, const area &where, int r, int g, int b) {
  int count = 0;
  // Both bounds are inclusive: {0, 0, 1, 1} counts 4 pixels.
  for (int y = where.top; y <= where.bottom; y++)
    for (int x = where.left; x <= where.right; x++)
      if (colour_is(shot, x, y, r, g, b)) count++;
  return count;
}

bool exists(const game_run &game, const std::string &name) {
  return access((game.folder + "/" + name).c_str(), F_OK) == 0;
}

bool counter_shows(BITMAP *shot, BITMAP *counter) {
  // 37 rows, y 210 to 246, across the counter's width from x 580.
  for (int j = 0; j < 247 - 210; j++)
    for (int i = 0; i < counter->w; i++)
      if (getpixel(shot, 580 + i, 210 + j) != getpixel(counter, i, j)) return false;
  return true;
}

quadrants take_tile(game_run &game) {
  // The preview is drawn with the first frame of play, after the board has slid in.
  picture before = shot_when(
      game, [](BITMAP *s) { return empty_at(s, active_x, active_y) && is_tile(read_tile(s, preview_x, preview_y)); });
  EXPECT_TRUE(empty_at(before.get(), active_x, active_y)) << "the active slot is not empty before a take";
  const quadrants preview = read_tile(before.get(), preview_x, preview_y);
  EXPECT_TRUE(is_tile(preview)) << "no tile in the preview: " << describe(preview);
  // Corner plus 19 clicks the slot's middle.
  game.click(active_x + 19, active_y + 19);
  picture after = shot_when(game, [&](BITMAP *s) { return read_tile(s, active_x, active_y) == preview; });
  const quadrants taken = read_tile(after.get(), active_x, active_y);
  EXPECT_EQ(taken, preview) << "taken " << describe(taken) << "but the preview showed " << describe(preview);
  return taken;
}

void save_and_leave(game_run &game, int language) {
  game.click(650, 546);
  game.move_to(700, 560);
  picture menu = shot_when(game, [&](BITMAP *s) { return menu_shown(s, game.sheet(), language); });
  // A failed ASSERT only returns from this function, so callers must check for the fatal failure
  // themselves.
  ASSERT_TRUE(menu_shown(menu.get(), game.sheet(), language)) << "the save button did not lead to the menu";
}
