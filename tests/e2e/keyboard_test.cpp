// The game without a mouse: the way in to a placed tile and a save with keys alone, in both
// languages; the keyboard's cursor shown in the window but never saved; mute, marked tiles and
// the settings that remember them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/board_reading.h"
#include "tests/e2e/harness.h"
#include "tests/support/full_board.h"

namespace {

constexpr int middle_field = 85;
constexpr int reserve_x = 582, reserve_y = 360;

bool flags_shown(game_run &game, BITMAP *s) {
  return shows_piece(s, game.sheet(), 0, 50, 54, 36, 340, 200) && shows_piece(s, game.sheet(), 54, 50, 54, 36, 406, 200);
}
bool rules_risen(game_run &game, BITMAP *s) { return shows_piece(s, game.sheet(), 0, 610, 500, 90, 80, 330); }

// The keyboard's cursor round field k: the white line two pixels outside the field, all round.
bool cursor_round(BITMAP *s, int k) {
  const int x = corner_x(k), y = corner_y(k);
  for (int d = 0; d < 39; d += 6)
    if (!colour_is(s, x - 2, y + d, 255, 255, 255) || !colour_is(s, x + 40, y + d, 255, 255, 255) ||
        !colour_is(s, x + d, y - 2, 255, 255, 255) || !colour_is(s, x + d, y + 40, 255, 255, 255))
      return false;
  return true;
}

std::string file_text(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string window_title(game_run &game) { return game.run("xdotool getwindowname " + game.window); }

// From the flags to the menu with keys: the flag chosen by Left or Right, Enter, and any key on
// the risen rules page.
void keys_to_menu(game_run &game, int language) {
  ASSERT_TRUE(flags_shown(game, shot_when(game, [&](BITMAP *s) { return flags_shown(game, s); }).get()));
  game.press_key(language == 1 ? "Left" : "Right");
  game.press_key("Return");
  ASSERT_TRUE(rules_risen(game, shot_when(game, [&](BITMAP *s) { return rules_risen(game, s); }).get()))
      << "no rules page after Enter on a flag";
  game.press_key("space");
  picture shot = shot_when(game, [&](BITMAP *s) { return menu_shown(s, game.sheet(), language); });
  ASSERT_TRUE(menu_shown(shot.get(), game.sheet(), language)) << "no menu in language " << language;
}

// R takes the next tile into the empty active slot; returns it.
quadrants take_with_key(game_run &game) {
  picture shot = shot_when(game, [](BITMAP *s) { return is_tile(read_tile(s, preview_x, preview_y)); });
  const quadrants next = read_tile(shot.get(), preview_x, preview_y);
  game.press_key("r");
  shot = shot_when(game, [&](BITMAP *s) { return read_tile(s, active_x, active_y) == next; });
  EXPECT_EQ(read_tile(shot.get(), active_x, active_y), next) << "R took no tile";
  return next;
}

class keyboard : public ::testing::TestWithParam<int> {};

TEST_P(keyboard, plays_from_the_flags_to_a_placed_tile_and_a_save_without_the_mouse) {
  const int language = GetParam();
  game_run game;
  game.start();
  ASSERT_TRUE(game.find_window()) << game.log();
  keys_to_menu(game, language);
  game.press_key("1"); // the easy level
  picture shot = shot_when(game, board_ready);
  ASSERT_TRUE(board_ready(shot.get())) << "1 in the menu started no easy board";

  // Take, move the cursor one field left, put the tile down there.
  const quadrants first = take_with_key(game);
  game.press_key("Left");
  shot = shot_when(game, [](BITMAP *s) { return cursor_round(s, middle_field - 1); });
  EXPECT_TRUE(cursor_round(shot.get(), middle_field - 1)) << "no cursor round the field left of the middle";
  game.press_key("Return");
  const int fx = corner_x(middle_field - 1), fy = corner_y(middle_field - 1);
  shot = shot_when(game, [&](BITMAP *s) { return read_tile(s, fx, fy) == first && empty_at(s, active_x, active_y); });
  EXPECT_EQ(read_tile(shot.get(), fx, fy), first) << "Enter put no tile on the cursor's field";

  // Park the next tile with 1, take it back with 1, turn it with R.
  const quadrants second = take_with_key(game);
  game.press_key("1");
  shot = shot_when(game, [&](BITMAP *s) { return read_tile(s, reserve_x, reserve_y) == second; });
  EXPECT_EQ(read_tile(shot.get(), reserve_x, reserve_y), second) << "1 parked no tile";
  game.press_key("1");
  shot = shot_when(game, [&](BITMAP *s) { return read_tile(s, active_x, active_y) == second; });
  EXPECT_EQ(read_tile(shot.get(), active_x, active_y), second) << "1 took the parked tile not back";
  const quadrants turned = {{second.side[3], second.side[0], second.side[1], second.side[2]}};
  if (!(turned == second)) {
    game.press_key("Tab");
    shot = shot_when(game, [&](BITMAP *s) { return read_tile(s, active_x, active_y) == turned; });
    EXPECT_EQ(read_tile(shot.get(), active_x, active_y), turned) << "Tab turned the tile not";
  }

  // S saves and leaves; the saved picture holds the board, never the cursor over it.
  game.press_key("s");
  shot = shot_when(game, [&](BITMAP *s) { return menu_shown(s, game.sheet(), language); });
  ASSERT_TRUE(menu_shown(shot.get(), game.sheet(), language)) << "S did not save and go back to the menu";
  const std::string saved = game.folder + (language == 1 ? "/grafika/g1.bmp" : "/grafika/g4.bmp");
  picture save(load_bitmap(saved.c_str(), nullptr), destroy_bitmap);
  ASSERT_TRUE(save) << "no saved picture " << saved;
  EXPECT_EQ(read_tile(save.get(), fx, fy), first);
  for (int k = 1; k <= 169; k++) EXPECT_FALSE(cursor_round(save.get(), k)) << "the cursor round field " << k << " was saved";

  game.press_key("Escape");
  EXPECT_EQ(game.wait_exit(10), 0) << game.log();
}

INSTANTIATE_TEST_SUITE_P(both_languages, keyboard, ::testing::Values(1, 2));

TEST(mute, silences_every_sample_until_m_again_and_says_so_in_the_title) {
  game_run game;
  const std::string log = game.folder + "/sounds.log";
  game.start_with({}, {"QUADRILLE_SOUND_LOG=" + log});
  ASSERT_TRUE(game.find_window()) << game.log();
  picture shot = shot_when(game, [&](BITMAP *s) { return flags_shown(game, s); });
  game.press_key("m");
  // The notice: a dark panel over the top of the picture.
  shot = shot_when(game, [](BITMAP *s) { return pixels_of(s, {300, 20, 500, 40}, 28, 32, 22) > 500; });
  EXPECT_GT(pixels_of(shot.get(), {300, 20, 500, 40}, 28, 32, 22), 500) << "no notice of the mute";
  EXPECT_NE(window_title(game).find("(wyciszona)"), std::string::npos) << window_title(game);

  // The way to the menu sounds at every bar's arrival; muted, nothing starts.
  keys_to_menu(game, 2);
  EXPECT_EQ(file_text(log), "") << "samples started while muted";
  shot = shot_when(game, [](BITMAP *s) { return pixels_of(s, {300, 20, 500, 40}, 28, 32, 22) == 0; });
  EXPECT_EQ(pixels_of(shot.get(), {300, 20, 500, 40}, 28, 32, 22), 0) << "the notice stayed beyond its two seconds";

  game.press_key("m");
  for (int tries = 0; tries < 50 && window_title(game).find("(muted)") != std::string::npos; tries++) game.run("sleep 0.1");
  EXPECT_EQ(window_title(game).find("(muted)"), std::string::npos) << window_title(game);
  game.press_key("3"); // the hard level: the choice's sample
  for (int tries = 0; tries < 100 && file_text(log).empty(); tries++) game.run("sleep 0.1");
  EXPECT_EQ(file_text(log).substr(0, 42), "sample 1 volume 111 pan 127 frequency 1000") << file_text(log);
  game.press_key("Escape");
  EXPECT_EQ(game.wait_exit(10), 0) << game.log();
}

// The colours the rules read of a tile whose corner is at (x, y): the quadrant probes.
quadrants probed_tile(BITMAP *s, int x, int y) {
  return {{getpixel(s, x + 20, y + 5), getpixel(s, x + 35, y + 20), getpixel(s, x + 20, y + 35), getpixel(s, x + 5, y + 20)}};
}

// How many pixels of the board square differ between two pictures, but for those in `left_out`.
int board_pixels_changed(BITMAP *a, BITMAP *b, std::initializer_list<area> left_out = {}) {
  int changed = 0;
  for (int y = 50; y < 557; y++)
    for (int x = 50; x < 557; x++)
      if (getpixel(a, x, y) != getpixel(b, x, y))
        changed += std::none_of(left_out.begin(), left_out.end(), [&](const area &r) { return r.holds(x, y); });
  return changed;
}

// The tile in the active slot fits field `gap`: every side that touches a tile has its colour.
bool fits(BITMAP *s, int gap, const quadrants &tile) {
  const int x = corner_x(gap), y = corner_y(gap);
  const int facing[4] = {getpixel(s, x + 20, y - 3), getpixel(s, x + 41, y + 20), getpixel(s, x + 20, y + 41),
                         getpixel(s, x - 3, y + 20)};
  for (int side = 0; side < 4; side++)
    if (facing[side] != makecol(110, 110, 110) && is_tile({{facing[side], facing[side], facing[side], facing[side]}}) &&
        facing[side] != tile.side[side])
      return false;
  return true;
}

// How often a sound log holds the sample of a refused placement.
size_t refusals_in(const std::string &log) {
  size_t count = 0;
  for (size_t at = 0; (at = log.find("sample 2 volume 135 pan 127 frequency 1200", at)) != std::string::npos; at++) count++;
  return count;
}

class marked_tiles : public ::testing::TestWithParam<bool> {};

// A board one move from full, resumed: C marks every tile on it at once, the rules read the same
// colours, a turned tile is refused on the gap with either set, and turned back it is taken, with
// the marks in one run and without them in the other.
TEST_P(marked_tiles, redraw_the_board_at_once_and_leave_the_rules_as_they_are) {
  const bool accept_with_marks = GetParam();
  game_run game;
  const int gap = save_nearly_full_board(game.folder, 1, 1, 1);
  ASSERT_GT(gap, 0);
  const std::string log = game.folder + "/sounds.log";
  game.start_with({}, {"QUADRILLE_SOUND_LOG=" + log});
  ASSERT_TRUE(game.find_window()) << game.log();
  ASSERT_EQ(game.enter_level(1, 1), "") << game.log();
  picture plain = shot_when(game, [&](BITMAP *s) { return is_tile(read_tile(s, reserve_x, reserve_y)); });
  ASSERT_TRUE(is_tile(read_tile(plain.get(), reserve_x, reserve_y))) << "the resumed board never showed";
  plain.reset(game.screenshot()); // the board at rest, the preview drawn

  game.press_key("c");
  picture marked = shot_when(game, [&](BITMAP *s) { return board_pixels_changed(plain.get(), s) > 2000; });
  // The picture as it rests once the repaint has reached the window whole: two shots alike.
  for (int tries = 0; tries < 50; tries++) {
    picture again(game.screenshot(), destroy_bitmap);
    const bool settled = board_pixels_changed(marked.get(), again.get()) == 0;
    marked = std::move(again);
    if (settled) break;
  }
  EXPECT_GT(board_pixels_changed(plain.get(), marked.get()), 2000) << "the board's tiles were not marked";
  for (int k = 1; k <= 169; k++) {
    if (k == gap) continue;
    EXPECT_EQ(probed_tile(marked.get(), corner_x(k), corner_y(k)), probed_tile(plain.get(), corner_x(k), corner_y(k)))
        << "field " << k << " reads other colours with marks";
  }

  // The fitting tile waits in reserve slot 1.
  game.press_key("1");
  picture shot = shot_when(game, [&](BITMAP *s) { return is_tile(probed_tile(s, active_x, active_y)); });
  const quadrants fitting = probed_tile(shot.get(), active_x, active_y);
  // The take restored the board from the picture kept when the board was resumed, under the start
  // banner: that picture is marked too. (The key put the cursor round the middle field.)
  const area start_banner = {190, 215, 430, 295};
  const area cursor = {corner_x(middle_field) - 4, corner_y(middle_field) - 4, corner_x(middle_field) + 42,
                       corner_y(middle_field) + 42};
  EXPECT_EQ(board_pixels_changed(marked.get(), shot.get(), {start_banner, cursor}), 0)
      << "the board lost its marks at the first take";
  ASSERT_TRUE(fits(shot.get(), gap, fitting));
  // The fewest quarter turns after which the tile does not fit. (The board is laid out the same in
  // every run, and its gap is a corner of the block: some turn leaves a side that clashes.)
  quadrants turned = fitting;
  int turns = 0;
  do {
    turned = {{turned.side[3], turned.side[0], turned.side[1], turned.side[2]}};
    turns++;
  } while (turns < 4 && fits(shot.get(), gap, turned));
  ASSERT_LT(turns, 4) << "the tile fits every way round: no refusal to see";
  // The cursor goes to the gap from the centre field.
  const int columns = (gap - 1) % 13 - 6, rows = (gap - 1) / 13 - 6;
  for (int n = 0; n < std::abs(columns); n++) game.press_key(columns < 0 ? "Left" : "Right");
  for (int n = 0; n < std::abs(rows); n++) game.press_key(rows < 0 ? "Up" : "Down");
  shot = shot_when(game, [&](BITMAP *s) { return cursor_round(s, gap); });
  ASSERT_TRUE(cursor_round(shot.get(), gap)) << "the cursor never reached the gap, field " << gap;
  for (int n = 0; n < turns; n++) game.press_key("r");
  shot = shot_when(game, [&](BITMAP *s) { return probed_tile(s, active_x, active_y) == turned; });
  ASSERT_EQ(probed_tile(shot.get(), active_x, active_y), turned);
  for (const char *set : {"marked", "plain"}) {
    const size_t refusals = refusals_in(file_text(log));
    game.press_key("Return");
    for (int tries = 0; tries < 200 && refusals_in(file_text(log)) == refusals; tries++) game.run("sleep 0.1");
    EXPECT_EQ(refusals_in(file_text(log)), refusals + 1) << "no refusal heard, " << set;
    shot.reset(game.screenshot());
    EXPECT_TRUE(empty_at(shot.get(), corner_x(gap), corner_y(gap))) << "a tile that does not fit was put down, " << set;
    EXPECT_EQ(probed_tile(shot.get(), active_x, active_y), turned) << set;
    game.press_key("c");
  }
  for (int n = turns; n < 4; n++) game.press_key("r");
  shot = shot_when(game, [&](BITMAP *s) { return probed_tile(s, active_x, active_y) == fitting; });
  // Marks are off again here; the last move is made with the set this run asks for.
  if (accept_with_marks) game.press_key("c");
  game.press_key("Return");
  shot = shot_when(game, [&](BITMAP *s) { return !empty_at(s, corner_x(gap), corner_y(gap)); });
  EXPECT_FALSE(empty_at(shot.get(), corner_x(gap), corner_y(gap))) << "the fitting tile was refused";
  game.press_key("Escape");
  EXPECT_EQ(game.wait_exit(10), 0) << game.log();
}

INSTANTIATE_TEST_SUITE_P(either_set, marked_tiles, ::testing::Bool());

TEST(settings, keep_mute_marks_and_the_window_size_and_a_damaged_file_gives_the_defaults) {
  game_run game;
  game.start();
  ASSERT_TRUE(game.find_window()) << game.log();
  shot_when(game, [&](BITMAP *s) { return flags_shown(game, s); });
  game.press_key("m");
  game.press_key("c");
  // The new size reaches the game before the key that follows it.
  game.run("xdotool windowsize " + game.window + " 700 500");
  game.press_key("Escape");
  ASSERT_EQ(game.wait_exit(10), 0) << game.log();
  const std::string kept = file_text(game.folder + "/settings");
  EXPECT_NE(kept.find("size = 700x500\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("mute = yes\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("marked-tiles = yes\n"), std::string::npos) << kept;

  // Started again: muted from the first picture, at the size it was left.
  game.start();
  ASSERT_TRUE(game.find_window()) << game.log();
  EXPECT_NE(window_title(game).find("(wyciszona)"), std::string::npos) << window_title(game);
  const std::string geometry = game.run("xdotool getwindowgeometry " + game.window);
  EXPECT_NE(geometry.find("700x500"), std::string::npos) << geometry;
  game.press_key("Escape");
  ASSERT_EQ(game.wait_exit(10), 0) << game.log();
  EXPECT_EQ(file_text(game.folder + "/settings"), kept) << "a run that changed nothing rewrote the settings";

  // A damaged file: the defaults, and the game plays.
  {
    std::ofstream damaged(game.folder + "/settings", std::ios::binary);
    damaged << "mute = perhaps\n\xff\xfe\x01\nsize = 12x\nscale = 99\n" << std::string(100, '\0');
  }
  game.start();
  ASSERT_TRUE(game.find_window()) << game.log();
  EXPECT_EQ(window_title(game).find("("), std::string::npos) << window_title(game);
  EXPECT_NE(game.run("xdotool getwindowgeometry " + game.window).find("800x600"), std::string::npos);
  keys_to_menu(game, 1);
  game.press_key("Escape");
  EXPECT_EQ(game.wait_exit(10), 0) << game.log();
}

} // namespace
