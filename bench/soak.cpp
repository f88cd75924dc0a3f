// A long play through the real window: takes, turns, placements, parking in the reserve, saves,
// resumes, restarts and trips to the menu on the easy level, for a given number of minutes. Prints
// the game's resident memory every minute with the count of each action, and whether the game
// lived to the end and closed with status 0.
//
//   soak_bench [--minutes M] [RUN_FOLDER]
#include <allegro.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "bench/bench_start.h"
#include "bench/process_stats.h"
#include "puzzle/puzzle.h"
#include "tests/e2e/board_reading.h"
#include "tests/e2e/harness.h"

namespace {

using steady = std::chrono::steady_clock;

constexpr int easy = 1;
constexpr int save_x = 660, save_y = 545, restart_x = 660, restart_y = 478;

// A field of the easy level's 9x9 block, chosen at random.
int random_field(std::mt19937 &random) {
  const int k = static_cast<int>(random() % 81);
  return 29 + 13 * (k / 9) + k % 9;
}

struct soak {
  explicit soak(game_run &g) : game(g) {}

  game_run &game;
  std::mt19937 random{12345};
  std::map<std::string, long> counts;

  picture look() { return shot_when(game, [](BITMAP *) { return true; }, 5); }

  void count(const char *action) { counts[action]++; }

  // Save and leave to the menu, then open the level again, which resumes the saved board.
  bool save_and_resume() {
    game.click(save_x, save_y);
    count("save");
    count("menu");
    BITMAP *pieces = game.sheet();
    game.move_to(700, 560);
    picture menu = shot_when(game, [&](BITMAP *s) { return menu_shown(s, pieces, 2); });
    if (!menu_shown(menu.get(), pieces, 2)) return false;
    game.choose_bar(easy);
    count("resume");
    picture board = shot_when(game, [&](BITMAP *s) { return !menu_shown(s, pieces, 2); });
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the board settles
    return !menu_shown(board.get(), pieces, 2);
  }

  void play_a_move() {
    picture shot = look();
    if (empty_at(shot.get(), active_x, active_y)) {
      game.click(active_x + 19, active_y + 19);
      count("take");
      return;
    }
    const unsigned roll = random() % 100;
    if (roll < 25) {
      game.click(corner_x(85) + 19, corner_y(85) + 19, 3);
      count("turn");
    } else if (roll < 80) {
      const int field = random_field(random);
      game.click(corner_x(field) + 19, corner_y(field) + 19);
      count("place (tried)");
      const auto placed = [](BITMAP *s) { return empty_at(s, active_x, active_y); };
      picture after = shot_when(game, placed, 0.5);
      if (placed(after.get())) count("place (done)");
    } else {
      const int slot = static_cast<int>(random() % reserve_slot_count(easy));
      game.click(reserve_x + reserve_step * (slot % 4) + 19, reserve_row_y(easy, slot / 4) + 19);
      count("park or take back");
    }
  }

  void print_minute(int minute, long rss_kb) {
    std::printf("minute %2d: RSS %6.1f MB  ", minute, rss_kb / 1024.0);
    for (const auto &[action, n] : counts) std::printf(" %s %ld,", action.c_str(), n);
    std::printf("\n");
    std::fflush(stdout);
  }
};

// The soak itself; returns the benchmark's exit status.
int run_soak(const std::string &run_dir, double minutes) {
  game_run game(run_dir);
  game.start();
  if (!game.find_window() || !game.enter_level(2, easy).empty()) {
    std::fprintf(stderr, "soak_bench: the game did not reach the easy level\n%s", game.log().c_str());
    return 1;
  }
  soak player{game};
  game.move_to(770, 30);
  shot_when(game, board_ready);

  const auto start = steady::now();
  const auto end = start + std::chrono::duration<double>(minutes * 60);
  int minute = 0;
  long first_minute_kb = 0, last_kb = 0;
  player.print_minute(0, read_process(game.pid).rss_kb);
  for (long moves = 1; steady::now() < end && process_running(game.pid); moves++) {
    if (moves % 97 == 0) {
      if (!player.save_and_resume()) std::fprintf(stderr, "the saved board did not come back\n");
    } else if (moves % 41 == 0) {
      game.click(restart_x, restart_y);
      player.count("restart");
    } else {
      player.play_a_move();
    }
    if (steady::now() - start >= std::chrono::minutes(minute + 1) && process_running(game.pid)) {
      last_kb = read_process(game.pid).rss_kb;
      if (++minute == 1) first_minute_kb = last_kb;
      player.print_minute(minute, last_kb);
    }
  }
  if (!process_running(game.pid)) {
    std::printf("the game ended during the soak\n%s", game.log().c_str());
    return 1;
  }
  game.press_key("Escape");
  const int status = game.wait_exit(30);
  std::printf("growth after the first minute: %.2f MB; closed with status %d\n",
              (last_kb - first_minute_kb) / 1024.0, status);
  return status == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
  double minutes = 10;
  std::string run_dir = QUADRILLE_RUN_DIR;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc)
      minutes = std::atof(argv[++i]);
    else
      run_dir = argv[i];
  }
  if (!start_bench("soak_bench")) return 1;
  const int status = run_soak(run_dir, minutes);
  allegro_exit();
  return status;
}
END_OF_MAIN()
