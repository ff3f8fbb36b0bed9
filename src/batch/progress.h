#pragma once
// Progress of a batch on standard error: on a terminal one line redrawn in place (a bar,
// done/total, failures, elapsed time, the time left); elsewhere one plain line per profile.
#include <chrono>
#include <cstdio>
#include <string>

#include "batch/batch_run.h"

namespace vever::batch {

// "[#####.....] 3/10, 1 failed, 0:12 elapsed, about 0:28 left"
std::string Format_Progress_Line(std::size_t done, std::size_t failed, std::size_t total, double elapsed,
                                 int width = 24);

class ProgressPrinter : public BatchObserver {
 public:
  ProgressPrinter(std::FILE* stream, bool terminal) : stream_(stream), terminal_(terminal) {}
  void Batch_Started(std::size_t total) override;
  void Profile_Done(const ProfileResult& result, std::size_t done, std::size_t failed,
                    std::size_t total) override;
  // Ends the redrawn line.
  void Finish();

 private:
  std::FILE* stream_;
  bool terminal_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace vever::batch
