// The tests' X displays: Xvfb servers that pick their own numbers, the programs run on them (a
// window manager, a compositor), and their orderly end when the process ends.
#include "tests/e2e/displays.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <list>
#include <sstream>
#include <thread>
#include <vector>

namespace {

constexpr double start_seconds = 20; // generous: the machine is shared and may be busy
constexpr double stop_seconds = 5;   // a polite end, then a forced one

// A display this process started: its X server, the programs it runs on it (a window manager, a
// compositor), stopped last first before the server, and a scratch folder removed after them.
struct started_display {
  display_kind kind;
  bool shared = true; // handed out by display_of; the Wayland desktop's display is its own
  std::string name;   // ":N", or "" when the server did not start
  pid_t server = -1;
  std::vector<pid_t> programs;
  std::string scratch;
};

// Sleeps; used only between polls of a state.
void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The text as one word of a shell command.
std::string shell_quote(const std::string &s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Ends a program politely, then by force if it lingers, and reaps it.
void stop_program(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(stop_seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return;
    pause_ms(20);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

std::list<started_display> &started();

// At exit: every display with what runs on it, so that no server or window manager outlives the
// tests.
void stop_displays() {
  for (started_display &d : started()) {
    for (auto p = d.programs.rbegin(); p != d.programs.rend(); ++p) stop_program(*p);
    d.programs.clear();
    stop_program(d.server);
    d.server = -1;
    if (!d.scratch.empty()) std::system(("rm -rf " + shell_quote(d.scratch)).c_str());
    d.scratch.clear();
  }
}

// Never destroyed: the names handed out stay valid until the very end.
std::list<started_display> &started() {
  static auto *displays = new std::list<started_display>;
  static const bool stops_at_exit = std::atexit(stop_displays) == 0;
  (void)stops_at_exit;
  return *displays;
}

// Starts a program with its output in `output`, after the changes in `environment` ("NAME=value"
// sets, "NAME" unsets). It ends with this process, even one that dies without cleaning up.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
            const std::string &output) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(125);
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out >= 0) {
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
  }
  for (const std::string &change : environment) {
    const auto equals = change.find('=');
    if (equals == std::string::npos) unsetenv(change.c_str());
    else setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
  }
  std::vector<char *> args;
  for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// An Xvfb of the display's size; it picks a free display number itself and writes it to a pipe
// once it accepts clients (-displayfd).
void start_server(started_display &d) {
  int fds[2];
  if (pipe(fds) != 0) return;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string screen = std::to_string(d.kind.width) + "x" + std::to_string(d.kind.height) + "x24";
  d.server = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                    "-noreset"},
                   {}, "/dev/null");
  close(fds[1]);
  char buffer[32] = {};
  ssize_t got = 0;
  for (ssize_t n; got < static_cast<ssize_t>(sizeof buffer) - 1 && (n = read(fds[0], buffer + got, 1)) > 0;) {
    if (buffer[got] == '\n') break;
    got += n;
  }
  close(fds[0]);
  buffer[got] = 0;
  if (got > 0) d.name = std::string(":") + buffer;
}

// The exit status of a child that has ended (reaped now, so it must not be signalled again), or
// -1 while it runs.
int ended_status(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits until a window manager has announced itself on the root window (EWMH); false if it ended
// (then it has been reaped) or took too long.
bool window_manager_in_charge(const std::string &display, pid_t manager, bool *ended) {
  Display *x = XOpenDisplay(display.c_str());
  if (!x) return false;
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  bool ready = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(start_seconds);
  while (!ready && !(*ended = ended_status(manager) >= 0) && std::chrono::steady_clock::now() < until) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                           &data) == Success)
      ready = type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    if (!ready) pause_ms(50);
  }
  XCloseDisplay(x);
  return ready;
}

// A new display of that kind, with evilwm in charge when the kind asks for a window manager.
started_display &start_display(const display_kind &kind, bool shared) {
  started_display &d = started().emplace_back();
  d.kind = kind;
  d.shared = shared;
  start_server(d);
  if (d.name.empty() || !kind.window_manager) return d;
  // Xvfb has only its built-in fonts: evilwm's default font is not among them.
  const pid_t manager = spawn({"evilwm", "-fn", "fixed"}, {"DISPLAY=" + d.name}, "/dev/null");
  bool ended = false;
  const bool ready = window_manager_in_charge(d.name, manager, &ended);
  if (!ended) d.programs.push_back(manager);
  if (!ready) d.name.clear();
  return d;
}

// The end of a log, for a failure message.
std::string last_lines(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// Waits until weston listens on its socket and shows its output window, and names the window;
// otherwise says why not (weston has been reaped when it ended).
std::string await_weston(wayland_desktop &desktop, pid_t weston, bool *ended) {
  const std::string socket_path = desktop.runtime_dir + "/" + desktop.socket;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(start_seconds);
  while (std::chrono::steady_clock::now() < until) {
    const int status = ended_status(weston);
    if ((*ended = status >= 0))
      return "weston ended with status " + std::to_string(status) + (status == 127 ? " (is it installed?)" : "");
    struct stat info;
    if (stat(socket_path.c_str(), &info) == 0) {
      std::istringstream found(run_on(desktop.x_display, "xdotool search --class '^Weston Compositor$' 2>/dev/null"));
      if (std::getline(found, desktop.output_window) && !desktop.output_window.empty()) return "";
    }
    pause_ms(100);
  }
  return "weston showed no output window within " + std::to_string(static_cast<int>(start_seconds)) + " s";
}

} // namespace

const std::string &display_of(const display_kind &kind) {
  for (const started_display &d : started())
    if (d.shared && d.kind.width == kind.width && d.kind.height == kind.height &&
        d.kind.window_manager == kind.window_manager)
      return d.name;
  return start_display(kind, true).name;
}

const std::string &test_display() { return display_of(display_kind{}); }

pid_t test_display_server() {
  for (const started_display &d : started())
    if (d.shared && d.kind.width == display_kind{}.width && d.kind.height == display_kind{}.height &&
        !d.kind.window_manager)
      return d.server;
  return -1;
}

const wayland_desktop &wayland_test_desktop() {
  static wayland_desktop desktop;
  static bool tried = false;
  if (tried) return desktop;
  tried = true;
  started_display &x = start_display(display_kind{}, false);
  if (x.name.empty()) {
    desktop.failure = "no X display for weston to show its output on";
    return desktop;
  }
  char folder[] = "/tmp/quadrille-wayland-XXXXXX"; // mode 0700, as a runtime folder must be
  if (!mkdtemp(folder)) {
    desktop.failure = "no runtime folder for weston in /tmp";
    return desktop;
  }
  x.scratch = folder;
  desktop.runtime_dir = folder;
  desktop.socket = "wayland-quadrille";
  desktop.x_display = x.name;
  const std::string log = desktop.runtime_dir + "/weston.log";
  // Pixman draws without a GPU; no idle time, or the shell would blank the output between tests.
  const pid_t weston = spawn({"weston", "--backend=x11-backend.so", "--use-pixman", "--no-config", "--idle-time=0",
                              "--socket=" + desktop.socket, "--width=1024", "--height=768"},
                             {"DISPLAY=" + x.name, "XDG_RUNTIME_DIR=" + desktop.runtime_dir, "WAYLAND_DISPLAY"}, log);
  bool ended = false;
  const std::string why = await_weston(desktop, weston, &ended);
  if (!ended) x.programs.push_back(weston);
  if (!why.empty()) {
    desktop.failure = why + ", on " + x.name + "; its log:\n" + last_lines(log);
    desktop.x_display.clear();
  }
  return desktop;
}

std::string run_on(const std::string &display, const std::string &command, int *status) {
  const std::string full = "DISPLAY=" + display + " " + command;
  std::FILE *pipe = popen(full.c_str(), "r");
  std::string out;
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int rc = pclose(pipe);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

std::string run_on_display(const std::string &command, int *status) { return run_on(test_display(), command, status); }
