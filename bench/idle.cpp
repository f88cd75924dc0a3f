// The cost of the game at rest: the CPU and the wake-ups of the whole process and of each of its
// threads, and the CPU of the X server, while the player does nothing on the language screen, the
// menu and an easy board; the main thread's cost per frame while the pointer moves over the board;
// and whether the game has mapped a GL library. Several rounds; with several run folders (for
// instance a build before and after a change) they take turns within each round, so both meet the
// same noise.
//
//   idle_bench [--seconds S] [--rounds N] [RUN_FOLDER...]
#include <allegro.h>
#include <limits.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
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
struct labelled_thread {
  std::string label; // the kernel's name of the thread, numbered when several share it
  thread_figures figures;
};
struct scene_sample {
  thread_figures game{}, main{}; // the whole process, and its main thread
  double x_cpu = 0, rss_mb = 0;
  std::vector<labelled_thread> threads; // in the order they started
  std::vector<std::string> gl;          // the GL libraries mapped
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
  const std::vector<thread_figures> threads = compare_readings(before, after);
  const std::map<pid_t, std::string> labels = label_threads(threads);
  for (const thread_figures &t : threads) {
    sample.threads.push_back({labels.at(t.tid), t});
    if (t.tid == game) sample.main = t;
  }
  sample.game = sum_threads(threads);
  sample.gl = gl_libraries_mapped(game);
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

// A screenshot shows what the round waits for, within 20 s.
bool window_shows(game_run &game, const std::function<bool(BITMAP *)> &what) {
  BITMAP *shot = game.screenshot_when(what, 20);
  const bool shown = shot && what(shot);
  if (shot) destroy_bitmap(shot);
  return shown;
}

// One round in one run folder: the four scenes; or none, after saying on stderr what never showed
// and what the game wrote, when it did not get there or ended on the way.
std::vector<scene_sample> run_round(const std::string &run_dir, double seconds) {
  std::vector<scene_sample> samples;
  game_run game(run_dir);
  const auto missing = [&](const char *what) {
    std::fprintf(stderr, "  never saw %s; the game wrote:\n%s", what, game.log().c_str());
    return std::vector<scene_sample>{};
  };
  // A scene counts only if the game still ran at its end.
  const auto measure_scene = [&] {
    samples.push_back(measure(game.pid, seconds));
    return process_running(game.pid);
  };
  game.start();
  if (!game.find_window()) return missing("the window");
  BITMAP *pieces = game.sheet();
  if (!window_shows(game, [&](BITMAP *s) { return pieces && shows_piece(s, pieces, 0, 50, 54, 36, 340, 200); }))
    return missing("the flags");
  game.move_to(100, 560);
  settle();
  if (!measure_scene()) return missing("the end of the language screen");

  const std::string way_in = game.go_to_menu(2);
  if (!way_in.empty()) return missing(way_in.c_str());
  settle();
  if (!measure_scene()) return missing("the end of the menu");

  game.choose_bar(1);
  game.move_to(770, 30);
  if (!window_shows(game, board_ready)) return missing("the easy board");
  settle();
  if (!measure_scene()) return missing("the end of the board at rest");

  std::atomic<bool> stop{false};
  std::thread player(sweep_board, std::ref(game), std::cref(stop));
  const bool played = measure_scene();
  stop = true;
  player.join();
  if (!played) return missing("the end of the play");
  game.press_key("Escape");
  game.wait_exit(20);
  return samples;
}

// The median over the samples of one figure of a sample.
double median_of(const std::vector<scene_sample> &samples, double (*figure)(const scene_sample &)) {
  std::vector<double> values;
  for (const scene_sample &s : samples) values.push_back(figure(s));
  return median(values);
}

// A figure printed with `decimals` decimals, for a cell built of several.
std::string format_figure(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The samples of scene s, one a round.
std::vector<scene_sample> scene_of(const std::vector<std::vector<scene_sample>> &rounds, int s) {
  std::vector<scene_sample> samples;
  for (const auto &round : rounds) samples.push_back(round[s]);
  return samples;
}

// Every GL library any round of the scene had mapped.
std::set<std::string> gl_of(const std::vector<scene_sample> &samples) {
  std::set<std::string> gl;
  for (const scene_sample &sample : samples) gl.insert(sample.gl.begin(), sample.gl.end());
  return gl;
}

// The whole process, its main thread, the X server, memory and GL, a row a scene.
void print_process_table(const std::vector<std::vector<scene_sample>> &rounds) {
  std::printf("  %-9s %7s %8s %7s %9s %8s %8s %7s  %s\n", "scene", "game %", "wakes/s", "main %", "ms/frame",
              "frames/s", "X srv %", "RSS MB", "GL");
  for (int s = 0; s < scene_count; s++) {
    const std::vector<scene_sample> samples = scene_of(rounds, s);
    std::printf("  %-9s %7.2f %8.0f %7.2f %9.3f %8.1f %8.2f %7.1f  %s\n", scene_names[s],
                median_of(samples, [](const scene_sample &x) { return x.game.cpu_percent; }),
                median_of(samples, [](const scene_sample &x) { return x.game.sleeps_per_second; }),
                median_of(samples, [](const scene_sample &x) { return x.main.cpu_percent; }),
                median_of(samples, [](const scene_sample &x) { return x.main.cpu_ms_per_sleep; }),
                median_of(samples, [](const scene_sample &x) { return x.main.sleeps_per_second; }),
                median_of(samples, [](const scene_sample &x) { return x.x_cpu; }),
                median_of(samples, [](const scene_sample &x) { return x.rss_mb; }),
                gl_of(samples).empty() ? "no" : "yes");
  }
}

// Each thread's wake-ups a second and CPU, a column a thread, a row a scene.
void print_thread_table(const std::vector<std::vector<scene_sample>> &rounds) {
  std::vector<std::string> labels; // in the order the threads started
  for (const auto &round : rounds)
    for (const scene_sample &sample : round)
      for (const labelled_thread &t : sample.threads)
        if (std::find(labels.begin(), labels.end(), t.label) == labels.end()) labels.push_back(t.label);
  std::printf("  wake-ups a second (CPU %% of a core) by thread:\n  %-9s", "scene");
  for (const std::string &label : labels) std::printf(" %15s", label.c_str());
  std::printf("\n");
  for (int s = 0; s < scene_count; s++) {
    std::printf("  %-9s", scene_names[s]);
    for (const std::string &label : labels) {
      std::vector<double> wakes, cpu;
      for (const scene_sample &sample : scene_of(rounds, s))
        for (const labelled_thread &t : sample.threads)
          if (t.label == label) {
            wakes.push_back(t.figures.sleeps_per_second);
            cpu.push_back(t.figures.cpu_percent);
          }
      const std::string cell = format_figure(median(wakes), 0) + " (" + format_figure(median(cpu), 2) + ")";
      std::printf(" %15s", wakes.empty() ? "-" : cell.c_str());
    }
    std::printf("\n");
  }
}

// The file names of the libraries the program loads at its start (its link dependencies, as ldd
// resolves them); some GL-family ones come in that way with other libraries, used or not.
std::set<std::string> linked_libraries(const std::string &program) {
  std::set<std::string> names;
  std::string quoted = "'";
  for (char c : program) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  std::FILE *out = popen(("ldd " + quoted + "' 2>/dev/null").c_str(), "r");
  if (!out) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, out)) {
    const char *arrow = std::strstr(line, "=> /");
    if (!arrow) continue;
    std::string path(arrow + 3);
    path = path.substr(0, path.find(' '));
    char real[PATH_MAX];
    if (realpath(path.c_str(), real)) path = real;
    names.insert(path.substr(path.rfind('/') + 1));
  }
  pclose(out);
  return names;
}

// The GL libraries any round had mapped, by scene (once when every scene had the same), each
// marked when the program links it from the start; or that none were.
void print_gl_libraries(const std::string &run_dir, const std::vector<std::vector<scene_sample>> &rounds) {
  const std::set<std::string> linked = linked_libraries(run_dir + "/quadrille");
  std::vector<std::set<std::string>> by_scene;
  for (int s = 0; s < scene_count; s++) by_scene.push_back(gl_of(scene_of(rounds, s)));
  const bool same = std::all_of(by_scene.begin(), by_scene.end(), [&](const auto &gl) { return gl == by_scene[0]; });
  for (int s = 0; s < (same ? 1 : scene_count); s++) {
    if (by_scene[s].empty() && same) std::printf("  GL libraries mapped: none\n");
    if (by_scene[s].empty()) continue;
    std::printf("  GL libraries mapped (%s):", same ? "every scene" : scene_names[s]);
    for (const std::string &name : by_scene[s])
      std::printf(" %s%s", name.c_str(), linked.count(name) ? " (linked from the start)" : "");
    std::printf("\n");
  }
}

// The figures of one run folder: the process, its threads, its GL libraries.
void print_figures(const std::string &run_dir, const std::vector<std::vector<scene_sample>> &rounds) {
  std::printf("\n%s (%zu rounds; medians)\n", run_dir.c_str(), rounds.size());
  print_process_table(rounds);
  print_thread_table(rounds);
  print_gl_libraries(run_dir, rounds);
}

} // namespace

int main(int argc, char **argv) {
  double seconds = 10;
  int rounds = 3;
  std::vector<std::string> run_dirs;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
      seconds = positive_number(argv[++i]);
    else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
      rounds = static_cast<int>(positive_number(argv[++i]));
    else
      run_dirs.push_back(argv[i]);
  }
  if (seconds <= 0 || rounds < 1) {
    std::fprintf(stderr, "usage: idle_bench [--seconds S] [--rounds N] [RUN_FOLDER...]  (S > 0, N >= 1)\n");
    return 2;
  }
  if (run_dirs.empty()) run_dirs.push_back(QUADRILLE_RUN_DIR);
  if (!run_folders_usable("idle_bench", run_dirs) || !start_bench("idle_bench")) return 1;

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
  std::printf("CPU in %% of one core over %.0f s per scene; game = all its threads; a wake-up ends each sleep\n"
              "(voluntary context switch); frames counted as the main thread's sleeps.\n",
              seconds);
  for (size_t d = 0; d < run_dirs.size(); d++)
    if (!figures[d].empty()) print_figures(run_dirs[d], figures[d]);
  allegro_exit();
  return 0;
}
END_OF_MAIN()
