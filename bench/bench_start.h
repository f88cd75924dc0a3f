// What the benchmarks that read the window start with: Allegro without a screen of its own (their
// screenshots are memory bitmaps) and the private Xvfb the game runs in.
#pragma once

#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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
