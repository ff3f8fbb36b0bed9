#pragma once
// Jobs run as child processes of our own program, at most a given number at once. Each child gets
// its argument vector as is (no shell reads it) and writes its output to its own log file; a
// child that fails or crashes ends only its own job.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace vever::batch {

struct Job {
  std::vector<std::string> argv;  // argv[0] is the program to execute
  std::string log;                // standard output and error of the child
};

struct JobEnd {
  int exit_code = -1;   // -1 when the child did not exit by itself
  int signal = 0;       // the signal that ended it, 0 when it exited
  bool started = true;  // false when no process could be made
  double seconds = 0;
};

struct PoolOptions {
  int workers = 1;
  const std::atomic<bool>* cancel = nullptr;  // when set, running children are stopped, none started
};

// Runs the jobs in order, `workers` at a time. `starting` is called just before a job starts (in
// the calling thread) and may return false to leave it out; `done` when it has ended. Returns
// when every started job has ended.
void Run_Jobs(const std::vector<Job>& jobs, const PoolOptions& options,
              const std::function<bool(std::size_t)>& starting,
              const std::function<void(std::size_t, const JobEnd&)>& done);

// The path of the running program, so children run the same build.
std::string Own_Executable();

}  // namespace vever::batch
