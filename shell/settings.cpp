// The settings the game remembers between runs: the window's mode, the sound muted or not, plain
// or marked tiles. A small text file of `name = value` lines, written whole or not at all.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "puzzle/puzzle.h"
#include "shell/shell.h"

namespace {


// read_settings reads one byte more than this limit, so a longer file is recognised and ignored as
// a whole rather than read in part.
constexpr size_t longest_settings_file = 64 * 1024; // more than this is not a settings file
constexpr int largest_window_side = 16384;

// remember_settings compares against this to skip writing when nothing changed; it is replaced
// only after a successful write.
game_settings from_file;       // the settings as the file holds them
window_options window_at_start; // the window's mode as it opened (or was last kept)

bool same_mode(const window_options &a, const window_options &b) {
  return a.scale == b.scale && a.width == b.width && a.height == b.height && a.fullscreen == b.fullscreen;
}

// Stripping the carriage return too means files with CRLF line ends still read, since getline
// leaves it on the line; an all-blank line gives "".
std::string trimmed(const std::string &s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A whole decimal number in low..high, and nothing else.
bool read_number(const std::string &text, int low, int high, int &value) {
  // Six digits at most keeps atoi within int range; signs, spaces and an empty text are refused,
  // while "007" reads as 7.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const int n = std::atoi(text.c_str());
  if (n < low || n > high) return false;
  value = n;
  return true;
}

bool read_switch(const std::string &text, bool &value) {
  if (text == "yes" || text == "no") {
    value = text == "yes";
    return true;
  }
  return false;
}

void read_setting(const std::string &name, const std::string &value, game_settings &s) {
  if (name == "scale") {
    // A scale and a size exclude each other: each zeroes the other, so the later line in the file
    // wins, e.g. "size = 1024x768" then "scale = 2" leaves scale 2 and no size.
    if (read_number(value, 1, 8, s.window.scale)) s.window.width = s.window.height = 0;
  } else if (name == "size") {
    const size_t x = value.find('x');
    int w, h;
    // The smallest side is a quarter of the scene's, 200x150 for 800x600: "640x480" is taken,
    // while "100x480" leaves the window as it was.
    if (x != std::string::npos && read_number(value.substr(0, x), scene_width / 4, largest_window_side, w) &&
        read_number(value.substr(x + 1), scene_height / 4, largest_window_side, h)) {
      s.window.width = w, s.window.height = h;
      s.window.scale = 0;
    }
  } else if (name == "fullscreen") {
    read_switch(value, s.window.fullscreen);
  } else if (name == "mute") {
    read_switch(value, s.muted);
  } else if (name == "marked-tiles") {
    read_switch(value, s.marked_tiles);
  }
}

} // namespace

void read_settings_text(const std::string &text, game_settings &settings) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line = trimmed(line);
    const size_t equals = line.find('=');
    // Only the first '=' splits name from value, so a value may itself hold '='.
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    read_setting(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)), settings);
  }
}

std::string settings_text(const game_settings &s) {
  std::ostringstream text;
  text << "# quadrille remembers these between games; delete the file for the defaults\n";
  // With neither a scale nor a whole size, no window line is written and reading it back keeps the
  // default.
  if (s.window.scale > 0) text << "scale = " << s.window.scale << "\n";
  else if (s.window.width > 0 && s.window.height > 0) text << "size = " << s.window.width << "x" << s.window.height << "\n";
  text << "fullscreen = " << (s.window.fullscreen ? "yes" : "no") << "\n";
  text << "mute = " << (s.muted ? "yes" : "no") << "\n";
  text << "marked-tiles = " << (s.marked_tiles ? "yes" : "no") << "\n";
  return text.str();
}

game_settings read_settings(const char *path) {
  game_settings settings;
  std::FILE *f = std::fopen(path, "rb");
  if (!f) return settings;
  std::string text(longest_settings_file + 1, '\0');
  text.resize(std::fread(&text[0], 1, text.size(), f));
  // A read error or an over-long file yields only the defaults, never a partial parse.
  const bool whole = !std::ferror(f) && text.size() <= longest_settings_file;
  std::fclose(f);
  if (whole) read_settings_text(text, settings);
  return settings;
}

bool write_settings(const char *path, const game_settings &settings) {
  const std::string text = settings_text(settings);
  const std::string temporary = std::string(path) + ".new";
  std::FILE *f = std::fopen(temporary.c_str(), "wb");
  if (!f) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Each call comes before the `&& written`, so every step still runs after an earlier failure and
  // the file is always closed.
  written = std::fflush(f) == 0 && written;
  // Forcing the data to disk before the rename keeps a crash from leaving a renamed but empty
  // file.
  written = fsync(fileno(f)) == 0 && written;
  written = std::fclose(f) == 0 && written;
  if (written && std::rename(temporary.c_str(), path) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

void apply_settings(const game_settings &settings) {
  from_file = settings;
  set_muted(settings.muted);
  marked_tiles = settings.marked_tiles;
}

// Needs the window open: without one window_mode leaves the options unchanged.
void note_window_at_start() { window_mode(window_at_start); }

void remember_settings() {
  game_settings now = from_file;
  // The window's mode as the command line set it is that run's; what the player made of it is kept.
  window_options window = window_at_start;
  // Without a window this stays equal to window_at_start, so no mode is stored.
  window_mode(window);
  if (!same_mode(window, window_at_start)) now.window = window;
  now.muted = sound_muted();
  now.marked_tiles = marked_tiles;
  // Comparing the texts skips fields the text does not show, such as a size alongside a scale.
  if (settings_text(now) == settings_text(from_file)) return;
  if (!write_settings(settings_file, now)) {
    std::fprintf(stderr, "quadrille: cannot keep the settings in %s: %s\n", settings_file, std::strerror(errno));
    return;
  }
  // Updated only on success, so a failed write is tried again at the next call.
  from_file = now;
  window_at_start = window;
}
