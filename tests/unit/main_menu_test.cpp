// The main menu: the frames in which the bars start, sound and stop, the finished column of bars
// in each language, which points and buttons choose a bar, the curtain only over a level, its
// picture at chosen steps and a wish to quit that cuts it short, and the samples of it all.
#include <vector>

#include "tests/unit/game_fixture.h"

namespace {

class main_menu_test : public ::testing::Test {
protected:
  void TearDown() override {
    put_mouse(0, 0, 0);
    poll_input();
    language = 1;
    stage = 1;
    quit_asked = false;
  }
};

// The samples of the menu: sample, volume, pan, frequency.
const sample_call curtain_starts{4, 165, 127, 300}, curtain_passes{6, 165, 127, 1000},
    bar_arrives{3, 155, 127, 1500}, choice_made{1, 111, 127, 1000};

TEST_F(main_menu_test, bars_start_sound_and_stop_in_their_frames) {
  for (int k = 1; k <= menu_bars; k++) bar_position[k] = bar_stopped[k] = 0;
  std::vector<int> starts, sounds, stops;
  int frame = 0;
  while (!bar_stopped[menu_bars]) {
    frame++;
    int waiting = 0;
    for (int k = 1; k <= menu_bars; k++) waiting += bar_position[k] == 0;
    if (count_slide_frame()) sounds.push_back(frame);
    for (int k = 1; k <= menu_bars; k++) waiting -= bar_position[k] == 0;
    if (waiting) starts.push_back(frame);
    for (int k = 1; k <= menu_bars; k++)
      if (!bar_stopped[k] && bar_at_stop(k)) {
        bar_stopped[k] = 1;
        stops.push_back(frame);
      }
    ASSERT_LT(frame, 1000) << "the last bar never stops";
  }
  EXPECT_EQ(starts, (std::vector<int>{1, 101, 201, 301, 401}));
  EXPECT_EQ(sounds, (std::vector<int>{256, 351, 456, 551, 656}));
  EXPECT_EQ(stops, (std::vector<int>{260, 355, 460, 555, 660}));
}

// The finished menu as the sheet's pieces make it, drawn here piece by piece.
bitmap_ptr expected_menu(int of_language) {
  bitmap_ptr menu = copy_of(back_buffer);
  BITMAP *title = load_bitmap("grafika/r0.jpg", nullptr);
  blit(title, menu.get(), 0, 0, 0, 0, scene_width, scene_height);
  destroy_bitmap(title);
  masked_blit(sprite_sheet, menu.get(), 312, 131, 360, 80, 99, 25);
  masked_blit(sprite_sheet, menu.get(), 0, 463 + 28 * of_language, 165, 150, 470, 28);
  for (int k = 1; k <= 5; k++) {
    masked_blit(sprite_sheet, menu.get(), 0, 100, 290, 150 + 50 * k, 232, 44);
    masked_blit(sprite_sheet, menu.get(), 1 + 158 * (of_language - 1), 122 + 29 * k, 326, 156 + 50 * k, 158, 29);
  }
  return menu;
}

TEST_F(main_menu_test, ends_with_the_column_of_bars_in_the_players_language) {
  for (int l = 1; l <= 2; l++) {
    language = l;
    stage = 0;
    put_mouse(400, 420, left_click); // on the last bar, to end the menu at its first pass
    main_menu();
    EXPECT_EQ(level, quit_choice);
    EXPECT_EQ(stage, 1);
    const bitmap_ptr expected = expected_menu(l);
    EXPECT_TRUE(same_pixels(board_snapshot, expected.get(), 0, 0, scene_width, scene_height)) << "language " << l;
    EXPECT_TRUE(same_pixels(back_buffer, expected.get(), 0, 0, scene_width, scene_height)) << "language " << l;
  }
}

TEST_F(main_menu_test, a_bar_is_lit_and_chosen_only_inside_its_rectangle) {
  language = 2;
  stage = 0;
  put_mouse(400, 420, left_click);
  main_menu();
  const int lit = rgb(117, 134, 51);
  struct pick_case {
    const char *what;
    int x, y, buttons, bar;
    bool chosen;
  };
  const pick_case cases[] = {
      {"bar 1, left edge", 299, 220, 1, 1, true},
      {"bar 1, right edge", 522, 220, 1, 1, true},
      {"bar 1, top", 400, 203, 1, 1, true},
      {"bar 1, bottom", 400, 239, 1, 1, true},
      {"left of the bars", 298, 220, 1, 0, false},
      {"right of the bars", 523, 220, 1, 0, false},
      {"above bar 1", 400, 202, 1, 0, false},
      {"between bars 1 and 2", 400, 240, 1, 0, false},
      {"between bars 1 and 2, lower", 400, 252, 1, 0, false},
      {"bar 2, top", 400, 253, 1, 2, true},
      {"bar 3", 400, 320, 1, 3, true},
      {"bar 5, bottom", 400, 439, 1, 5, true},
      {"below bar 5", 400, 440, 1, 0, false},
      {"both buttons on bar 2", 400, 270, 3, 2, false},
      {"right button on bar 3", 400, 320, 2, 3, false},
      {"hovering bar 4", 400, 370, 0, 4, false},
  };
  for (const pick_case &c : cases) {
    level = 0;
    put_mouse(c.x, c.y, c.buttons);
    const int chosen = menu_pass();
    EXPECT_EQ(chosen, c.chosen ? c.bar : 0) << c.what;
    EXPECT_EQ(level, c.chosen ? c.bar : 0) << c.what;
    for (int k = 1; k <= 5; k++)
      EXPECT_EQ(getpixel(screen, 327, 157 + 50 * k) == lit, k == c.bar) << c.what << ", bar " << k;
    // The light is gone from the composition once shown.
    EXPECT_TRUE(same_pixels(back_buffer, board_snapshot, 0, 0, scene_width, scene_height)) << c.what;
  }
}

TEST_F(main_menu_test, the_curtain_closes_only_over_a_level_left_behind) {
  for (int from_stage : {0, 2}) {
    const int starts = sounds_played[sound_curtain_starts], passes = sounds_played[sound_curtain_passes];
    stage = from_stage;
    put_mouse(400, 220, left_click);
    main_menu();
    EXPECT_EQ(level, 1);
    EXPECT_EQ(stage, 1);
    const int curtains = from_stage > 0 ? 1 : 0;
    EXPECT_EQ(sounds_played[sound_curtain_starts] - starts, curtains) << from_stage;
    EXPECT_EQ(sounds_played[sound_curtain_passes] - passes, curtains) << from_stage;
  }
}

TEST_F(main_menu_test, curtain_bars_and_choice_play_their_samples_in_order) {
  stage = 2;
  put_mouse(400, 220, left_click); // bar 1, chosen at the first pass
  sample_calls.clear();
  main_menu();
  EXPECT_EQ(level, 1);
  const std::vector<sample_call> expected = {curtain_starts, curtain_passes, bar_arrives, bar_arrives,
                                             bar_arrives,    bar_arrives,    bar_arrives, choice_made};
  EXPECT_EQ(sample_calls, expected);
}

// The screen as the curtain left it after step w (the copy of the right half ends the step), and
// how many samples had started by then.
struct curtain_moment {
  int w;
  bitmap_ptr shot{nullptr, destroy_bitmap};
  size_t samples = 0;
};

// Enters the menu over a level left behind, with the screen painted `old`; `quit_after` (0 for
// never) asks to quit once the curtain has drawn that step. Fills in the moments it passes.
void run_curtain(int old, int quit_after, std::vector<curtain_moment> &moments) {
  clear_to_color(screen, old);
  stage = 2;
  put_mouse(400, 220, left_click);
  sample_calls.clear();
  size_t next = 0;
  screen_listener listener([&](int first_row, int last_row, column_span columns) {
    if (next == moments.size() && quit_after == 0) return;
    const int w = scene_width - columns.left;
    if (first_row != 0 || last_row != scene_height - 1 || columns.right != scene_width) return;
    if (next < moments.size() && w == moments[next].w) {
      moments[next].shot = copy_of(screen);
      moments[next].samples = sample_calls.size();
      next++;
    }
    if (w == quit_after) quit_asked = true;
  });
  main_menu();
}

// Columns first..last of a shot show columns from `from` on of the picture.
bool columns_show(BITMAP *shot, int first, int last, BITMAP *picture, int from) {
  return same_picture(shot, first, 0, picture, from, 0, last - first + 1, scene_height);
}

TEST_F(main_menu_test, the_curtain_brings_the_halves_of_the_title_in_from_the_edges) {
  const bitmap_ptr title(load_bitmap("grafika/r0.jpg", nullptr), destroy_bitmap);
  const int old = rgb(0, 0, 255);
  bitmap_ptr old_screen = copy_of(screen);
  clear_to_color(old_screen.get(), old);
  std::vector<curtain_moment> moments(4);
  moments[0].w = 200, moments[1].w = 370, moments[2].w = 371, moments[3].w = 399;
  run_curtain(old, 0, moments);
  for (const curtain_moment &m : moments) ASSERT_TRUE(m.shot) << "the curtain never drew step " << m.w;
  // Halfway: the left half of the title's left half at the left edge, the right's at the right.
  BITMAP *half = moments[0].shot.get();
  EXPECT_TRUE(columns_show(half, 0, 199, title.get(), 200));
  EXPECT_TRUE(columns_show(half, 200, 599, old_screen.get(), 200));
  EXPECT_TRUE(columns_show(half, 600, 799, title.get(), 400));
  // The last step: all but the title's outer columns, and the old screen's two middle ones.
  BITMAP *last = moments[3].shot.get();
  EXPECT_TRUE(columns_show(last, 0, 398, title.get(), 1));
  EXPECT_TRUE(columns_show(last, 399, 400, old_screen.get(), 399));
  EXPECT_TRUE(columns_show(last, 401, 799, title.get(), 400));
  // The second sample follows step 370.
  EXPECT_EQ(moments[1].samples, 1u);
  EXPECT_EQ(moments[2].samples, 2u);
  EXPECT_EQ(level, 1);
}

TEST_F(main_menu_test, a_wish_to_quit_during_the_curtain_ends_the_menu_there_in_silence) {
  std::vector<curtain_moment> moments(1);
  moments[0].w = 200;
  run_curtain(rgb(0, 0, 255), 200, moments);
  ASSERT_TRUE(moments[0].shot);
  EXPECT_EQ(level, quit_choice);
  EXPECT_TRUE(same_pixels(screen, moments[0].shot.get(), 0, 0, scene_width, scene_height))
      << "the screen changed after the curtain stopped";
  EXPECT_EQ(sample_calls, std::vector<sample_call>{curtain_starts});
}

} // namespace
