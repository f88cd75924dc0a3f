// The clock and every wait of the game. With the window open the clock is the system's monotonic
// one and a wait sleeps until its time is up or an event needs an answer; without a window (the
// unit tests) the clock moves only when told to and the waits only glance at it.
#include <chrono>
#include <thread>

#include "shell/shell.h"

tick_counter tick_count;
std::atomic<bool> quit_asked{false};

namespace {

long long milliseconds_now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Until the clock or an event needs the game again, at most `ms`; without a window, a glance.
void sleep_up_to(int ms) {
  if (window_open())
    await_events(ms);
  else
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

} // namespace

long long tick_counter::now() const { return running ? milliseconds_now() : 0; }

void tick_counter::start() {
  origin = milliseconds_now();
  running = true;
}

void wait_for_ticks(int ticks) {
  for (int left; (left = ticks - tick_count) > 0;) sleep_up_to(left);
}

void pause_for(int ticks, bool button_ends) {
  tick_count = 0;
  for (int left; (left = ticks - tick_count) > 0 && !(button_ends && mouse_b) && !quit_requested();)
    sleep_up_to(left);
}

void rest_for(int ms) {
  if (!window_open()) return;
  const long long until = milliseconds_now() + ms;
  for (long long left; (left = until - milliseconds_now()) > 0;) await_events(static_cast<int>(left));
}

void rest_until_event(int ms) {
  if (!window_open()) return;
  const long long until = milliseconds_now() + ms;
  for (long long left; (left = until - milliseconds_now()) > 0;)
    if (await_events(static_cast<int>(left))) return;
}

void rest_between_passes(int ms) {
  constexpr int longest_rest_ms = 1000;
  static int last_x = -2, last_y = -2, last_b = -1;
  static unsigned long last_drawings = 0;
  const bool still = mouse_x_now == last_x && mouse_y_now == last_y && mouse_b_now == last_b &&
                     screen_drawings() == last_drawings;
  last_x = mouse_x_now, last_y = mouse_y_now, last_b = mouse_b_now;
  if (still)
    rest_until_event(longest_rest_ms);
  else
    rest_for(ms);
  last_drawings = screen_drawings();
}

bool quit_requested() {
  answer_events();
  if (key[KEY_ESC]) quit_asked = true;
  return quit_asked;
}

void wait_for_release() {
  constexpr int look_again_ms = 100; // the release itself wakes the wait
  while (mouse_b && !quit_requested()) sleep_up_to(look_again_ms);
}
