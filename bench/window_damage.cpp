#include "bench/window_damage.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// The watch: its own connection, read by its own thread; the recorded rectangles under `guard`.
Display *watch_display = nullptr;
Damage watched = 0;
int damage_event_base = 0;
int wake_pipe[2] = {-1, -1}; // a byte in it ends the reader
std::thread reader;

std::mutex guard;
std::condition_variable arrived;
std::vector<damage_rect> recorded;
double last_arrival = 0;

// The window goes away with the game; what the server then says about it does not matter here.
int ignore_x_errors(Display *, XErrorEvent *) { return 0; }

// Moves the events Xlib has read into the record, all stamped with the time they were read.
void take_queued_events(double at) {
  std::vector<damage_rect> batch;
  while (XEventsQueued(watch_display, QueuedAlready) > 0) {
    XEvent event;
    XNextEvent(watch_display, &event);
    if (event.type != damage_event_base + XDamageNotify) continue;
    const XRectangle &a = reinterpret_cast<const XDamageNotifyEvent &>(event).area;
    batch.push_back({at, a.x, a.y, a.width, a.height});
  }
  if (batch.empty()) return;
  std::lock_guard<std::mutex> hold(guard);
  recorded.insert(recorded.end(), batch.begin(), batch.end());
  last_arrival = at;
  arrived.notify_all();
}

// The reader sleeps in poll until the server sends something or the watch is stopped. Each read
// from the connection takes only what has come so far, so a long stream gets fresh times.
void read_events() {
  take_queued_events(now_seconds()); // read while the watch was set up
  for (;;) {
    pollfd fds[2] = {{ConnectionNumber(watch_display), POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue; // interrupted
    if (fds[1].revents) return;
    if (fds[0].revents & (POLLHUP | POLLERR)) return;
    const double at = now_seconds();
    XEventsQueued(watch_display, QueuedAfterReading);
    take_queued_events(at);
  }
}

} // namespace

double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool start_damage_watch(const std::string &display, unsigned long window) {
  stop_damage_watch(); // what an earlier watch recorded is dropped
  watch_display = XOpenDisplay(display.c_str());
  if (!watch_display) {
    std::fprintf(stderr, "cannot open the display %s to watch the window\n", display.c_str());
    return false;
  }
  int error_base = 0;
  if (!XDamageQueryExtension(watch_display, &damage_event_base, &error_base)) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    XCloseDisplay(watch_display);
    watch_display = nullptr;
    return false;
  }
  if (pipe(wake_pipe) != 0) {
    std::fprintf(stderr, "cannot make a pipe for the damage reader\n");
    XCloseDisplay(watch_display);
    watch_display = nullptr;
    return false;
  }
  XSetErrorHandler(ignore_x_errors);
  {
    std::lock_guard<std::mutex> hold(guard);
    recorded.clear();
    last_arrival = now_seconds();
  }
  watched = XDamageCreate(watch_display, window, XDamageReportRawRectangles);
  XSync(watch_display, False);
  reader = std::thread(read_events);
  return true;
}

std::vector<damage_rect> stop_damage_watch() {
  if (!watch_display) return {};
  const char stop = 1;
  if (write(wake_pipe[1], &stop, 1) != 1) std::fprintf(stderr, "cannot wake the damage reader\n");
  reader.join();
  XDamageDestroy(watch_display, watched); // already gone with its window, usually
  XCloseDisplay(watch_display);
  watch_display = nullptr;
  close(wake_pipe[0]);
  close(wake_pipe[1]);
  wake_pipe[0] = wake_pipe[1] = -1;
  std::lock_guard<std::mutex> hold(guard);
  return std::move(recorded);
}

bool wait_for_damage(double since, const damage_shape &shape, double seconds) {
  std::unique_lock<std::mutex> hold(guard);
  size_t looked = 0;
  return arrived.wait_for(hold, std::chrono::duration<double>(seconds), [&] {
    for (; looked < recorded.size(); looked++)
      if (recorded[looked].at > since && shape(recorded[looked])) return true;
    return false;
  });
}

bool wait_for_quiet(double quiet, double seconds) {
  const double give_up = now_seconds() + seconds;
  std::unique_lock<std::mutex> hold(guard);
  for (;;) {
    const double now = now_seconds(), quiet_at = last_arrival + quiet;
    if (now >= quiet_at) return true;
    if (now >= give_up) return false;
    arrived.wait_for(hold, std::chrono::duration<double>(std::min(quiet_at, give_up) - now));
  }
}

bool wait_for_parts(double since, int parts, double pause, double seconds) {
  std::unique_lock<std::mutex> hold(guard);
  size_t looked = 0;
  int seen = 0;
  double previous = 0;
  return arrived.wait_for(hold, std::chrono::duration<double>(seconds), [&] {
    for (; looked < recorded.size() && seen < parts; looked++) {
      const double at = recorded[looked].at;
      if (at <= since) continue;
      if (seen == 0 || at - previous >= pause) seen++;
      previous = at;
    }
    return seen >= parts;
  });
}
