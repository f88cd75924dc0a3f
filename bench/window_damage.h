// The drawing of a window seen from outside: an X client of the benchmark's own asks the X server
// (XDamage) for every rectangle the game draws into its window and notes when each one arrived.
// The game draws only where its picture changes, so a transition shows as a burst of rectangles.
#pragma once

#include <functional>
#include <string>
#include <vector>

// One rectangle drawn into the window, in window pixels; `at` in seconds on the steady clock.
struct damage_rect {
  double at;
  int x, y, w, h;
};
using damage_shape = std::function<bool(const damage_rect &)>;

// Seconds on the steady clock, the clock of every `at`.
double now_seconds();

// Starts recording the drawing into `window` (an X window id) on `display`, forgetting what an
// earlier watch recorded. False, after saying why on stderr, when the display or XDamage is missing.
bool start_damage_watch(const std::string &display, unsigned long window);
// Stops recording, closes the watch's connection and hands over every rectangle recorded, in the
// order they arrived; nothing when no watch runs.
std::vector<damage_rect> stop_damage_watch();
// Waits until a rectangle of `shape` arrives after `since`; false after `seconds` without one.
bool wait_for_damage(double since, const damage_shape &shape, double seconds);
// Waits until nothing has been drawn for `quiet` seconds; false after `seconds` of drawing.
bool wait_for_quiet(double quiet, double seconds);
// Waits until the drawing after `since` has come in `parts` parts, each after a pause of `pause`
// seconds or more; false after `seconds` without.
bool wait_for_parts(double since, int parts, double pause, double seconds);
