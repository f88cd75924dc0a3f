// What the benchmarks that read the window start with: Allegro without a screen of its own (their
// screenshots are memory bitmaps) and the private Xvfb the game runs in.
#pragma once

#include <allegro.h>
#include <loadpng.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

// False, after saying so on stderr under the benchmark's `name`, when either cannot start.
inline bool start_bench(const char *name) {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "%s: cannot start Allegro\n", name);
    return false;
  }
  set_color_depth(24);
  register_png_file_type();
  if (test_display().empty()) {
    std::fprintf(stderr, "%s: cannot start Xvfb\n", name);
    return false;
  }
  return true;
}

// False, after naming each on stderr under the benchmark's `name`, when a run folder given holds
// no program quadrille to start.
inline bool run_folders_usable(const char *name, const std::vector<std::string> &run_dirs) {
  bool usable = true;
  for (const std::string &dir : run_dirs)
    if (access((dir + "/quadrille").c_str(), X_OK) != 0) {
      std::fprintf(stderr, "%s: %s is not a run folder: it holds no program quadrille\n", name, dir.c_str());
      usable = false;
    }
  return usable;
}

// The positive number written in `text`, or 0 when it is anything else.
inline double positive_number(const char *text) {
  char *end = nullptr;
  const double value = std::strtod(text, &end);
  return end != text && *end == 0 && value > 0 ? value : 0;
}
