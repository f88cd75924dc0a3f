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
// Running, and not a zombie waiting to be reaped.
bool process_running(pid_t pid);

// What happened between two readings of the same process, per thread of the later reading (one
// started in between counts from zero; one that ended in between is not seen).
struct thread_figures {
  pid_t tid;
  std::string name;
  double cpu_percent;       // of one core
  double sleeps_per_second; // each sleep ends in a wake-up
  double cpu_ms_per_sleep;  // the main thread sleeps once a frame, so this is its cost per frame
};
std::vector<thread_figures> compare_readings(const process_reading &before, const process_reading &after);
// The figures of all those threads summed: the whole process.
thread_figures sum_threads(const std::vector<thread_figures> &threads);
// A name for each thread that tells apart threads of one name: the name, then "name#2", "name#3"
// in the order of their ids (as a rule the order they started), by thread id.
std::map<pid_t, std::string> label_threads(const std::vector<thread_figures> &threads);

// The GL libraries mapped into the process (libGL*, libEGL*, libgbm*, *_dri.so, libLLVM*), by
// file name, sorted.
std::vector<std::string> gl_libraries_mapped(pid_t pid);

// The median of a list of figures (0 for none).
double median(std::vector<double> values);
