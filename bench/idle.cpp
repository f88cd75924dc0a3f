// The cost of the game at rest: the CPU of its threads and of the X server while the player does
// nothing on the language screen, the menu and an easy board, and the main thread's cost per frame
// while the pointer moves over the board. Several rounds; with several run folders (for instance a
// build before and after a change) they take turns within each round, so both meet the same noise.
//
//   idle_bench [--seconds S] [--rounds N] [RUN_FOLDER...]
#include <allegro.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_start.h"
#include "bench/process_stats.h"
#include "tests/e2e/board_reading.h"
#include "tests/e2e/harness.h"

namespace {

const char *const scene_names[] = {"language", "menu", "board", "play"};
constexpr int scene_count = 4;

// One scene of one round.
struct scene_sample {
  double main_cpu = 0, ms_per_frame = 0, frames_per_second = 0, x_cpu = 0, rss_mb = 0;
  std::vector<thread_figures> others; // the game's other threads, busiest first
};

double x_cpu_ms(pid_t server) {
  double ms = 0;
  for (const auto &[tid, t] : read_process(server).threads) ms += t.cpu_ns / 1e6;
  return ms;
}

scene_sample measure(pid_t game, double seconds) {
  const pid_t server = test_display_server();
  const process_reading before = read_process(game);
  const double x_before = x_cpu_ms(server);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const process_reading after = read_process(game);
  const double x_after = x_cpu_ms(server);
  scene_sample sample;
  sample.x_cpu = (x_after - x_before) / (after.at - before.at) / 10;
  sample.rss_mb = after.rss_kb / 1024.0;
  for (const thread_figures &t : compare_readings(before, after)) {
    if (t.tid == game) {
      sample.main_cpu = t.cpu_percent;
      sample.ms_per_frame = t.cpu_ms_per_sleep;
      sample.frames_per_second = t.sleeps_per_second;
    } else {
      sample.others.push_back(t);
    }
  }
  std::sort(sample.others.begin(), sample.others.end(),
            [](const thread_figures &a, const thread_figures &b) { return a.sleeps_per_second > b.sleeps_per_second; });
  return sample;
}

void settle() { std::this_thread::sleep_for(std::chrono::seconds(1)); }

// Sweeps the pointer over the easy board's fields until told to stop, as a player looking around.
void sweep_board(game_run &game, const std::atomic<bool> &stop) {
  for (int k = 0; !stop; k = (k + 7) % 81) {
    const int field = 29 + 13 * (k / 9) + k % 9; // the 9x9 block in the middle
    game.move_to(corner_x(field) + 19, corner_y(field) + 19);
  }
}

// One round in one run folder: the four scenes, or an empty list when the game did not get there.
std::vector<scene_sample> run_round(const std::string &run_dir, double seconds) {
  std::vector<scene_sample> samples;
  game_run game(run_dir);
  game.start();
  if (!game.find_window()) return samples;
  BITMAP *pieces = game.sheet();
  const auto flags = [&](BITMAP *s) { return pieces && shows_piece(s, pieces, 0, 50, 54, 36, 340, 200); };
  if (BITMAP *shot = game.screenshot_when(flags, 20)) destroy_bitmap(shot);
  game.move_to(100, 560);
  settle();
  samples.push_back(measure(game.pid, seconds));

  if (!game.go_to_menu(2).empty()) return {};
  settle();
  samples.push_back(measure(game.pid, seconds));

  game.choose_bar(1);
  game.move_to(770, 30);
  if (BITMAP *shot = game.screenshot_when(board_ready, 20)) destroy_bitmap(shot);
  settle();
  samples.push_back(measure(game.pid, seconds));

  std::atomic<bool> stop{false};
  std::thread player(sweep_board, std::ref(game), std::cref(stop));
  samples.push_back(measure(game.pid, seconds));
  stop = true;
  player.join();
  game.press_key("Escape");
  game.wait_exit(20);
  return samples;
}

double median_of(const std::vector<scene_sample> &samples, double scene_sample::*field) {
  std::vector<double> values;
  for (const scene_sample &s : samples) values.push_back(s.*field);
  return median(values);
}

void print_figures(const std::string &run_dir, const std::vector<std::vector<scene_sample>> &rounds) {
  std::printf("\n%s (%zu rounds; medians)\n", run_dir.c_str(), rounds.size());
  std::printf("  %-9s %8s %9s %8s %9s %7s   other threads: CPU %% at wakes/s\n", "scene", "main %", "ms/frame",
              "frames/s", "X srv %", "RSS MB");
  for (int s = 0; s < scene_count; s++) {
    std::vector<scene_sample> samples;
    for (const auto &round : rounds) samples.push_back(round[s]);
    std::printf("  %-9s %8.2f %9.3f %8.1f %9.2f %7.1f  ", scene_names[s], median_of(samples, &scene_sample::main_cpu),
                median_of(samples, &scene_sample::ms_per_frame), median_of(samples, &scene_sample::frames_per_second),
                median_of(samples, &scene_sample::x_cpu), median_of(samples, &scene_sample::rss_mb));
    for (size_t rank = 0; rank < samples[0].others.size(); rank++) {
      std::vector<double> cpu, wakes;
      for (const scene_sample &sample : samples) {
        if (rank >= sample.others.size()) continue;
        cpu.push_back(sample.others[rank].cpu_percent);
        wakes.push_back(sample.others[rank].sleeps_per_second);
      }
      std::printf(" %.2f@%.0f", median(cpu), median(wakes));
    }
    std::printf("\n");
  }
}

} // namespace

int main(int argc, char **argv) {
  double seconds = 10;
  int rounds = 3;
  std::vector<std::string> run_dirs;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
      seconds = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
      rounds = std::atoi(argv[++i]);
    else
      run_dirs.push_back(argv[i]);
  }
  if (run_dirs.empty()) run_dirs.push_back(QUADRILLE_RUN_DIR);
  if (!start_bench("idle_bench")) return 1;

  std::vector<std::vector<std::vector<scene_sample>>> figures(run_dirs.size());
  for (int r = 1; r <= rounds; r++) {
    for (size_t d = 0; d < run_dirs.size(); d++) {
      std::fprintf(stderr, "round %d of %d: %s\n", r, rounds, run_dirs[d].c_str());
      std::vector<scene_sample> samples = run_round(run_dirs[d], seconds);
      if (samples.size() == scene_count)
        figures[d].push_back(samples);
      else
        std::fprintf(stderr, "  the game did not reach every scene; round left out\n");
    }
  }
  std::printf("CPU in %% of one core over %.0f s per scene; frames counted as the main thread's sleeps.\n", seconds);
  for (size_t d = 0; d < run_dirs.size(); d++)
    if (!figures[d].empty()) print_figures(run_dirs[d], figures[d]);
  allegro_exit();
  return 0;
}
END_OF_MAIN()
