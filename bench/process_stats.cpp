#include "bench/process_stats.h"

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

namespace {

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
  reading.at = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  const std::string base = "/proc/" + std::to_string(pid);
  for (pid_t tid : numbered_entries(base + "/task")) {
    const std::string task = base + "/task/" + std::to_string(tid);
    thread_reading t;
    t.name = first_line(task + "/comm");
    std::istringstream(first_line(task + "/schedstat")) >> t.cpu_ns;
    t.sleeps = status_value(task + "/status", "voluntary_ctxt_switches");
    reading.threads[tid] = t;
  }
  reading.rss_kb = status_value(base + "/status", "VmRSS");
  return reading;
}

std::vector<thread_figures> compare_readings(const process_reading &before, const process_reading &after) {
  std::vector<thread_figures> figures;
  const double seconds = after.at - before.at;
  for (const auto &[tid, later] : after.threads) {
    const auto earlier = before.threads.find(tid);
    if (earlier == before.threads.end() || seconds <= 0) continue;
    const double cpu_ms = (later.cpu_ns - earlier->second.cpu_ns) / 1e6;
    const long sleeps = later.sleeps - earlier->second.sleeps;
    figures.push_back({tid, later.name, cpu_ms / seconds / 10, sleeps / seconds, sleeps > 0 ? cpu_ms / sleeps : 0});
  }
  return figures;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
