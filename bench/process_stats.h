// Readings of a running process from /proc: the CPU time and the sleeps of each of its threads,
// and its resident memory. The benchmarks turn two readings into figures per second.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

struct thread_reading {
  std::string name;             // the thread's name as the kernel keeps it
  unsigned long long cpu_ns = 0; // time spent running
  long sleeps = 0;              // voluntary context switches: each wait, each rest
};

struct process_reading {
  double at = 0;                          // seconds on the steady clock
  std::map<pid_t, thread_reading> threads; // by thread id; the main thread's id is the process id
  long rss_kb = 0;
};

process_reading read_process(pid_t pid);

// What happened between two readings of the same process, per thread present in both.
struct thread_figures {
  pid_t tid;
  std::string name;
  double cpu_percent;      // of one core
  double sleeps_per_second;
  double cpu_ms_per_sleep; // the main thread sleeps once a frame, so this is its cost per frame
};
std::vector<thread_figures> compare_readings(const process_reading &before, const process_reading &after);

// The median of a list of figures (0 for none).
double median(std::vector<double> values);
