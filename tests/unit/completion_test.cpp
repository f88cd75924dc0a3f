// A finished stage: the banner, its English caption, its button and the curtain; after the third
// stage the level's caption, its button and the music; after the hard level the closing gallery.
// The level and gallery buttons to the edges of their rectangles.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "saves/saves.h"
#include "tests/support/full_board.h"
#include "tests/unit/game_fixture.h"

namespace {

struct box {
  int left, top, right, bottom;
};

// The smallest box round the pixels that differ between two bitmaps; left > right when none do.
box changed_box(BITMAP *before, BITMAP *after) {
  box b{scene_width, scene_height, -1, -1};
  for (int y = 0; y < scene_height; y++)
    for (int x = 0; x < scene_width; x++)
      if (getpixel(before, x, y) != getpixel(after, x, y)) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

int changed_in(BITMAP *before, BITMAP *after, int x, int y, int w, int h) {
  int count = 0;
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++) count += getpixel(before, i, j) != getpixel(after, i, j);
  return count;
}

bitmap_ptr load_picture(const char *path) { return bitmap_ptr(load_bitmap(path, nullptr), destroy_bitmap); }

// ---- the stage part's pieces -------------------------------------------------------------------

TEST(stage_banner, grows_centred_and_its_first_shrinking_frame_is_larger_than_its_last_growing_one) {
  prepare_test_board(3, 1, 1);
  struct frame {
    int i;
    box expected;
  };
  const frame frames[] = {
      {0, {228, 268, 377, 297}},
      {19, {133, 211, 472, 354}},
      {20, {128, 208, 477, 357}},
  };
  for (const frame &f : frames) {
    clear_to_color(back_buffer, rgb(0, 0, 0));
    bitmap_ptr before = copy_of(back_buffer);
    draw_banner_frame(f.i);
    const box b = changed_box(before.get(), back_buffer);
    // The banner's rounded corners are mask: its edges reach the box's sides in their middles.
    EXPECT_EQ(b.left, f.expected.left) << "frame " << f.i;
    EXPECT_EQ(b.top, f.expected.top) << "frame " << f.i;
    EXPECT_EQ(b.right, f.expected.right) << "frame " << f.i;
    EXPECT_EQ(b.bottom, f.expected.bottom) << "frame " << f.i;
  }
}

TEST(stage_cover, lies_over_the_active_slot_the_levels_reserve_slots_and_the_side_buttons) {
  for (int of_level = 1; of_level <= 3; of_level++) {
    prepare_test_board(of_level, 1, 1);
    blit(back_buffer, screen, 0, 0, 0, 0, scene_width, scene_height);
    bitmap_ptr before = copy_of(screen);
    cover_slots_and_buttons();
    // The cover is a veil: it darkens about every other pixel.
    const auto covered_area = [&](int x, int y, int w, int h) {
      return changed_in(before.get(), screen, x, y, w, h) > w * h / 3;
    };
    EXPECT_TRUE(covered_area(600, 261, 45, 45)) << "level " << of_level << ": the active slot";
    EXPECT_TRUE(covered_area(587, 464, 156, 95)) << "level " << of_level << ": the side buttons";
    const int covered = of_level == 2 ? 4 : 8;
    for (int n = 0; n < covered; n++)
      EXPECT_TRUE(covered_area(field_x[reserve_slots + n], field_y[reserve_slots + n], tile_size, tile_size))
          << "level " << of_level << ", reserve slot " << n + 1;
    // The one row of the normal level: nothing below it changes but the side buttons.
    if (of_level == 2) {
      EXPECT_EQ(changed_in(before.get(), screen, 576, 418, 180, 40), 0);
    }
  }
}

TEST(stage_text, names_the_stage_just_completed_in_the_language) {
  struct row {
    int language, stage;
    const char *text;
  };
  const row rows[] = {{1, 1, "Ukończony etap 1 "}, {1, 3, "Ukończony etap 3 "}, {2, 2, "Completed stage 2 "}};
  for (const row &r : rows) {
    prepare_test_board(1, r.stage, r.language);
    clear_to_color(back_buffer, rgb(0, 0, 0));
    print_stage_text();
    bitmap_ptr expected = copy_of(back_buffer);
    clear_to_color(expected.get(), rgb(0, 0, 0));
    textprintf_ex(expected.get(), font_f16, 213, 278, rgb(23, 163, 23), -1, "%s", r.text);
    EXPECT_TRUE(same_pixels(back_buffer, expected.get(), 0, 0, scene_width, scene_height)) << r.text;
  }
}

TEST(hover_button, lights_inside_the_enter_rectangle_puts_out_beyond_the_leave_one_and_takes_a_left_click) {
  prepare_test_board(1, 1, 1);
  const auto stage_look = [](bool lit) {
    return same_picture(back_buffer, stage_button_x, stage_button_y, sprite_sheet, lit ? 580 : 500, 430, 79, 21);
  };
  struct step {
    int x, y, buttons;
    int hover;    // the flag after the pass
    bool clicked; // the pass ends the loop
  };
  // One pointer path over the stage button; each step starts where the one before left off.
  const step path[] = {
      {265, 330, 0, 0, false}, // between the rectangles, from outside: still normal
      {266, 325, 0, 1, false}, // the enter rectangle's top-left corner lights it
      {342, 342, 0, 1, false}, // the leave rectangle's corner keeps it lit
      {342, 342, 1, 1, false}, // a left click there does nothing
      {265, 324, 1, 1, false},
      {300, 330, 3, 1, false}, // both buttons inside: nothing
      {300, 330, 2, 1, false}, // the right button alone: nothing
      {343, 330, 0, 0, false}, // beyond the leave rectangle: normal again
      {264, 330, 0, 0, false},
      {341, 341, 1, 1, true},  // the enter rectangle's far corner, left alone: clicked
  };
  stage_button.look(false);
  int hover = 0;
  for (const step &s : path) {
    put_mouse(s.x, s.y, s.buttons);
    EXPECT_EQ(hover_button_pass(stage_button, hover), s.clicked) << s.x << "," << s.y << " buttons " << s.buttons;
    EXPECT_EQ(hover, s.hover) << s.x << "," << s.y;
    EXPECT_TRUE(stage_look(hover == 1)) << s.x << "," << s.y;
  }
  put_mouse(0, 0, 0);
}

TEST(stage_curtain, closes_the_board_from_both_edges_and_leaves_five_rows_in_the_middle) {
  prepare_test_board(3, 1, 1);
  clear_to_color(back_buffer, rgb(200, 10, 10));
  for (int r = 50; r <= 301; r++) draw_curtain_step(r);
  EXPECT_TRUE(same_pixels(back_buffer, clean_scene, 50, 50, 508, 252)); // rows 50..301
  EXPECT_TRUE(same_pixels(back_buffer, clean_scene, 50, 307, 508, 251)); // rows 307..557
  for (int x = 50; x <= 555; x++) {
    EXPECT_EQ(getpixel(back_buffer, x, 302), rgb(47, 47, 46)) << x;
    EXPECT_EQ(getpixel(back_buffer, x, 306), rgb(47, 47, 46)) << x;
  }
  for (int y = 303; y <= 305; y++) EXPECT_EQ(getpixel(back_buffer, 300, y), rgb(200, 10, 10)) << y;
}

// The level and the gallery button, a pointer on each edge of their rectangles and just beyond:
// inside the enter rectangle a left click lights the button and is taken; a lit button stays lit
// inside the leave rectangle, a pixel larger all round.
TEST(hover_button, level_and_gallery_buttons_end_at_the_edges_of_their_rectangles) {
  struct button_case {
    const char *name;
    const hover_button *button;
    button_rectangle enter, leave;
  };
  const button_case buttons[] = {
      {"level", &level_button, {351, 501, 449, 525}, {350, 500, 450, 526}},
      {"gallery", &gallery_button, {351, 501, 448, 529}, {350, 500, 449, 530}},
  };
  prepare_test_board(1, 3, 1);
  draw_level_button();
  for (const button_case &b : buttons)
    for (bool leaving : {false, true}) {
      const button_rectangle &r = leaving ? b.leave : b.enter;
      const int mid_x = (r.left + r.right) / 2, mid_y = (r.top + r.bottom) / 2;
      const struct {
        const char *edge;
        int x, y;
        bool inside;
      } points[] = {
          {"left", r.left, mid_y, true},     {"left", r.left - 1, mid_y, false},
          {"right", r.right, mid_y, true},   {"right", r.right + 1, mid_y, false},
          {"top", mid_x, r.top, true},       {"top", mid_x, r.top - 1, false},
          {"bottom", mid_x, r.bottom, true}, {"bottom", mid_x, r.bottom + 1, false},
      };
      for (const auto &p : points) {
        int hover = leaving ? 1 : 0;
        put_mouse(p.x, p.y, leaving ? 0 : left_click);
        const bool clicked = hover_button_pass(*b.button, hover);
        const std::string where = std::string(b.name) + (leaving ? " leave " : " enter ") + p.edge + " at " +
                                  std::to_string(p.x) + "," + std::to_string(p.y);
        EXPECT_EQ(hover, p.inside ? 1 : 0) << where;
        EXPECT_EQ(clicked, !leaving && p.inside) << where;
      }
    }
  fill_button(false);
  put_mouse(0, 0, 0);
}

// ---- the level part's pieces -------------------------------------------------------------------

TEST(level_caption, reads_as_the_table_gives_it_in_each_language) {
  const char *const expected[3][4] = {
      {},
      {nullptr, "Ukończony poziom ŁATWY", "Ukończony poziom NORMALNY", "Ukończony poziom TRUDNY"},
      {nullptr, "Completed level EASY", "Completed leve NORMAL", "Ukończony poziom HARD"},
  };
  for (int l = 1; l <= 2; l++) {
    language = l;
    set_level_done_text();
    for (int k = 1; k <= 3; k++) EXPECT_EQ(level_done_text[k], expected[l][k]);
  }
}

TEST(level_button, fills_its_inside_lit_and_normal_and_nothing_beyond_its_outline) {
  prepare_test_board(1, 3, 1);
  bitmap_ptr before = copy_of(back_buffer);
  draw_level_button();
  const int normal = rgb(76, 87, 27), lit = rgb(98, 113, 39);
  EXPECT_EQ(getpixel(back_buffer, fill_seed_x, fill_seed_y), normal);
  bitmap_ptr drawn = copy_of(back_buffer);
  fill_button(true);
  EXPECT_EQ(getpixel(back_buffer, fill_seed_x, fill_seed_y), lit);
  const box lit_box = changed_box(drawn.get(), back_buffer);
  EXPECT_GE(lit_box.left, 351);
  EXPECT_GE(lit_box.top, 501);
  EXPECT_LE(lit_box.right, 448);
  EXPECT_LE(lit_box.bottom, 524);
  EXPECT_GT(lit_box.right - lit_box.left, 80) << "the fill should reach across the button";
  fill_button(false);
  EXPECT_TRUE(same_pixels(back_buffer, drawn.get(), 0, 0, scene_width, scene_height));
  const box button = changed_box(before.get(), back_buffer);
  EXPECT_GE(button.left, 350);
  EXPECT_LE(button.right, 449);
}

// ---- the whole, from a board one move from full --------------------------------------------------

// Holds the left button on the stage button and the level and gallery buttons in turn, so that
// whichever is waiting sees its click.
class clicker {
public:
  clicker()
      : pressing([this] {
          for (int i = 0; !done; i++) {
            put_mouse(i % 2 ? 400 : 303, i % 2 ? 513 : 333, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(35));
          }
        }) {}
  ~clicker() {
    done = true;
    pressing.join();
    put_mouse(0, 0, 0);
  }

private:
  std::atomic<bool> done{false};
  std::thread pressing;
};

// Finishes the board with the player's moves: the parked tile back into the slot, then onto the gap.
void place_last_tile(int gap) {
  press_on(reserve_slots, left_click);
  for (void (*move)() : frame_moves) move();
  press_on(gap, left_click);
  for (void (*move)() : frame_moves) move();
  show_scene();
}

TEST(completion, goes_on_by_stage_and_level_and_after_the_hard_level_to_the_gallery) {
  struct row {
    int level, stage;
    int next_level, next_stage, skip_slide_in;
    bool music;
  };
  const row rows[] = {
      {1, 1, 1, 2, 1, false}, {2, 2, 2, 3, 1, false}, {1, 3, 2, 1, 0, true},
      {2, 3, 3, 1, 0, true},  {3, 3, 4, 0, 0, true},
  };
  const std::string picture = std::string(P_tmpdir) + "/quadrille-completion-save.bmp";
  for (const row &r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level) + ", stage " + std::to_string(r.stage));
    place_last_tile(fill_all_but_one(r.level, r.stage, 2));
    ASSERT_EQ(remaining, 0);
    save_image_path = picture;
    std::fclose(std::fopen(picture.c_str(), "w"));
    const int fanfares = sounds_played[sound_board_full];
    music_calls.clear();
    {
      test_clock clock;
      clicker player;
      complete_stage();
    }
    EXPECT_FALSE(std::fopen(picture.c_str(), "r")) << "the slot's picture is still there";
    EXPECT_EQ(sounds_played[sound_board_full], fanfares + 1);
    EXPECT_EQ(level, r.next_level);
    EXPECT_EQ(stage, r.next_stage);
    EXPECT_EQ(skip_slide_in, r.skip_slide_in);
    if (!r.music) {
      EXPECT_TRUE(music_calls.empty());
      EXPECT_TRUE(same_pixels(screen, clean_scene, 50, 50, 508, 508)) << "the curtain left the board";
      continue;
    }
    const std::vector<std::string> fades = {
        "play",       "volume 0.0", "volume 0.1", "volume 0.2", "volume 0.3", "volume 0.4", "volume 0.5",
        "volume 0.4", "volume 0.3", "volume 0.2", "volume 0.1", "volume 0.0", "stop",
    };
    EXPECT_EQ(music_calls, fades);
    if (r.level == 3) continue;
    // The level's bare photograph with the caption and the button's inside; never its outline.
    bitmap_ptr photo = load_picture(("grafika/r" + std::to_string(r.level) + ".jpg").c_str());
    for (const auto &[x, y] : {std::pair{350, 500}, {449, 525}, {400, 500}, {350, 512}})
      EXPECT_EQ(getpixel(screen, x, y), getpixel(photo.get(), x, y)) << "outline at " << x << "," << y;
    EXPECT_EQ(getpixel(screen, fill_seed_x, fill_seed_y), rgb(98, 113, 39)) << "the clicked button is lit";
    EXPECT_GT(changed_in(photo.get(), screen, 250, 455, 300, 25), 100) << "no caption";
    // The new level's scene is built: its photograph behind the overlay.
    bitmap_ptr next_photo = load_picture(("grafika/r" + std::to_string(r.next_level) + ".jpg").c_str());
    EXPECT_TRUE(same_pixels(photo_buffer, next_photo.get(), 0, 0, scene_width, scene_height));
  }
}

// In English the banner's caption is the English cell of the sheet, laid masked over the Polish
// caption on the sheet itself by the first completed stage; in Polish the sheet stays as stored.
TEST(stage_banner, carries_the_english_caption_after_a_stage_completed_in_english) {
  const bitmap_ptr stored = load_picture("grafika/ele.png"); // the Polish caption in place
  ASSERT_TRUE(stored);
  const int mask = rgb(255, 0, 255);
  constexpr int caption_x = 500, caption_y = 280, english_y = 455, caption_w = 333, caption_h = 72;
  for (int l = 1; l <= 2; l++) {
    blit(stored.get(), sprite_sheet, 0, 0, 0, 0, stored->w, stored->h);
    place_last_tile(fill_all_but_one(1, 1, l));
    {
      test_clock clock;
      clicker player;
      complete_stage();
    }
    ASSERT_EQ(stage, 2);
    int english_pixels = 0;
    for (int y = 0; y < caption_h; y++)
      for (int x = 0; x < caption_w; x++) {
        const int polish = getpixel(stored.get(), caption_x + x, caption_y + y);
        const int english = getpixel(stored.get(), caption_x + x, english_y + y);
        const int expected = l == 2 && english != mask ? english : polish;
        ASSERT_EQ(getpixel(sprite_sheet, caption_x + x, caption_y + y), expected)
            << "language " << l << " at " << x << "," << y;
        english_pixels += expected != polish;
      }
    if (l == 2) {
      EXPECT_GT(english_pixels, 500) << "the English caption is hardly unlike the Polish one";
    }
    // Nothing else on the sheet changes.
    EXPECT_TRUE(same_pixels(sprite_sheet, stored.get(), 0, 0, stored->w, caption_y));
    EXPECT_TRUE(same_pixels(sprite_sheet, stored.get(), 0, caption_y + caption_h, stored->w,
                            stored->h - caption_y - caption_h));
  }
  blit(stored.get(), sprite_sheet, 0, 0, 0, 0, stored->w, stored->h);
}

// ---- the closing gallery ------------------------------------------------------------------------

TEST(closing_gallery, lays_four_tilted_snapshots_over_the_title_picture) {
  language = 1;
  lay_out_gallery();
  bitmap_ptr title = load_picture("grafika/r0.jpg");
  const int black = rgb(0, 0, 0);
  // A black frame pixel within a pixel of (x, y).
  const auto frame_near = [&](double x, double y) {
    for (int j = -1; j <= 1; j++)
      for (int i = -1; i <= 1; i++)
        if (getpixel(back_buffer, static_cast<int>(std::lround(x)) + i, static_cast<int>(std::lround(y)) + j) == black)
          return true;
    return false;
  };
  for (int n = 1; n <= 4; n++) {
    const gallery_snapshot &s = gallery_snapshots[n];
    const double cx = s.x + 140, cy = s.y + 105, a = s.angle * 2 * M_PI / 256; // clockwise on the screen
    bitmap_ptr photo = load_picture(("grafika/r" + std::to_string(n) + ".jpg").c_str());
    bitmap_ptr thumb(create_bitmap(280, 210), destroy_bitmap);
    stretch_blit(photo.get(), thumb.get(), 0, 0, 800, 600, 0, 0, 280, 210);
    EXPECT_EQ(getpixel(back_buffer, static_cast<int>(cx), static_cast<int>(cy)), getpixel(thumb.get(), 140, 105))
        << "snapshot " << n << " is not centred on " << cx << "," << cy;
    for (const auto &[dx, dy] : {std::pair{-139.0, -104.0}, {139.0, -104.0}, {139.0, 104.0}, {-139.0, 104.0}}) {
      const double x = cx + dx * std::cos(a) - dy * std::sin(a), y = cy + dx * std::sin(a) + dy * std::cos(a);
      EXPECT_TRUE(frame_near(x, y)) << "snapshot " << n << ": no frame at the turned corner " << x << "," << y;
    }
    // The corner before the turn lies outside the turned snapshot: the title picture shows there.
    EXPECT_EQ(getpixel(back_buffer, s.x, s.y), getpixel(title.get(), s.x, s.y)) << "snapshot " << n;
  }
  EXPECT_TRUE(same_pixels(photo_buffer, title.get(), 0, 0, scene_width, scene_height));
}

TEST(closing_gallery, uncovers_the_caption_of_the_language_column_by_column) {
  const int mask = rgb(255, 0, 255);
  for (int l = 1; l <= 2; l++) {
    language = l;
    clear_to_color(screen, rgb(1, 2, 3));
    bitmap_ptr before = copy_of(screen);
    reveal_closing_caption(0);
    EXPECT_TRUE(same_pixels(screen, before.get(), 0, 0, scene_width, scene_height)) << "the first step drew";
    reveal_closing_caption(closing_caption_steps - 1);
    int shown = 0;
    for (int y = 0; y < 24; y++)
      for (int x = 0; x < 540; x++) {
        const int piece = getpixel(sprite_sheet, 5 + x, 526 + 24 * l + y), now = getpixel(screen, 130 + x, 290 + y);
        if (x == 539 || piece == mask) EXPECT_EQ(now, rgb(1, 2, 3)) << x << "," << y;
        else EXPECT_EQ(now, piece) << x << "," << y;
        shown += x < 539 && piece != mask;
      }
    EXPECT_GT(shown, 1000) << "language " << l << ": the caption is blank";
  }
}

} // namespace
