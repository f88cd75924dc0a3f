// The X displays of the end-to-end tests and the benchmarks: private Xvfb servers of any size,
// with or without a small window manager, and one that hosts a Wayland desktop. Each is started
// on first use and stopped, with all it runs, when the process ends; should the process die
// first, they end with the thread that started them, so start them from the main thread.
#pragma once

#include <sys/types.h>

#include <string>

// A kind of X display: the size of its screen, and whether a small window manager (evilwm) runs
// on it as on a desktop. Without one, fullscreen changes only what the program believes.
struct display_kind {
  int width = 1024, height = 768;
  bool window_manager = false;
};
// The display of that kind shared by all tests of this process: started on first use (with its
// window manager in charge before it is handed out), stopped at exit. "" when it cannot start.
const std::string &display_of(const display_kind &kind);
// The X display shared by all tests of this process, a 1024x768 one without a window manager.
const std::string &test_display();
// The process id of that display's X server, once started (the benchmarks read its CPU time).
pid_t test_display_server();

// A Wayland desktop for the game: weston with its desktop shell, shown through its X11 backend on
// a 1024x768 X display of its own. Started on first use, stopped at exit.
struct wayland_desktop {
  std::string x_display;     // the X display that shows weston's output, "" when it did not start
  std::string output_window; // the X window weston draws its output in, decimal
  std::string runtime_dir;   // the XDG_RUNTIME_DIR its clients need
  std::string socket;        // the WAYLAND_DISPLAY its clients need
  std::string failure;       // why it did not start, or ""
};
const wayland_desktop &wayland_test_desktop();

// Runs a shell command with DISPLAY set to the test display; returns its standard output.
std::string run_on_display(const std::string &command, int *status = nullptr);
// The same on another X display.
std::string run_on(const std::string &display, const std::string &command, int *status = nullptr);

