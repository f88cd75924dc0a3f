// End-to-end harness: private Xvfb displays (of any size, with or without a small window manager,
// or hosting a Wayland compositor), the real program started on a fresh copy of the run folder (or
// any program a test names, with the arguments and environment it needs), and xdotool to drive
// its window. Screenshots come back as Allegro memory bitmaps.
#pragma once

#include <allegro.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/displays.h"

// Where the 800x600 scene lies in a window, in the window's pixels.
struct scene_view {
  int left = 0, top = 0, width = 800, height = 600;
};
// The view of a window of that size as the game lays it out: the largest 4:3 rectangle, centred
// on black bars.
scene_view view_in_window(int window_width, int window_height);
// The window pixel under the middle of scene pixel x (or y): where a click on that pixel goes.
int window_x_of(const scene_view &view, int x);
int window_y_of(const scene_view &view, int y);

// One run of the game in a scratch folder of its own.
struct game_run {
  std::string root;      // the scratch folder, removed at the end
  std::string folder;    // the game's working folder: the copied run folder, or one the test names
  std::string log_path;  // the program's stdout and stderr
  pid_t pid = -1;
  std::string window;    // X window id, decimal, once found
  std::string display;   // the X display it runs on; "" for the shared test display
  // Where the scene lies in the window: click, move_to and screenshot speak scene pixels through
  // it, the window_ calls the window's own pixels. The test sets it when the window is scaled.
  scene_view view;

  enum scratch { copy_of_run_folder, empty_scratch };
  // With copy_of_run_folder, copies the run folder to root/run as `folder`; with empty_scratch
  // the test sets `folder` to wherever the program it starts works.
  explicit game_run(scratch contents = copy_of_run_folder);
  // Copies another run folder (a build to compare with, say) to root/run as `folder`.
  explicit game_run(const std::string &run_dir);
  ~game_run();           // kills the program if it still runs and removes the scratch folder

  // Starts ./quadrille in the folder; with `on_display` false, DISPLAY is unset. Music goes to
  // SDL's `audio_driver` ("dummy" plays silently in real time; an unknown name means no device).
  void start(bool on_display = true, const std::string &audio_driver = "dummy");
  // Starts ./quadrille in the folder on its display with `arguments`, with the dummy audio
  // driver, then with the changes in `environment` (as start_program takes them).
  void start_with(const std::vector<std::string> &arguments, const std::vector<std::string> &environment = {});
  // Starts `program` with `arguments` in `working_folder`, on its display with the dummy audio
  // driver, then with the changes in `environment`: "NAME=value" sets, "NAME" unsets.
  void start_program(const std::string &program, const std::string &working_folder,
                     const std::vector<std::string> &environment, const std::vector<std::string> &arguments = {});
  // Waits for the game's window (up to `seconds`); false if it never appeared.
  bool find_window(double seconds = 20);
  // Waits for the program to end; returns its exit status, or -1 after a time-out (then kills it).
  int wait_exit(double seconds);
  // The scene as the window shows it now, read through `view` (at a scale between whole ones, the
  // window pixel nearest each scene pixel's middle), as a 24-bit memory bitmap (caller destroys
  // it); null on failure.
  BITMAP *screenshot();
  // The window's picture now, all its pixels (caller destroys it); null on failure.
  BITMAP *window_shot();
  // Takes screenshots until `shows` accepts one or `seconds` pass; returns the last one taken
  // (caller destroys it). The game draws at its own pace, so a test waits for what it expects.
  BITMAP *screenshot_when(const std::function<bool(BITMAP *)> &shows, double seconds = 5);
  // The same with all the window's pixels.
  BITMAP *window_shot_when(const std::function<bool(BITMAP *)> &shows, double seconds = 5);
  // Presses and releases a key (xdotool key name), holding it ~100 ms so a poll sees it.
  void press_key(const std::string &key);
  // Moves the pointer to scene point (x, y) and clicks `button` (1 left, 3 right), held ~100 ms.
  void click(int x, int y, int button = 1);
  // Moves the pointer to scene point (x, y).
  void move_to(int x, int y);
  // The same at a point of the window in its own pixels.
  void click_window(int x, int y, int button = 1);
  void move_in_window(int x, int y);
  // Runs a shell command on the game's display; returns its standard output.
  std::string run(const std::string &command, int *status = nullptr) const;
  // Asks the window to close, as its title bar's close button does.
  void close_window();
  // The program's output so far.
  std::string log() const;
  // The X display it runs on.
  std::string x_display() const;

  // The way in: clicks the flag of `language` (1 Polish, 2 English) once the flags show, ends the
  // rules page with a click once it has risen, and waits for the menu's five bars in that
  // language. Returns what never showed, or "" once the menu is there.
  std::string go_to_menu(int language);
  // Clicks bar k (1..5) of the menu.
  void choose_bar(int k);
  // go_to_menu, then bar `level`.
  std::string enter_level(int language, int level);
  // The sprite sheet of this run folder (loaded once).
  BITMAP *sheet();

private:
  BITMAP *sheet_ = nullptr;
};

// Whether every opaque pixel (not the mask colour) of the w x h piece of `sheet` at (sx, sy) shows
// at (x, y) of a screenshot.
bool shows_piece(BITMAP *shot, BITMAP *sheet, int sx, int sy, int w, int h, int x, int y);
// The menu's five bars stand in their column with their labels in `language`.
bool menu_shown(BITMAP *shot, BITMAP *sheet, int language);

// The remaining counter as the game prints " n " in its 160 x 40 box at (580,210), from the fonts
// and the frame picture of a run folder (caller destroys it).
BITMAP *counter_picture(const std::string &folder, int n);

// Mean absolute difference per channel between two pictures of the same size (0..255).
double picture_difference(BITMAP *a, BITMAP *b);
