// Start-up time: from the start of the program to the first picture of the title screen in its
// window (the flags on the title photograph), over several starts, in a private Xvfb. With several
// run folders they take turns, so a build before and after a change meet the same noise.
//
//   startup_bench [--starts N] [RUN_FOLDER...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_stats.h"
#include "tests/e2e/harness.h"

namespace {

using steady = std::chrono::steady_clock;

// A point of the Polish flag's white half: black until the title screen is drawn.
constexpr int probe_x = 366, probe_y = 208;

int ignore_x_errors(Display *, XErrorEvent *) { return 0; }

Window find_game_window(Display *display) {
  Window root = DefaultRootWindow(display), parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; i++) {
    char *name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (!std::strcmp(name, "quadrille")) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

bool probe_lit(Display *display, Window window) {
  XImage *image = XGetImage(display, window, probe_x, probe_y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const bool lit = XGetPixel(image, 0, 0) != 0;
  XDestroyImage(image);
  return lit;
}

// Seconds from the start to the first picture, or a negative number after a time-out.
double time_one_start(Display *display, const std::string &run_dir) {
  game_run game(run_dir);
  const auto started = steady::now();
  game.start();
  const auto give_up = started + std::chrono::seconds(20);
  Window window = 0;
  while (steady::now() < give_up) {
    if (!window) window = find_game_window(display);
    if (window && probe_lit(display, window))
      return std::chrono::duration<double>(steady::now() - started).count();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return -1;
}

} // namespace

int main(int argc, char **argv) {
  int starts = 9;
  std::vector<std::string> run_dirs;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--starts") && i + 1 < argc)
      starts = std::atoi(argv[++i]);
    else
      run_dirs.push_back(argv[i]);
  }
  if (run_dirs.empty()) run_dirs.push_back(QUADRILLE_RUN_DIR);
  Display *display = XOpenDisplay(test_display().c_str());
  if (!display) {
    std::fprintf(stderr, "startup_bench: cannot start or open Xvfb\n");
    return 1;
  }
  XSetErrorHandler(ignore_x_errors);

  std::vector<std::vector<double>> times(run_dirs.size());
  for (int n = 0; n < starts; n++) {
    for (size_t d = 0; d < run_dirs.size(); d++) {
      const double seconds = time_one_start(display, run_dirs[d]);
      if (seconds < 0)
        std::fprintf(stderr, "%s: no title screen within 20 s\n", run_dirs[d].c_str());
      else
        times[d].push_back(seconds);
    }
  }
  std::printf("From the start to the first picture of the title screen (%d starts each)\n", starts);
  for (size_t d = 0; d < run_dirs.size(); d++) {
    if (times[d].empty()) continue;
    std::printf("  %-40s median %.3f s   fastest %.3f s   slowest %.3f s\n", run_dirs[d].c_str(), median(times[d]),
                *std::min_element(times[d].begin(), times[d].end()),
                *std::max_element(times[d].begin(), times[d].end()));
  }
  XCloseDisplay(display);
  return 0;
}
END_OF_MAIN()
