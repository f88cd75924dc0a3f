// The window at other sizes: it opens at the scale the options or the display give, each scene
// pixel a crisp block at a whole scale, smoothed at others, 4:3 on black bars; clicks land on the
// scene pixel under them; F11 and Alt+Enter switch fullscreen under a window manager; refused
// options say why; and the game shows on a Wayland desktop too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/board_reading.h"
#include "tests/e2e/harness.h"

namespace {

constexpr display_kind large_screen = {1920, 1440, false};
constexpr display_kind large_desktop = {1920, 1440, true};

// The mean difference per channel that smoothing may leave between a scaled picture, read at the
// middles of the scene pixels, and the scene. On the language screen a right picture stays below 1
// at the sizes tried, and one shifted by a scene pixel is beyond 2.4.
constexpr double smoothing_allowance = 1.5;

// The language screen laid out whole: both flags and both prompts.
bool language_screen_shown(BITMAP *shot, BITMAP *sheet) {
  return shows_piece(shot, sheet, 0, 50, 54, 36, 340, 200) && shows_piece(shot, sheet, 54, 50, 54, 36, 406, 200) &&
         pixels_of(shot, {250, 160, 550, 180}, 199, 200, 37) > 50 &&
         pixels_of(shot, {250, 250, 550, 270}, 199, 200, 37) > 50;
}

// The language screen at 1x on the shared display, the picture every other scale is held to;
// taken once, and kept to the end (Allegro is gone before static objects would release it). Null
// when it never showed.
BITMAP *language_screen_at_1x() {
  static BITMAP *reference = nullptr;
  if (reference) return reference;
  game_run game;
  game.start();
  if (!game.find_window()) return nullptr;
  picture shot = shot_when(game, [&](BITMAP *s) { return language_screen_shown(s, game.sheet()); });
  if (!language_screen_shown(shot.get(), game.sheet())) return nullptr;
  game.press_key("Escape");
  game.wait_exit(20);
  reference = shot.release();
  return reference;
}

// The difference of two colours, summed over the channels.
int channel_difference(int p, int q) {
  return std::abs(getr(p) - getr(q)) + std::abs(getg(p) - getg(q)) + std::abs(getb(p) - getb(q));
}

// What is wrong with a window's picture of the scene `reference`, as the window's size asks it to
// be laid out: a bar pixel not black; at a whole scale, a pixel that is not a copy of its scene
// pixel; at another, a mean difference beyond smoothing. "" when it is right.
std::string picture_fault(BITMAP *shot, BITMAP *reference) {
  const scene_view v = view_in_window(shot->w, shot->h);
  for (int y = 0; y < shot->h; y++)
    for (int x = 0; x < shot->w; x++) {
      const bool bar = x < v.left || x >= v.left + v.width || y < v.top || y >= v.top + v.height;
      if (bar && getpixel(shot, x, y) != makecol(0, 0, 0))
        return "bar pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is not black";
    }
  const int scale = v.width / 800;
  if (scale * 800 == v.width && scale * 600 == v.height) {
    for (int y = 0; y < v.height; y++)
      for (int x = 0; x < v.width; x++)
        if (getpixel(shot, v.left + x, v.top + y) != getpixel(reference, x / scale, y / scale))
          return "window pixel (" + std::to_string(v.left + x) + "," + std::to_string(v.top + y) +
                 ") is not a copy of scene pixel (" + std::to_string(x / scale) + "," + std::to_string(y / scale) + ")";
    return "";
  }
  double sum = 0;
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++)
      sum += channel_difference(getpixel(shot, window_x_of(v, x), window_y_of(v, y)), getpixel(reference, x, y));
  const double mean = sum / (3.0 * 800 * 600);
  return mean <= smoothing_allowance ? "" : "the smoothed picture differs from the scene by " + std::to_string(mean);
}

// Waits until the window is `w` x `h` and shows `reference` laid out right; "" then, or what was
// wrong with the last picture.
std::string await_window(game_run &game, int w, int h, BITMAP *reference) {
  const auto right = [&](BITMAP *s) { return s->w == w && s->h == h && picture_fault(s, reference).empty(); };
  picture shot(game.window_shot_when(right, 20), destroy_bitmap);
  if (!shot) return "no picture of the window";
  if (shot->w != w || shot->h != h)
    return "the window is " + std::to_string(shot->w) + "x" + std::to_string(shot->h) + ", not " + std::to_string(w) +
           "x" + std::to_string(h);
  return picture_fault(shot.get(), reference);
}

// Esc ends the game with status 0.
void expect_escape_ends(game_run &game) {
  game.press_key("Escape");
  EXPECT_EQ(game.wait_exit(20), 0) << game.log();
}

// ---- the size the window opens at ------------------------------------------------------------------

struct opening_case {
  const char *name;
  display_kind display;
  std::vector<std::string> arguments, environment;
  int width, height;
};

void PrintTo(const opening_case &c, std::ostream *out) { *out << c.name; }

class window_opening : public ::testing::TestWithParam<opening_case> {};

TEST_P(window_opening, has_the_size_asked_and_shows_the_scene_laid_out_right) {
  const opening_case &c = GetParam();
  BITMAP *at_1x = language_screen_at_1x();
  ASSERT_NE(at_1x, nullptr) << "no language screen at 1x to compare with";
  game_run game;
  game.display = display_of(c.display);
  ASSERT_NE(game.display, "") << "no display of the size asked";
  game.start_with(c.arguments, c.environment);
  ASSERT_TRUE(game.find_window()) << game.log();
  EXPECT_EQ(await_window(game, c.width, c.height, at_1x), "");
  expect_escape_ends(game);
}

INSTANTIATE_TEST_SUITE_P(
    sizes, window_opening,
    ::testing::Values(
        // The largest whole scale within 90% of the display.
        opening_case{"fitting_scale", large_screen, {}, {}, 1600, 1200},
        opening_case{"scale_option", large_screen, {"--scale", "2"}, {}, 1600, 1200},
        opening_case{"scale_option_below_fitting", large_screen, {"--scale=1"}, {}, 800, 600},
        opening_case{"scale_setting", large_screen, {}, {"QUADRILLE_SCALE=1"}, 800, 600},
        opening_case{"option_over_setting", large_screen, {"--scale", "1"}, {"QUADRILLE_SCALE=2"}, 800, 600}),
    [](const ::testing::TestParamInfo<opening_case> &info) { return std::string(info.param.name); });

// ---- clicks at scale 2 ---------------------------------------------------------------------------

// Scene pixel k covers window pixels 2k and 2k+1 at scale 2.
int first_of(int k) { return 2 * k; }
int last_of(int k) { return 2 * k + 1; }

// The info button lit under the pointer, read two pixels inside its top-left corner.
bool info_lit(BITMAP *shot) { return colour_is(shot, 598, 504, 117, 134, 51); }

// A quarter turn clockwise: the new top is the old left, and so on.
quadrants turned(const quadrants &q) { return {{q.side[3], q.side[0], q.side[1], q.side[2]}}; }
bool uniform(const quadrants &q) { return q.side[0] == q.side[1] && q.side[1] == q.side[2] && q.side[2] == q.side[3]; }

// After a click that should do nothing: the pointer lights the info button and leaves it, so the
// frames after the click have run. The picture then.
picture after_frames(game_run &game) {
  game.move_to(650, 512);
  picture lit = shot_when(game, info_lit);
  EXPECT_TRUE(info_lit(lit.get())) << "the info button did not light under the pointer";
  game.move_to(300, 580);
  return shot_when(game, [](BITMAP *s) { return !info_lit(s); });
}

struct window_point {
  int x, y;
};

TEST(scaled_window, clicks_on_the_edges_of_controls_at_scale_2_act_as_at_1x) {
  game_run game;
  game.display = display_of(large_screen);
  game.start_with({"--scale", "2"});
  ASSERT_TRUE(game.find_window()) << game.log();
  game.view = {0, 0, 1600, 1200};
  ASSERT_EQ(game.enter_level(1, 1), "") << game.log();
  picture shot = shot_when(game, board_ready);
  ASSERT_TRUE(board_ready(shot.get())) << "the easy board never showed";

  // The info button, 597..733 x 503..521 of the scene, lit from the first pixel it includes.
  // Lit and unlit alternate, so that each state seen is the answer to the move just made.
  const struct {
    window_point at;
    bool lit;
  } button_edges[] = {
      {{first_of(597), first_of(512)}, true}, {{last_of(596), first_of(512)}, false},
      {{first_of(650), first_of(503)}, true}, {{first_of(650), last_of(502)}, false},
      {{first_of(650), last_of(521)}, true},  {{first_of(650), first_of(522)}, false},
      {{last_of(733), first_of(512)}, true},  {{first_of(734), first_of(512)}, false},
  };
  for (const auto &c : button_edges) {
    game.move_in_window(c.at.x, c.at.y);
    shot = shot_when(game, [&](BITMAP *s) { return info_lit(s) == c.lit; });
    EXPECT_EQ(info_lit(shot.get()), c.lit) << "pointer at window point " << c.at.x << "," << c.at.y;
  }

  // The empty active slot, 604..641 x 265..302: a click on its left edge's outer side takes no tile.
  shot = shot_when(game, [](BITMAP *s) { return is_tile(read_tile(s, preview_x, preview_y)); });
  const quadrants preview = read_tile(shot.get(), preview_x, preview_y);
  ASSERT_TRUE(is_tile(preview)) << "no tile in the preview";
  game.click_window(last_of(603), first_of(283));
  shot = after_frames(game);
  EXPECT_TRUE(empty_at(shot.get(), active_x, active_y)) << "a click left of the active slot took a tile";
  EXPECT_TRUE(banner_shown(shot.get()));
  game.click_window(first_of(604), first_of(283));
  shot = shot_when(game, [&](BITMAP *s) { return read_tile(s, active_x, active_y) == preview; });
  quadrants tile = read_tile(shot.get(), active_x, active_y);
  ASSERT_EQ(tile, preview) << "a click on the active slot's first pixel took no tile";

  // A tile of one colour cannot be turned: park such tiles and take the next.
  for (int n = 5; uniform(tile) && n <= 8; n++) {
    const int x = 582 + 43 * (n - 5), y = 360 + 43;
    game.click(x + 19, y + 19);
    shot = shot_when(game, [&](BITMAP *s) { return empty_at(s, active_x, active_y) && read_tile(s, x, y) == tile; });
    ASSERT_TRUE(empty_at(shot.get(), active_x, active_y)) << "the tile was not parked";
    tile = take_tile(game);
  }
  ASSERT_FALSE(uniform(tile)) << "only tiles of one colour were offered";

  // A right click on the board, 51..556 square, turns the tile; the board leaves out its first
  // pixel, and its last is in.
  const struct {
    window_point at;
    bool turns;
  } board_edges[] = {
      {{last_of(50), first_of(300)}, false}, {{first_of(300), last_of(50)}, false},
      {{first_of(557), first_of(300)}, false}, {{first_of(51), first_of(300)}, true},
      {{first_of(300), first_of(51)}, true}, {{last_of(556), first_of(300)}, true},
  };
  for (const auto &c : board_edges) {
    const quadrants expected = c.turns ? turned(tile) : tile;
    game.click_window(c.at.x, c.at.y, 3);
    shot = c.turns ? shot_when(game, [&](BITMAP *s) { return read_tile(s, active_x, active_y) == expected; })
                   : after_frames(game);
    EXPECT_EQ(read_tile(shot.get(), active_x, active_y), expected)
        << "right click at window point " << c.at.x << "," << c.at.y << ": " << describe(tile) << "became "
        << describe(read_tile(shot.get(), active_x, active_y));
    tile = read_tile(shot.get(), active_x, active_y);
  }

  // Field 29 (128..166 square, the free block's corner): a left click just left of or above it
  // places nothing (those are inactive fields); one on its corner pixel places the tile there.
  const int fx = corner_x(29), fy = corner_y(29);
  const window_point outside_field[] = {{last_of(127), first_of(140)}, {first_of(140), last_of(127)}};
  for (const window_point &outside : outside_field) {
    game.click_window(outside.x, outside.y);
    shot = after_frames(game);
    EXPECT_TRUE(empty_at(shot.get(), fx, fy)) << "click at window point " << outside.x << "," << outside.y;
    EXPECT_EQ(read_tile(shot.get(), active_x, active_y), tile) << "the tile left the active slot";
  }
  game.click_window(first_of(128), first_of(128));
  shot = shot_when(game, [&](BITMAP *s) { return read_tile(s, fx, fy) == tile && empty_at(s, active_x, active_y); });
  EXPECT_EQ(read_tile(shot.get(), fx, fy), tile) << "the tile did not go onto field 29";
  EXPECT_TRUE(empty_at(shot.get(), active_x, active_y));
  expect_escape_ends(game);
}

// ---- a scale between whole ones ---------------------------------------------------------------

// The lines of black that begin at column (or row) `from` and go in steps of `step` (+1 or -1).
int black_columns(BITMAP *shot, int from, int step) {
  int count = 0;
  for (int x = from; x >= 0 && x < shot->w; x += step, count++)
    for (int y = 0; y < shot->h; y++)
      if (getpixel(shot, x, y) != makecol(0, 0, 0)) return count;
  return count;
}

int black_rows(BITMAP *shot, int from, int step) { // the same for rows
  int count = 0;
  for (int y = from; y >= 0 && y < shot->h; y += step, count++)
    for (int x = 0; x < shot->w; x++)
      if (getpixel(shot, x, y) != makecol(0, 0, 0)) return count;
  return count;
}

// The bars measured on the window's picture are those of a 4:3 picture in its middle, give or take
// a pixel of rounding.
void expect_bars_of(BITMAP *shot) {
  const scene_view v = view_in_window(shot->w, shot->h);
  const int left = black_columns(shot, 0, 1), right = black_columns(shot, shot->w - 1, -1);
  const int top = black_rows(shot, 0, 1), bottom = black_rows(shot, shot->h - 1, -1);
  EXPECT_NEAR(left, v.left, 1);
  EXPECT_NEAR(right, shot->w - v.left - v.width, 1);
  EXPECT_NEAR(top, v.top, 1);
  EXPECT_NEAR(bottom, shot->h - v.top - v.height, 1);
  EXPECT_LE(std::abs(left - right), 1);
  EXPECT_LE(std::abs(top - bottom), 1);
}

// The Polish flag enlarged under the pointer: a pixel left of the flag at rest turns to its white.
bool polish_flag_enlarged(BITMAP *scene) {
  const int c = getpixel(scene, 335, 205);
  return getr(c) > 200 && getg(c) > 200 && getb(c) > 200;
}

// The lower prompt's yellow letters, smoothed or not; the night sky behind them has no yellow.
bool lower_prompt_shown(BITMAP *scene) {
  int yellow = 0;
  for (int y = 250; y <= 270; y++)
    for (int x = 250; x <= 550; x++) {
      const int c = getpixel(scene, x, y);
      if (getr(c) > 150 && getg(c) > 150 && getb(c) < 100) yellow++;
    }
  return yellow > 20;
}

TEST(scaled_window, resized_between_whole_scales_keeps_4_to_3_on_black_bars_and_maps_the_pointer) {
  BITMAP *at_1x = language_screen_at_1x();
  ASSERT_NE(at_1x, nullptr) << "no language screen at 1x to compare with";
  // On the large display the window stays whole on the screen at every size tried, as a
  // screenshot needs.
  game_run game;
  game.display = display_of(large_screen);
  game.start_with({"--scale", "1"});
  ASSERT_TRUE(game.find_window()) << game.log();
  picture shot = shot_when(game, [&](BITMAP *s) { return language_screen_shown(s, game.sheet()); });
  ASSERT_TRUE(language_screen_shown(shot.get(), game.sheet()));

  // Bars at the sides, then above and below.
  const struct {
    int width, height;
  } sizes[] = {{900, 1000}, {1100, 700}};
  for (const auto &size : sizes) {
    game.run("xdotool windowsize " + game.window + " " + std::to_string(size.width) + " " +
             std::to_string(size.height));
    EXPECT_EQ(await_window(game, size.width, size.height, at_1x), "");
    shot.reset(game.window_shot());
    ASSERT_TRUE(shot);
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    expect_bars_of(shot.get());
  }

  // The flag's hit area begins at scene column 341: the pointer over it enlarges the flag, one
  // scene pixel left of it not.
  game.view = view_in_window(1100, 700);
  game.move_to(341, 218);
  shot = shot_when(game, polish_flag_enlarged);
  EXPECT_TRUE(polish_flag_enlarged(shot.get())) << "no enlarged flag under the pointer";
  game.move_to(340, 218);
  shot = shot_when(game, [](BITMAP *s) { return !polish_flag_enlarged(s); });
  EXPECT_FALSE(polish_flag_enlarged(shot.get())) << "the flag stayed enlarged off its hit area";

  // A click on the English flag chooses English: the band of flags and prompts closes; back at
  // 1x, the way goes on to the English menu.
  game.click(432, 218);
  shot = shot_when(game, [](BITMAP *s) { return !lower_prompt_shown(s); });
  ASSERT_FALSE(lower_prompt_shown(shot.get())) << "the click on a flag chose no language";
  game.run("xdotool windowsize " + game.window + " 800 600");
  game.view = scene_view{};
  const auto risen = [&](BITMAP *s) { return shows_piece(s, game.sheet(), 0, 610, 500, 90, 80, 330); };
  shot = shot_when(game, risen);
  ASSERT_TRUE(risen(shot.get())) << "no rules page after the click on a flag";
  game.click(400, 560);
  game.move_to(700, 560);
  shot = shot_when(game, [&](BITMAP *s) { return menu_shown(s, game.sheet(), 2); });
  EXPECT_TRUE(menu_shown(shot.get(), game.sheet(), 2)) << "no English menu: the click chose another language";
  expect_escape_ends(game);
}

// ---- fullscreen ----------------------------------------------------------------------------------

// On the large desktop the window is 1600x1200 (the fitting scale), fullscreen 1920x1440.
struct fullscreen_case {
  const char *name;
  std::vector<std::string> arguments;
  bool starts_full;
  std::vector<std::string> keys; // each switches between the window and fullscreen
};

void PrintTo(const fullscreen_case &c, std::ostream *out) { *out << c.name; }

class fullscreen : public ::testing::TestWithParam<fullscreen_case> {};

TEST_P(fullscreen, switches_between_the_window_and_the_whole_display) {
  const fullscreen_case &c = GetParam();
  BITMAP *at_1x = language_screen_at_1x();
  ASSERT_NE(at_1x, nullptr) << "no language screen at 1x to compare with";
  game_run game;
  game.display = display_of(large_desktop);
  ASSERT_NE(game.display, "") << "no display with a window manager";
  game.start_with(c.arguments);
  ASSERT_TRUE(game.find_window()) << game.log();
  bool full = c.starts_full;
  ASSERT_EQ(await_window(game, full ? 1920 : 1600, full ? 1440 : 1200, at_1x), "") << "at the start";
  for (const std::string &key : c.keys) {
    game.press_key(key);
    full = !full;
    EXPECT_EQ(await_window(game, full ? 1920 : 1600, full ? 1440 : 1200, at_1x), "") << "after " << key;
  }
  expect_escape_ends(game);
}

INSTANTIATE_TEST_SUITE_P(
    keys, fullscreen,
    ::testing::Values(fullscreen_case{"from_the_window", {}, false, {"F11", "alt+Return", "alt+Return", "F11"}},
                      fullscreen_case{"from_the_fullscreen_option", {"--fullscreen"}, true, {"F11", "alt+Return"}}),
    [](const ::testing::TestParamInfo<fullscreen_case> &info) { return std::string(info.param.name); });

// ---- the command line ----------------------------------------------------------------------------

const std::string usage_line = "usage: quadrille [--scale N] [--fullscreen] [--help]\n";

// Runs the game in its folder without a display, so that only the options can decide, with
// QUADRILLE_SCALE set to `setting` unless null; its exit status, and its two outputs kept apart.
int run_without_display(game_run &game, const std::string &arguments, const char *setting, std::string *out,
                        std::string *err) {
  const std::string errors = game.root + "/stderr";
  const std::string scale = setting ? std::string("QUADRILLE_SCALE=") + setting + " " : "";
  int status = -1;
  *out = run_on_display("cd '" + game.folder + "' && env -u DISPLAY " + scale + "timeout 30 ./quadrille " +
                            arguments + " 2>'" + errors + "'",
                        &status);
  std::ifstream in(errors);
  std::stringstream text;
  text << in.rdbuf();
  *err = text.str();
  return status;
}

struct refusal_case {
  const char *name;
  const char *arguments, *setting; // setting: QUADRILLE_SCALE's value, or null
  const char *complaint;
};

void PrintTo(const refusal_case &c, std::ostream *out) { *out << c.name; }

class refused_options : public ::testing::TestWithParam<refusal_case> {};

TEST_P(refused_options, end_with_status_2_and_say_why_with_the_usage_line) {
  const refusal_case &c = GetParam();
  game_run game;
  std::string out, err;
  EXPECT_EQ(run_without_display(game, c.arguments, c.setting, &out, &err), 2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, std::string("quadrille: ") + c.complaint + "\n" + usage_line);
}

INSTANTIATE_TEST_SUITE_P(
    options, refused_options,
    ::testing::Values(refusal_case{"unknown", "--bogus", nullptr, "unknown option --bogus"},
                      refusal_case{"scale_too_large", "--scale 9", nullptr, "--scale needs a whole number from 1 to 8"},
                      refusal_case{"scale_zero", "--scale=0", nullptr, "--scale needs a whole number from 1 to 8"},
                      refusal_case{"scale_missing", "--scale", nullptr, "--scale needs a whole number from 1 to 8"},
                      refusal_case{"setting_not_a_number", "", "x",
                                   "QUADRILLE_SCALE needs a whole number from 1 to 8"}),
    [](const ::testing::TestParamInfo<refusal_case> &info) { return std::string(info.param.name); });

TEST(options, help_prints_the_usage_on_stdout_and_ends_with_status_0) {
  game_run game;
  std::string out, err;
  EXPECT_EQ(run_without_display(game, "--help", nullptr, &out, &err), 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out.rfind(usage_line, 0), 0u) << out;
  for (const char *option : {"--scale N", "--fullscreen", "--help", "QUADRILLE_SCALE", "F11"})
    EXPECT_NE(out.find(option), std::string::npos) << option << " is not explained:\n" << out;
}

// ---- Wayland -------------------------------------------------------------------------------------

// Where the language screen's Polish flag lies on weston's output; false when nowhere.
bool find_flags(BITMAP *output, BITMAP *sheet, int *x, int *y) {
  for (int j = 0; j + 36 <= output->h; j++)
    for (int i = 0; i + 120 <= output->w; i++)
      if (shows_piece(output, sheet, 0, 50, 54, 36, i, j) && shows_piece(output, sheet, 54, 50, 54, 36, i + 66, j)) {
        *x = i, *y = j;
        return true;
      }
  return false;
}

TEST(wayland, the_game_shows_on_a_wayland_desktop_and_ends_on_escape) {
  const wayland_desktop &desktop = wayland_test_desktop();
  ASSERT_EQ(desktop.failure, "");
  game_run game;
  game.display = desktop.x_display;
  game.window = desktop.output_window;
  // The pointer rests on the shell's panel, where no window goes, off the flags.
  game.move_in_window(500, 10);
  game.start_program("./quadrille", game.folder,
                     {"DISPLAY", "SDL_VIDEODRIVER=wayland", "WAYLAND_DISPLAY=" + desktop.socket,
                      "XDG_RUNTIME_DIR=" + desktop.runtime_dir});
  // weston places the window as it likes: the flags tell where the scene is.
  int x = 0, y = 0;
  picture output(game.window_shot_when([&](BITMAP *s) { return find_flags(s, game.sheet(), &x, &y); }, 30),
                 destroy_bitmap);
  ASSERT_TRUE(output && find_flags(output.get(), game.sheet(), &x, &y))
      << "no flags on weston's output: " << game.log();
  game.view = {x - 340, y - 200, 800, 600};
  picture shot = shot_when(game, [&](BITMAP *s) { return language_screen_shown(s, game.sheet()); });
  EXPECT_TRUE(language_screen_shown(shot.get(), game.sheet()));
  game.click(10, 10); // the window takes the keyboard; the click chooses nothing
  expect_escape_ends(game);
}

} // namespace
