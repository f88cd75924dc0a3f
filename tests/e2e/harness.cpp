/*
 * Runs the game, or any program a test names, as a child process in a scratch folder under /tmp,
 * and drives and reads its X window with xdotool and ImageMagick's import. game_run keeps the
 * state its calls share: the child's pid, the window id that find_window records, and the
 * scene_view that maps scene pixels to window pixels for clicks, moves and screenshots. A test
 * calls start or start_program first, then find_window, because every shot, key and click names
 * `window`. The polling helpers take shots until a predicate accepts one, since the game draws at
 * its own pace.
 */
#include "tests/e2e/harness.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <loadpng.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef QUADRILLE_RUN_DIR
#error "QUADRILLE_RUN_DIR must name the built run folder"
#endif

namespace {

// Sleeps; used only between polls of a state.
void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The text as one word of a shell command.
std::string shell_quote(const std::string &s) {
  // Each single quote becomes '\'' (close the word, an escaped quote, reopen it), so it's becomes
  // 'it'\''s'.
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Only the default view skips the per-pixel resampling in screenshot.
bool is_whole_scene(const scene_view &v) { return v.left == 0 && v.top == 0 && v.width == 800 && v.height == 600; }

}  // namespace

// The products are compared as long so large sizes cannot overflow. When the window is no wider
// than 4:3, its width limits the scene. For 1024x768 both products are 614400, giving 1024x768 at
// (0,0). For 700x500, 420000 > 400000, so the height limits it: 666x500 at left 17, top 0.
scene_view view_in_window(int window_width, int window_height) {
  scene_view v;
  if (static_cast<long>(window_width) * 600 <= static_cast<long>(window_height) * 800)
    v.width = window_width, v.height = window_width * 600 / 800;
  else
    v.height = window_height, v.width = window_height * 800 / 600;
  v.left = (window_width - v.width) / 2;
  v.top = (window_height - v.height) / 2;
  return v;
}

// (2x+1)/2 is the middle of scene pixel x, scaled by width/800 and floored. At width 800 this
// gives x itself; at width 1600, x=10 gives left+10.
int window_x_of(const scene_view &view, int x) { return view.left + (2 * x + 1) * view.width / (2 * 800); }
int window_y_of(const scene_view &view, int y) { return view.top + (2 * y + 1) * view.height / (2 * 600); }

// With empty_scratch the empty path skips the copy, so root/run is never created and the test must
// set `folder`.
game_run::game_run(scratch contents) : game_run(contents == copy_of_run_folder ? QUADRILLE_RUN_DIR : "") {}

game_run::game_run(const std::string &run_dir) {
  // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array, not a literal.
  char name[] = "/tmp/quadrille-e2e-XXXXXX";
  const char *made = mkdtemp(name);
  if (!made) throw std::runtime_error("cannot make a scratch folder in /tmp");
  root = made;
  folder = root + "/run";
  log_path = root + "/game.log";
  // root/run does not exist yet, so cp -a creates it as a copy of the whole run folder. The
  // command's result is not checked.
  if (!run_dir.empty()) std::system(("cp -a " + shell_quote(run_dir) + " " + shell_quote(folder)).c_str());
}

game_run::~game_run() {
  if (sheet_) destroy_bitmap(sheet_);
  // SIGKILL, then a blocking waitpid, so no zombie is left before the folder is removed.
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::system(("rm -rf " + shell_quote(root)).c_str());
}

void game_run::start(bool on_display, const std::string &audio_driver) {
  // "DISPLAY" without '=' is read by start_program as an unset.
  start_program("./quadrille", folder,
                {"SDL_AUDIODRIVER=" + audio_driver, on_display ? "DISPLAY=" + x_display() : "DISPLAY"});
}

void game_run::start_with(const std::vector<std::string> &arguments, const std::vector<std::string> &environment) {
  start_program("./quadrille", folder, environment, arguments);
}

std::string game_run::x_display() const { return display.empty() ? test_display() : display; }

std::string game_run::run(const std::string &command, int *status) const {
  return run_on(x_display(), command, status);
}

void game_run::start_program(const std::string &program, const std::string &working_folder,
                             const std::vector<std::string> &environment, const std::vector<std::string> &arguments) {
  const std::string screen = x_display();
  // Each start overwrites pid, so a game_run that starts several times must see each run out with
  // wait_exit first.
  pid = fork();
  if (pid == 0) {
    // 126 and 127 follow the shell's codes for "cannot run" and "not found", and wait_exit reports
    // them.
    if (chdir(working_folder.c_str()) != 0) _exit(126);
    // O_TRUNC makes each start begin a fresh log.
    const int out = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    // These defaults are set before the test's changes, so an entry in `environment` overrides
    // them.
    setenv("DISPLAY", screen.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const std::string &change : environment) {
      const auto equals = change.find('=');
      if (equals == std::string::npos)
        unsetenv(change.c_str());
      else
        setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
    }
    // execv does not search PATH, so a relative program such as ./quadrille resolves against the
    // folder chosen by the chdir above.
    std::vector<char *> argv = {const_cast<char *>(program.c_str())};
    for (const std::string &a : arguments) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
}

bool game_run::find_window(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    // The title, and what it says of the game (muted) in brackets after it.
    std::string out = run("xdotool search --name '^quadrille( \\(.*\\))?$' 2>/dev/null");
    std::istringstream lines(out);
    std::string id;
    // Only the first matching window id is taken.
    if (std::getline(lines, id) && !id.empty()) {
      window = id;
      // The first move after the window opens can land wrong: spend it here.
      run("xdotool mousemove --window " + window + " 1 1");
      pause_ms(300);
      return true;
    }
    // A child that has already ended is reaped here, so the search stops early and pid becomes -1.
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return false;
    }
    pause_ms(100);
  }
  return false;
}

int game_run::wait_exit(double seconds) {
  if (pid <= 0) return -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      // A signal death reads as 128 plus its number, as in a shell: SIGKILL gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pause_ms(20);
  }
  // On time-out the child is killed and reaped, and -1 is returned.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
  return -1;
}

BITMAP *game_run::window_shot() {
  // Every shot uses the same file in root, so shots of one run must not overlap.
  const std::string shot = root + "/shot.png";
  int status = 0;
  run("import -silent -window " + window + " " + shell_quote("png24:" + shot), &status);
  if (status != 0) return nullptr;
  BITMAP *bmp = load_png(shot.c_str(), nullptr);
  std::remove(shot.c_str());
  return bmp;
}

BITMAP *game_run::screenshot() {
  BITMAP *whole = window_shot();
  if (!whole || is_whole_scene(view)) return whole;
  BITMAP *scene = create_bitmap(800, 600);
  clear_to_color(scene, makecol(0, 0, 0));
  // Each scene pixel takes the window pixel under its middle, through window_x_of and window_y_of.
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) putpixel(scene, x, y, getpixel(whole, window_x_of(view, x), window_y_of(view, y)));
  destroy_bitmap(whole);
  return scene;
}

namespace {

// Takes shots until `shows` accepts one or `seconds` pass; returns the last one taken.
BITMAP *shot_until(const std::function<BITMAP *()> &take, const std::function<bool(BITMAP *)> &shows, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  BITMAP *shot = take();
  // The first shot comes before any check of the time, so even zero seconds yields one shot. The
  // last shot is returned even when `shows` rejected it, or null when taking failed.
  while (!(shot && shows(shot)) && std::chrono::steady_clock::now() < until) {
    if (shot) destroy_bitmap(shot);
    pause_ms(100);
    shot = take();
  }
  return shot;
}

}  // namespace

BITMAP *game_run::screenshot_when(const std::function<bool(BITMAP *)> &shows, double seconds) {
  return shot_until([this] { return screenshot(); }, shows, seconds);
}

BITMAP *game_run::window_shot_when(const std::function<bool(BITMAP *)> &shows, double seconds) {
  return shot_until([this] { return window_shot(); }, shows, seconds);
}

void game_run::press_key(const std::string &key) {
  // --sync waits for the focus to arrive, so the keys reach the game window.
  run("xdotool windowfocus --sync " + window + " keydown " + key + " sleep 0.1 keyup " + key);
}

void game_run::move_to(int x, int y) { move_in_window(window_x_of(view, x), window_y_of(view, y)); }

void game_run::click(int x, int y, int button) { click_window(window_x_of(view, x), window_y_of(view, y), button); }

void game_run::move_in_window(int x, int y) {
  run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
}

void game_run::click_window(int x, int y, int button) {
  const std::string b = std::to_string(button);
  run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " mousedown " + b +
      " sleep 0.1 mouseup " + b);
}

std::string game_run::log() const {
  std::ifstream in(log_path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double picture_difference(BITMAP *a, BITMAP *b) {
  // Missing or mismatched pictures score 255, the largest possible difference.
  if (!a || !b || a->w != b->w || a->h != b->h) return 255;
  double sum = 0;
  for (int y = 0; y < a->h; y++)
    for (int x = 0; x < a->w; x++) {
      const int p = getpixel(a, x, y), q = getpixel(b, x, y);
      sum += std::abs(getr(p) - getr(q)) + std::abs(getg(p) - getg(q)) + std::abs(getb(p) - getb(q));
    }
  // Two 2x1 pictures that differ by 30 in one red value give 30/(3*2) = 5.
  return sum / (3.0 * a->w * a->h);
}

void game_run::close_window() {
  // A connection of its own, closed again below; the window id must be known, or stoul throws.
  Display *x = XOpenDisplay(x_display().c_str());
  if (!x) return;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // WM_DELETE_WINDOW is sent in a WM_PROTOCOLS message, the way a window manager asks a window to
  // close.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(x);
}

BITMAP *counter_picture(const std::string &folder, int n) {
  BITMAP *overlay = load_png((folder + "/grafika/pl2.png").c_str(), nullptr);
  FONT *font = load_font((folder + "/grafika/arial_16.pcx").c_str(), nullptr, nullptr);
  BITMAP *box = create_bitmap(160, 40);
  // The box starts as the frame's own pixels behind the counter, so the text lands on the same
  // background.
  blit(overlay, box, 580, 210, 0, 0, 160, 40);
  // Text is drawn first in black one pixel down and right as a shadow, then in the light colour; a
  // background of -1 leaves the box showing through.
  textprintf_centre_ex(box, font, 88, 6, makecol(0, 0, 0), -1, " %d ", n);
  textprintf_centre_ex(box, font, 87, 5, makecol(188, 200, 188), -1, " %d ", n);
  destroy_font(font);
  destroy_bitmap(overlay);
  return box;
}

BITMAP *game_run::sheet() {
  if (!sheet_) sheet_ = load_png((folder + "/grafika/ele.png").c_str(), nullptr);
  return sheet_;
}

bool shows_piece(BITMAP *shot, BITMAP *sheet, int sx, int sy, int w, int h, int x, int y) {
  if (!shot || !sheet) return false;
  const int mask = makecol(255, 0, 255);
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) {
      const int c = getpixel(sheet, sx + i, sy + j);
      // Pixels are compared as raw values, so the shot and the sheet must have the same colour
      // depth.
      if (c != mask && getpixel(shot, x + i, y + j) != c) return false;
    }
  return true;
}

bool menu_shown(BITMAP *shot, BITMAP *sheet, int language) {
  for (int k = 1; k <= 5; k++)
    if (!shows_piece(shot, sheet, 1 + 158 * (language - 1), 122 + 29 * k, 158, 29, 326, 156 + 50 * k)) return false;
  return true;
}

namespace {

// Waits until the window shows `what`; true if it did.
bool window_shows(game_run &game, const std::function<bool(BITMAP *)> &what, double seconds) {
  BITMAP *shot = game.screenshot_when(what, seconds);
  const bool shown = shot && what(shot);
  if (shot) destroy_bitmap(shot);
  return shown;
}

}  // namespace

std::string game_run::go_to_menu(int language) {
  BITMAP *pieces = sheet();
  if (!pieces) return "the sprite sheet of the run folder";
  const auto flags = [&](BITMAP *s) {
    return shows_piece(s, pieces, 0, 50, 54, 36, 340, 200) && shows_piece(s, pieces, 54, 50, 54, 36, 406, 200);
  };
  if (!window_shows(*this, flags, 15)) return "the two flags";
  // 366 and 432 are near the middles of the two 54x36 flags drawn at x 340 and 406; 218 is near
  // their vertical middle.
  click(language == 1 ? 366 : 432, 218);
  // The page rests with its heading at (80,330) for ten seconds.
  const auto risen = [&](BITMAP *s) { return shows_piece(s, pieces, 0, 610, 500, 90, 80, 330); };
  if (!window_shows(*this, risen, 15)) return "the rules page";
  click(400, 560);
  move_to(700, 560); // off the bars, which light up under the pointer
  if (!window_shows(*this, [&](BITMAP *s) { return menu_shown(s, pieces, language); }, 15)) return "the menu";
  return "";
}

// Bar k is drawn from y 156+50k, so y 220+50(k-1) falls inside it: 220 for bar 1, 420 for bar 5.
void game_run::choose_bar(int k) { click(400, 220 + 50 * (k - 1)); }

std::string game_run::enter_level(int language, int level) {
  const std::string missing = go_to_menu(language);
  // A bar is chosen only once the menu has shown.
  if (missing.empty()) choose_bar(level);
  return missing;
}
