// The command line: the window's scale and fullscreen, and the list of options.
#include <cstring>
#include <string>

#include "shell/shell.h"

// main prints this whole text for --help, and only its first line, the usage, after a complaint.
const char *const usage_text =
    "usage: quadrille [--scale N] [--fullscreen] [--help]\n"
    "  --scale N      show the picture N times its size, N a whole number from 1 to 8\n"
    "                 (QUADRILLE_SCALE=N in the environment does the same; the option wins)\n"
    "  --fullscreen   start fullscreen; F11 or Alt+Enter switches at any time\n"
    "  --help         show this and end\n";

namespace {

constexpr int largest_scale = 8;

// A whole number from 1 to largest_scale, digits only; 0 for anything else.
int scale_from(const char *text) {
  // Only a single character is accepted, so "10" or "03" gives 0 just as "9", "x", an empty string
  // or null do; "3" gives 3.
  if (!text || !*text || std::strlen(text) > 1) return 0;
  const int value = text[0] - '0';
  return value >= 1 && value <= largest_scale ? value : 0;
}

} // namespace

options_verdict read_options(int argc, const char *const *argv, const char *scale_setting, window_options &options,
                             std::string &complaint) {
  // Starts from default options, so nothing the caller held survives; a scale of 0 means none was
  // chosen.
  options = window_options{};
  int scale = 0;
  for (int i = 1; i < argc; i++) {
    const std::string option = argv[i];
    if (option == "--help") return options_help;
    if (option == "--fullscreen") {
      options.fullscreen = true;
    } else if (option == "--scale" || option.rfind("--scale=", 0) == 0) {
      // "--scale" takes the next argument and skips it, or null when none follows; "--scale=4"
      // reads past the 8 characters of "--scale=".
      const char *value = option == "--scale" ? (i + 1 < argc ? argv[++i] : nullptr) : argv[i] + 8;
      scale = scale_from(value);
      if (!scale) {
        complaint = "--scale needs a whole number from 1 to 8";
        return options_refused;
      }
    } else {
      complaint = "unknown option " + option;
      return options_refused;
    }
  }
  // The environment counts only when the command line gave no scale, and an empty variable is
  // ignored rather than refused.
  if (!scale && scale_setting && *scale_setting) {
    scale = scale_from(scale_setting);
    if (!scale) {
      complaint = "QUADRILLE_SCALE needs a whole number from 1 to 8";
      return options_refused;
    }
  }
  // A scale of 0 lets main take the window from the saved settings, unless fullscreen was asked
  // for.
  options.scale = scale;
  return options_play;
}
