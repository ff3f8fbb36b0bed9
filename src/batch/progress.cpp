/*
 * Reports a running batch on a stream, either by redrawing one bar line or by printing plain
 * lines. Batch_Started sets the clock from which Profile_Done measures, so it has to come first
 * for the elapsed and remaining times to be right. Finish goes last and moves the cursor off the
 * bar.
 */
#include "batch/progress.h"

#include <cmath>

namespace vever::batch {

namespace {

// Rounds to whole seconds before splitting: 75.4 gives "1:15" and 3725 gives "1:02:05".
std::string Clock_Time(double seconds) {
  const long whole = std::lround(seconds);
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

std::string Format_Progress_Line(std::size_t done, std::size_t failed, std::size_t total, double elapsed,
                                 int width) {
  // Integer division rounds down, so 3 of 10 at width 24 fills 7 marks and the bar is full only at
  // the end. An empty batch shows a full bar and avoids dividing by zero. `done` must not exceed
  // `total`, or the count of dots would wrap around.
  const std::size_t filled = total == 0 ? width : done * width / total;
  std::string line = "[" + std::string(filled, '#') + std::string(width - filled, '.') + "] " +
                     std::to_string(done) + "/" + std::to_string(total);
  if (failed > 0) line += ", " + std::to_string(failed) + " failed";
  line += ", " + Clock_Time(elapsed) + " elapsed";
  // Mean time per finished profile times those left: 12 s for 3 of 10 gives 4 * 7 = 28 s.
  if (done > 0 && done < total) line += ", about " + Clock_Time(elapsed / done * (total - done)) + " left";
  return line;
}

void ProgressPrinter::Batch_Started(std::size_t total) {
  start_ = std::chrono::steady_clock::now();
  if (terminal_) {
    // The return goes back to column one and the escape code erases to the line's end, so a
    // shorter line leaves no remains of a longer one.
    std::fprintf(stream_, "\r%s\x1b[K", Format_Progress_Line(0, 0, total, 0).c_str());
    drawn_ = true;
  } else {
    std::fprintf(stream_, "%zu profiles\n", total);
  }
  // The bar has no newline, so without a flush it could sit in the stream's buffer.
  std::fflush(stream_);
}

void ProgressPrinter::Profile_Done(const ProfileResult& result, std::size_t done, std::size_t failed,
                                   std::size_t total) {
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const std::string what = std::string(Outcome_Name(result.outcome)) + " " + result.profile.profile +
                           (result.message.empty() ? "" : ": " + result.message);
  if (terminal_) {
    // A failure stays on the screen above the bar.
    if (result.outcome == Outcome::Failed) std::fprintf(stream_, "\r\x1b[K%s\n", what.c_str());
    std::fprintf(stream_, "\r%s\x1b[K", Format_Progress_Line(done, failed, total, elapsed).c_str());
  } else {
    std::fprintf(stream_, "%zu/%zu %s\n", done, total, what.c_str());
  }
  std::fflush(stream_);
}

void ProgressPrinter::Finish() {
  // Clearing the flag makes a second call print nothing.
  if (terminal_ && drawn_) std::fprintf(stream_, "\n");
  drawn_ = false;
}

}  // namespace vever::batch
