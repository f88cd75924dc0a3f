/*
 * Reads /proc for a process: for each thread in its task folder, its name, CPU time and voluntary
 * context switches, plus the process's resident memory, all stamped with one steady-clock time.
 * Callers take two readings, then compare_readings turns them into per-second figures per thread;
 * sum_threads and label_threads work on that result. gl_libraries_mapped scans the memory map on
 * its own, and median reduces figures gathered across rounds.
 */
#include "bench/process_stats.h"

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Empty when the file cannot be opened or is empty.
std::string first_line(const std::string &path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The value of a "Name:\tvalue" line of a status file, or 0.
long status_value(const std::string &path, const std::string &name) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, name.size() + 1, name + ":") == 0) return std::stol(line.substr(name.size() + 1));
  return 0;
}

std::vector<pid_t> numbered_entries(const std::string &folder) {
  std::vector<pid_t> ids;
  if (DIR *dir = opendir(folder.c_str())) {
    while (const dirent *entry = readdir(dir))
      if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9') ids.push_back(std::stoi(entry->d_name));
    closedir(dir);
  }
  return ids;
}

} // namespace

process_reading read_process(pid_t pid) {
  process_reading reading;
  // Both readings use the steady clock, so their difference is wall time unaffected by clock
  // changes.
  reading.at = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  const std::string base = "/proc/" + std::to_string(pid);
  for (pid_t tid : numbered_entries(base + "/task")) {
    const std::string task = base + "/task/" + std::to_string(tid);
    thread_reading t;
    t.name = first_line(task + "/comm");
    // The first field of schedstat is the thread's time on a CPU in nanoseconds.
    std::istringstream(first_line(task + "/schedstat")) >> t.cpu_ns;
    t.sleeps = status_value(task + "/status", "voluntary_ctxt_switches");
    reading.threads[tid] = t;
  }
  reading.rss_kb = status_value(base + "/status", "VmRSS");
  return reading;
}

bool process_running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t name_end = line.rfind(')'); // the name in brackets may hold anything
  // The state letter sits two characters after the last ')', past the space; a missing process or
  // a 'Z' counts as not running.
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] != 'Z';
}

std::vector<thread_figures> compare_readings(const process_reading &before, const process_reading &after) {
  std::vector<thread_figures> figures;
  const double seconds = after.at - before.at;
  // A zero or backward interval gives no figures rather than a division by zero.
  if (seconds <= 0) return figures;
  for (const auto &[tid, later] : after.threads) {
    const auto found = before.threads.find(tid);
    const thread_reading earlier = found == before.threads.end() ? thread_reading{} : found->second;
    const double cpu_ms = (later.cpu_ns - earlier.cpu_ns) / 1e6;
    const long sleeps = later.sleeps - earlier.sleeps;
    // Dividing ms by seconds and by 10 gives percent of one core: 50 ms of CPU over 1 s is 5.
    figures.push_back({tid, later.name, cpu_ms / seconds / 10, sleeps / seconds, sleeps > 0 ? cpu_ms / sleeps : 0});
  }
  return figures;
}

thread_figures sum_threads(const std::vector<thread_figures> &threads) {
  thread_figures whole{0, "", 0, 0, 0};
  for (const thread_figures &t : threads) {
    whole.cpu_percent += t.cpu_percent;
    whole.sleeps_per_second += t.sleeps_per_second;
  }
  // cpu_percent is ms per 10 s of wall time; per sleep, both over the same second.
  if (whole.sleeps_per_second > 0) whole.cpu_ms_per_sleep = whole.cpu_percent * 10 / whole.sleeps_per_second;
  return whole;
}

std::map<pid_t, std::string> label_threads(const std::vector<thread_figures> &threads) {
  std::map<pid_t, std::string> by_tid;
  for (const thread_figures &t : threads) by_tid[t.tid] = t.name;
  std::map<std::string, int> seen;
  for (auto &[tid, label] : by_tid) {
    // by_tid is sorted by id, so the lowest id keeps the bare name.
    const int n = ++seen[label];
    if (n > 1) label += "#" + std::to_string(n);
  }
  return by_tid;
}

std::vector<std::string> gl_libraries_mapped(pid_t pid) {
  static const char *const prefixes[] = {"libGL", "libEGL", "libgbm", "libLLVM"};
  std::set<std::string> found;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    const size_t slash = line.rfind('/');
    if (slash == std::string::npos) continue; // not a file
    const std::string file = line.substr(slash + 1);
    bool gl = file.find("_dri.so") != std::string::npos;
    // rfind(prefix, 0) == 0 tests that the file name starts with the prefix.
    for (const char *prefix : prefixes) gl = gl || file.rfind(prefix, 0) == 0;
    if (gl) found.insert(file);
  }
  return {found.begin(), found.end()};
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // An even count averages the middle two: {1, 3, 5, 7} gives 4.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
