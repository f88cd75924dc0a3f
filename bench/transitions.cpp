// The duration of each transition of the game, paced (each step waits on the clock) and unpaced,
// measured from outside: an X client of our own records every rectangle the game draws into its
// window, and the drawing after each click or key is cut into the transitions by the game's pauses
// between them and by where on the scene they draw (bench/transition_cuts.h). One round plays the
// language choice, the rules, the menu, an easy board, a saved hard board one tile from full, its
// completion, the closing gallery, the menu again and Esc. With several run folders (a build
// before and after a change) they take turns within each round, so both meet the same noise.
//
//   transitions_bench [--rounds N] [--events FILE] [RUN_FOLDER...]
//
// --events writes every rectangle drawn and every action, one a line, to check the cuts by.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_start.h"
#include "bench/process_stats.h"
#include "bench/transition_cuts.h"
#include "bench/window_damage.h"
#include "tests/e2e/board_reading.h"
#include "tests/e2e/harness.h"
#include "tests/support/full_board.h"

namespace {

constexpr int polish = 1, easy = 1, hard = 3, last_stage = 3;

// Where the harness clicks menu bar k.
constexpr int bar_x = 400;
constexpr int bar_y(int k) { return 220 + 50 * (k - 1); }

const char *const trigger_names[trigger_count] = {"flag",           "rules",     "easy bar",     "save button",
                                                  "hard bar",       "last tile", "stage button", "level button",
                                                  "gallery button", "escape"};

// Sends a click and notes its moment just before.
void click(game_run &game, round_record &record, trigger t, int x, int y) {
  record.at[t] = now_seconds();
  game.click(x, y);
}

// Lights the button at (x, y) with the pointer and waits until that is drawn, so that the click
// on it that follows draws nothing itself; then clicks.
void click_lit(game_run &game, round_record &record, trigger t, int x, int y) {
  record.readied[t] = now_seconds();
  game.move_to(x, y);
  wait_for_damage(record.readied[t], any_drawing, 1); // a button lit already draws nothing
  wait_for_quiet(0.2, 5);
  click(game, record, t, x, y);
}

// Waits for drawing after `since`, in `parts` parts a pause of `pause` seconds or more apart,
// then for the drawing to rest.
bool settle(double since, int parts = 1, double pause = 0) {
  return wait_for_parts(since, parts, pause, 30) && wait_for_quiet(0.5, 30);
}

// A screenshot, taken while nothing moves, shows what the round expects.
bool window_shows(game_run &game, const std::function<bool(BITMAP *)> &shows) {
  picture shot = shot_when(game, shows, 5);
  return shows(shot.get());
}

// The stage banner's line in green; the level's caption in its light colour; the button under
// it (the level's or the gallery's) filled.
bool banner_waits(BITMAP *shot) { return pixels_of(shot, {213, 278, 480, 296}, 23, 163, 23) > 40; }
bool level_caption_waits(BITMAP *shot) { return pixels_of(shot, {250, 459, 550, 476}, 220, 240, 120) > 40; }
bool button_filled(BITMAP *shot) { return colour_is(shot, 362, 510, 76, 87, 27); }

// From the title screen to the menu: the band of flags closes, the rules page rises and is
// dismissed, the menu comes in. Returns what never showed, or "".
std::string play_way_in(game_run &game, round_record &record) {
  BITMAP *pieces = game.sheet();
  const auto menu = [&](BITMAP *s) { return menu_shown(s, pieces, polish); };
  if (!window_shows(game, [&](BITMAP *s) { return shows_piece(s, pieces, 0, 50, 54, 36, 340, 200); }))
    return "the flags";
  if (!start_damage_watch(test_display(), std::stoul(game.window))) return "a watch on the window";
  click_lit(game, record, flag_click, 366, 218);
  if (!settle(record.at[flag_click], 2, 0.5)) return "the rules page";
  click(game, record, rules_click, 400, 560);
  if (!settle(record.at[rules_click]) || !window_shows(game, menu)) return "the menu";
  return "";
}

// A fresh easy board slides in and is left by the save button (nothing to save yet): the menu
// comes back behind its curtain. Then the saved hard board, whose last tile completes the stage.
std::string play_boards(game_run &game, round_record &record, int gap) {
  BITMAP *pieces = game.sheet();
  const auto menu = [&](BITMAP *s) { return menu_shown(s, pieces, polish); };
  click_lit(game, record, easy_bar, bar_x, bar_y(easy));
  if (!settle(record.at[easy_bar]) || !window_shows(game, board_ready)) return "the easy board";
  click_lit(game, record, save_button, 660, 545);
  if (!settle(record.at[save_button]) || !window_shows(game, menu)) return "the menu after the easy board";
  click_lit(game, record, hard_bar, bar_x, bar_y(hard));
  picture counter_1(counter_picture(game.folder, 1), destroy_bitmap);
  if (!settle(record.at[hard_bar]) || !window_shows(game, [&](BITMAP *s) { return counter_shows(s, counter_1.get()); }))
    return "the saved hard board";
  record.readied[last_tile] = now_seconds();
  game.click(582 + 19, 360 + 19); // the parked tile into the active slot, whose frame then blinks
  if (!window_shows(game, [](BITMAP *s) { return is_tile(read_tile(s, active_x, active_y)); }))
    return "the parked tile in the active slot";
  click(game, record, last_tile, corner_x(gap) + 19, corner_y(gap) + 19);
  game.move_to(303, 420); // off the banner's button
  if (!settle(record.at[last_tile], 2, 0.5) || !window_shows(game, banner_waits)) return "the banner";
  return "";
}

// The stage's button, the level's caption and button, the closing gallery and its button, the
// menu, and Esc. Returns what never showed, or "".
std::string play_completion(game_run &game, round_record &record) {
  BITMAP *pieces = game.sheet();
  click_lit(game, record, stage_button, 303, 333);
  // The level's caption follows the music's fade-in of 1.5 s.
  if (!settle(record.at[stage_button], 2, 1) || !window_shows(game, level_caption_waits)) return "the level caption";
  click_lit(game, record, level_button, 400, 513);
  game.move_to(700, 300);
  if (!wait_for_damage(record.at[level_button], off_the_level_button, 30) || !wait_for_quiet(0.6, 30) ||
      !window_shows(game, button_filled))
    return "the closing gallery";
  click_lit(game, record, gallery_button, 400, 515);
  if (!settle(record.at[gallery_button]) ||
      !window_shows(game, [&](BITMAP *s) { return menu_shown(s, pieces, polish); }))
    return "the menu after the gallery";
  record.at[escape_key] = now_seconds();
  game.press_key("Escape");
  if (game.wait_exit(20) != 0) return "a clean exit after Esc";
  return "";
}

// One round in one run folder; what the watch saw, as far as the game got.
round_record run_round(const std::string &run_dir) {
  round_record record;
  game_run game(run_dir);
  const int gap = save_nearly_full_board(game.folder, hard, last_stage, polish);
  if (gap <= 0) {
    std::fprintf(stderr, "  cannot make a saved board one tile from full: the pictures of %s are unreadable\n",
                 run_dir.c_str());
    return record;
  }
  game.start();
  std::string missing;
  try {
    if (!game.find_window()) missing = "the window";
    if (missing.empty()) missing = play_way_in(game, record);
    if (missing.empty()) missing = play_boards(game, record, gap);
    if (missing.empty()) missing = play_completion(game, record);
  } catch (const std::exception &e) { // no screenshot of the window, say
    missing = e.what();
  }
  if (!missing.empty())
    std::fprintf(stderr, "  never saw %s; the round stops there. The game wrote:\n%s", missing.c_str(),
                 game.log().c_str());
  record.drawn = stop_damage_watch();
  return record;
}

// The round's actions and rectangles, a line each, in seconds from the click on the flag.
void write_events(std::FILE *out, int round, const std::string &run_dir, const round_record &record) {
  std::fprintf(out, "# round %d %s\n", round, run_dir.c_str());
  const double start = record.at[flag_click];
  for (int t = 0; t < trigger_count; t++) {
    if (record.readied[t] > 0) std::fprintf(out, "%10.4f ready %s\n", record.readied[t] - start, trigger_names[t]);
    if (record.at[t] > 0) std::fprintf(out, "%10.4f action %s\n", record.at[t] - start, trigger_names[t]);
  }
  for (const damage_rect &r : record.drawn)
    std::fprintf(out, "%10.4f drawn %d %d %d %d\n", r.at - start, r.x, r.y, r.w, r.h);
}

// A transition's row name: its name, with the steps of a paced one and a mark if timed by pace.
std::string row_name(const transition_row &row) {
  std::string name = row.name;
  if (row.step_ms) name += ", " + std::to_string(row.intervals) + " x " + std::to_string(row.step_ms) + " ms";
  return row.by_pace ? name + " *" : name;
}

// The table: a row per transition, what a paced one asks for, a column of medians per run folder,
// then each later folder's median over the first folder's.
void print_table(const std::vector<std::string> &run_dirs, const std::vector<round_durations> &figures, int rounds) {
  std::printf("Transitions in ms, medians of %d round%s\n\n  %-46s %6s", rounds, rounds == 1 ? "" : "s", "", "asked");
  for (size_t d = 0; d < run_dirs.size(); d++) std::printf(" %9s", ("[" + std::to_string(d + 1) + "]").c_str());
  for (size_t d = 1; d < run_dirs.size(); d++) std::printf(" %8s", ("[" + std::to_string(d + 1) + "]/[1]").c_str());
  std::printf("\n");
  for (bool paced : {false, true}) {
    std::printf("  %s\n", paced ? "paced" : "unpaced");
    for (int t = 0; t < transition_count; t++) {
      const transition_row &row = transition_rows[t];
      if ((row.step_ms > 0) != paced) continue;
      std::printf("    %-44s", row_name(row).c_str());
      if (paced)
        std::printf(" %6d", row.intervals * row.step_ms);
      else
        std::printf(" %6s", "");
      for (const round_durations &f : figures) {
        if (f[t].empty())
          std::printf(" %9s", "-");
        else
          std::printf(" %9.1f", median(f[t]));
      }
      for (size_t d = 1; d < figures.size(); d++) {
        const bool both = !figures[0][t].empty() && !figures[d][t].empty() && median(figures[0][t]) > 0;
        if (both)
          std::printf(" %8.2f", median(figures[d][t]) / median(figures[0][t]));
        else
          std::printf(" %8s", "-");
      }
      std::printf("\n");
    }
  }
  std::printf("\nFrom the first to the last rectangle drawn into the window, over every time a transition ran\n"
              "(a board slides in twice a round, the bars three times). asked: the waits of a paced one from\n"
              "its first step to its last. * timed by pace: the time a step, fitted over the rows or columns\n"
              "seen drawn, times the steps (a window sent only changed pixels shows steps that change\n"
              "nothing as nothing). - never seen.\n");
  for (size_t d = 0; d < run_dirs.size(); d++) std::printf("  [%zu] %s\n", d + 1, run_dirs[d].c_str());
}

} // namespace

int main(int argc, char **argv) {
  int rounds = 3;
  const char *events_path = nullptr;
  std::vector<std::string> run_dirs;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
      rounds = static_cast<int>(positive_number(argv[++i]));
    else if (!std::strcmp(argv[i], "--events") && i + 1 < argc)
      events_path = argv[++i];
    else
      run_dirs.push_back(argv[i]);
  }
  if (rounds < 1) {
    std::fprintf(stderr, "usage: transitions_bench [--rounds N] [--events FILE] [RUN_FOLDER...]  (N >= 1)\n");
    return 2;
  }
  if (run_dirs.empty()) run_dirs.push_back(QUADRILLE_RUN_DIR);
  if (!run_folders_usable("transitions_bench", run_dirs) || !start_bench("transitions_bench")) return 1;
  std::FILE *events = events_path ? std::fopen(events_path, "w") : nullptr;
  if (events_path && !events) {
    std::fprintf(stderr, "transitions_bench: cannot write %s\n", events_path);
    return 1;
  }

  std::vector<round_durations> figures(run_dirs.size());
  for (int r = 1; r <= rounds; r++) {
    for (size_t d = 0; d < run_dirs.size(); d++) {
      std::fprintf(stderr, "round %d of %d: %s\n", r, rounds, run_dirs[d].c_str());
      const round_record record = run_round(run_dirs[d]);
      if (events) write_events(events, r, run_dirs[d], record);
      const round_durations found = cut_round(record);
      for (int t = 0; t < transition_count; t++)
        figures[d][t].insert(figures[d][t].end(), found[t].begin(), found[t].end());
    }
  }
  print_table(run_dirs, figures, rounds);
  if (events) std::fclose(events);
  allegro_exit();
  return 0;
}
END_OF_MAIN()
