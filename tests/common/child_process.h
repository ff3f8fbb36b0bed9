#pragma once
// Runs a piece of a test in a forked child, so a limit set there or a crash stays there.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace vever::testing {

// A child running `body` and exiting with what it returns.
inline pid_t Start_Child(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(60);  // a child that hangs fails instead of stopping the run
    ::_exit(body());
  }
  return pid;
}

// The child's exit code, or -1 when it was killed by a signal.
inline int Wait_Child(pid_t pid) {
  if (pid < 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int Run_In_Child(const std::function<int()>& body) { return Wait_Child(Start_Child(body)); }

// As Run_In_Child, with files limited to `bytes`: a write beyond the limit fails with EFBIG, as
// on a full disk, instead of raising SIGXFSZ.
inline int Run_With_File_Size_Limit(rlim_t bytes, const std::function<int()>& body) {
  return Run_In_Child([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return body();
  });
}

}  // namespace vever::testing
