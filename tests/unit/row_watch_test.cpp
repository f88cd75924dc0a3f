// Watched bitmaps hear of every row, and the columns in it, that each drawing call writes, whatever
// the call, so that a copy that looks only there never leaves a stale pixel; showing the scene
// and the window rely on it.
#include <functional>

#include "tests/unit/game_fixture.h"

namespace {

// The union of everything reported for the current drawing call; hear_rows only ever widens it.
int first_heard, last_heard;
column_span heard_columns;
void hear_rows(BITMAP *, int first, int last, column_span columns) {
  first_heard = std::min(first_heard, first);
  last_heard = std::max(last_heard, last);
  // Column spans are half-open: left is the first written column and right is one past the last,
  // as the checks below use x < right.
  heard_columns = {std::min(heard_columns.left, columns.left), std::max(heard_columns.right, columns.right)};
}

TEST(watched_rows, every_drawing_call_reports_the_rows_it_changed) {
  struct drawing {
    const char *name;
    std::function<void(BITMAP *)> draw;
  } drawings[] = {
      {"blit", [](BITMAP *b) { blit(sprite_sheet, b, 0, 0, 10, 20, 100, 50); }},
      {"blit within", [](BITMAP *b) { blit(b, b, 0, 300, 5, 500, 300, 40); }},
      {"masked_blit", [](BITMAP *b) { masked_blit(sprite_sheet, b, 0, 50, 340, 200, 54, 36); }},
      {"draw_sprite", [](BITMAP *b) { draw_sprite(b, tile_scratch, 200, 560); }},
      {"stretch_blit", [](BITMAP *b) { stretch_blit(sprite_sheet, b, 0, 50, 54, 36, 331, 195, 71, 46); }},
      {"masked_stretch_blit", [](BITMAP *b) { masked_stretch_blit(sprite_sheet, b, 0, 50, 54, 36, 30, 95, 71, 46); }},
      {"text", [](BITMAP *b) { textprintf_centre_ex(b, font_arial16, 400, 460, makecol(220, 240, 120), -1, "Gra"); }},
      {"line", [](BITMAP *b) { line(b, 0, 599, 799, 599, makecol(50, 50, 50)); }},
      {"rect", [](BITMAP *b) { rect(b, 10, 10, 50, 70, makecol(1, 2, 3)); }},
      {"rectfill", [](BITMAP *b) { rectfill(b, 10, 110, 50, 170, makecol(1, 2, 3)); }},
      {"floodfill", [](BITMAP *b) { rect(b, 10, 300, 90, 380, 0); floodfill(b, 50, 340, makecol(9, 9, 9)); }},
      {"rotate_sprite", [](BITMAP *b) { rotate_sprite(b, tile_scratch, 600, 100, itofix(11)); }},
      {"clear", [](BITMAP *b) { clear_to_color(b, makecol(7, 7, 7)); }},
  };
  // A solid colour in tile_scratch gives draw_sprite and rotate_sprite pixels that differ from the
  // picture they are drawn over.
  clear_to_color(tile_scratch, makecol(200, 10, 10));
  BITMAP *watched = create_bitmap(scene_width, scene_height);
  BITMAP *before = create_bitmap(scene_width, scene_height);
  BITMAP *picture = load_bitmap("grafika/r1.jpg", nullptr);
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(watch_rows(watched, hear_rows));
  for (const drawing &d : drawings) {
    // Every case starts from the same picture, and before keeps a copy of it, so the pixels a call
    // changes can be found by comparison.
    blit(picture, watched, 0, 0, 0, 0, scene_width, scene_height);
    blit(watched, before, 0, 0, 0, 0, scene_width, scene_height);
    // The span starts empty, with first above last and left past right, so the first report sets
    // it through min and max.
    first_heard = scene_height, last_heard = -1, heard_columns = {scene_width, 0};
    // The per-row marks are cleared too, so that written_columns shows only what this call wrote.
    clear_written_marks(watched);
    d.draw(watched);
    int changed = 0;
    for (int y = 0; y < scene_height; y++)
      for (int x = 0; x < scene_width; x++) {
        // Only changed pixels are checked, so a call that reports more than it changed still
        // passes; what must not happen is a change outside both the reports and the marks.
        if (getpixel(watched, x, y) == getpixel(before, x, y)) continue;
        changed++;
        const column_span marked = written_columns(watched, y);
        EXPECT_TRUE(y >= first_heard && y <= last_heard && x >= heard_columns.left && x < heard_columns.right)
            << d.name << ": " << x << "," << y << " changed unheard";
        EXPECT_TRUE(x >= marked.left && x < marked.right) << d.name << ": " << x << "," << y << " changed unmarked";
        // After the first failure the rest of that row is skipped, so one bad call cannot flood
        // the output with a message per pixel.
        if (HasFailure()) break;
      }
    // A case that changes no pixel would check nothing, so it must change at least one.
    EXPECT_GT(changed, 0) << d.name << " drew nothing: the case tests nothing";
  }
  destroy_bitmap(watched);
  // The watch is dropped after the bitmap is destroyed, and rows_watched must then report it gone.
  forget_watch(watched);
  EXPECT_FALSE(rows_watched(watched));
  destroy_bitmap(before);
  destroy_bitmap(picture);
}

// The scene shown after any change, to back_buffer or straight to the screen, is back_buffer whole,
// though the rows nobody wrote are not looked at; and a new back_buffer is looked at whole.
TEST(watched_rows, showing_the_scene_misses_no_change) {
  prepare_test_board(1, 1, 2);
  // One showing first brings the screen level with back_buffer, so each comparison below follows
  // from only the one change before it.
  show_scene();
  const std::function<void()> changes[] = {
      [] { draw_sprite(back_buffer, tile_scratch, field_x[85], field_y[85]); },
      [] { masked_blit(sprite_sheet, back_buffer, 300, 330, 585, 462, 171, 31); },
      [] { rectfill(screen, 0, 0, 799, 3, makecol(255, 0, 0)); },
      [] { putpixel(screen, 799, 599, makecol(0, 255, 0)); },
      [] { load_picture_into(&back_buffer, "grafika/r2.jpg"); },
      [] { blit(board_snapshot, screen, 0, 0, 0, 0, scene_width, scene_height); },
  };
  int n = 0;
  // The changes write to back_buffer or straight to the screen, and one replaces back_buffer
  // whole; after each, showing the scene must leave the screen equal to back_buffer again.
  for (const auto &change : changes) {
    change();
    show_scene();
    EXPECT_TRUE(same_pixels(screen, back_buffer, 0, 0, scene_width, scene_height)) << "change " << n;
    n++;
  }
}

} // namespace
