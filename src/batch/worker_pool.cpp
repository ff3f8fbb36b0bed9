/*
 * Runs command lines as child processes from a single thread. Run_Jobs alternates between filling
 * free slots through Start_Child and polling the running children, whose results End_Of translates
 * for the `done` callback. Both callbacks run in the calling thread, so a slow one delays new
 * starts and the noticing of ended children. The cancel flag is atomic because it may be set from
 * elsewhere meanwhile.
 */
#include "batch/worker_pool.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

namespace vever::batch {

namespace {

using Clock = std::chrono::steady_clock;

struct Running {
  pid_t pid;
  std::size_t job;
  Clock::time_point start;
};

// Everything the child needs is made before fork: between fork and exec only async-signal-safe
// calls are allowed.
pid_t Start_Child(const Job& job) {
  std::vector<char*> argv;
  // The pointers borrow the job's strings, which must stay unchanged until the fork; execv also
  // needs the closing null pointer.
  for (const std::string& arg : job.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // O_CLOEXEC keeps this descriptor out of the executed program. The copies dup2 makes on 1 and 2
  // do not carry the flag and stay open.
  const int log = ::open(job.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) return -1;
  const pid_t pid = ::fork();
  // In the child, a failed execv ends in exit code 127, so the parent sees a job that started and
  // exited. A failed fork returns -1, just like a log that cannot be opened.
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, 0);
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(log);
  return pid;
}

// A child ended by SIGTERM keeps exit_code -1 and gets the signal's number; one that exits keeps
// signal 0.
JobEnd End_Of(int status, Clock::time_point start) {
  JobEnd end;
  if (WIFEXITED(status)) end.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  end.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return end;
}

bool Cancelled(const PoolOptions& options) { return options.cancel && options.cancel->load(); }

}  // namespace

void Run_Jobs(const std::vector<Job>& jobs, const PoolOptions& options,
              const std::function<bool(std::size_t)>& starting,
              const std::function<void(std::size_t, const JobEnd&)>& done) {
  std::vector<Running> running;
  std::size_t next = 0;
  bool stopped = false;
  // With zero workers no job could start and the loop would not end.
  const std::size_t workers = static_cast<std::size_t>(std::max(options.workers, 1));
  while (next < jobs.size() || !running.empty()) {
    // The signal is sent once. The children stay in the list, so each is still waited for and
    // reported through `done`.
    if (Cancelled(options) && !stopped) {
      stopped = true;
      for (const Running& child : running) ::kill(child.pid, SIGTERM);
    }
    while (!stopped && running.size() < workers && next < jobs.size()) {
      const std::size_t job = next++;
      // A job left out takes no slot and gets no `done` call.
      if (!starting(job)) continue;
      const Clock::time_point start = Clock::now();
      const pid_t pid = Start_Child(jobs[job]);
      if (pid < 0) {
        JobEnd failed;
        failed.started = false;
        done(job, failed);
        continue;
      }
      running.push_back({pid, job, start});
    }
    // Drops the jobs not yet started, without any callback, so the loop ends once the running
    // children are gone.
    if (stopped) next = jobs.size();
    bool reaped = false;
    for (auto child = running.begin(); child != running.end();) {
      int status = 0;
      const pid_t ended = ::waitpid(child->pid, &status, WNOHANG);
      // WNOHANG gives 0 while the child runs. An error other than EINTR means it can no longer be
      // waited for; keeping it would make the loop endless. `status` is then still 0, which End_Of
      // reads as a successful exit, hence the replacement below.
      if (ended == child->pid || (ended < 0 && errno != EINTR)) {
        JobEnd end = End_Of(status, child->start);
        if (ended != child->pid) end = JobEnd{-1, 0, true, end.seconds};  // lost: not a success
        done(child->job, end);
        child = running.erase(child);
        reaped = true;
      } else {
        ++child;
      }
    }
    // Polling keeps the pool to its own children (a window may run others) and lets a cancel in.
    if (!reaped && !running.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string Own_Executable() {
  std::error_code error;
  // If the link cannot be read, its own path still serves: in a forked child it names the same
  // program until exec replaces it.
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("/proc/self/exe") : path.string();
}

}  // namespace vever::batch
