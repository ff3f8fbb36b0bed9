/*
 * Runs a batch by turning each profile into the command line of a child process and judging the
 * child by its exit, its log and the files it left. A profile with current outputs is skipped
 * before a child is started. Otherwise its data check is queued on a second thread while the child
 * draws, and the two meet again when the child ends: the findings are collected, the outcome is
 * settled and the observer is told. A failed run's fresh outputs are removed, because the next
 * batch decides by file times what to skip.
 */
#include "batch/batch_run.h"

#include <signal.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "base/atomic_file.h"
#include "base/read_cache.h"
#include "base/settings_store.h"
#include "base/ui.h"
#include "batch/recipe.h"
#include "batch/worker_pool.h"
#include "cadhost/automation/automation.h"
#include "cadhost/dxf/dxf_reader.h"
#include "check/check_commands.h"
#include "check/data_check.h"
#include "commands/process_setup.h"
#include "context/context.h"

namespace vever::batch {

namespace {

namespace fs = std::filesystem;

// Is_Up_To_Date requires each of these and Finish_Result removes them after a failure, so both
// must go by the same list.
const char* const kOutputs[] = {".dxf", ".png", ".pdf"};

// Runs the data check of each profile with the hatch patterns the drawing would find.
class Checker {
 public:
  explicit Checker(const BatchSettings& settings)
      : store_(settings.settings.value_or(base::SettingsStore::Default_Path())), ctx_(ui_, store_, host_) {
    commands::Set_Up_Process(
        ctx_, host_, {commands::Default_Support_Library(commands::Executable_Folder()), settings.support});
  }

  // The paths go in through the text controls because the check options are then read from the
  // context. One Checker serves profile after profile, so both controls must be set each time.
  Findings Check(const BatchProfile& profile) {
    ctx_.controls.Set_Text("txt_zppath", profile.profile);
    ctx_.controls.Set_Text("txt_zkpath", profile.boreholes);
    // As a command reads: each file once, and the lookups in this thread's own cache.
    const base::ReadCacheScope reads(ctx_.read_cache);
    const check::Report report = check::Check_Data_Set(check::Check_Options_Of(ctx_));
    const check::SeverityCounts counts = check::Count_Severities(report.findings);
    return {counts.errors, counts.warnings, counts.notes};
  }

 private:
  // Members are built in this order: ctx_ is constructed from the three above it, so it has to
  // stay last.
  base::RecordingUi ui_;
  base::SettingsStore store_;
  cadhost::HeadlessHost host_;
  context::Context ctx_;
};

// The data checks on a thread of their own, so that starting a worker never waits for one: a
// profile is queued for its check as its drawing starts, and its findings are taken when the
// drawing has ended (a check takes a fraction of a drawing). Everything the checks use lives on
// that thread, each check inside a read cache of its own, as a command reads.
class CheckThread {
 public:
  // The thread keeps a reference to settings, which must outlive this object. checked_ gets its
  // full size here and never grows, so a reference into it stays valid while Take waits.
  CheckThread(const BatchSettings& settings, std::size_t profiles)
      : checked_(profiles), thread_([this, &settings] { Work(settings); }) {}
  // Work leaves only once the queue is empty, so joining also waits for checks that are queued but
  // that nobody will take.
  ~CheckThread() {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  CheckThread(const CheckThread&) = delete;
  CheckThread& operator=(const CheckThread&) = delete;

  void Add(std::size_t index, const BatchProfile& profile) {
    {
      const std::lock_guard lock(mutex_);
      queue_.emplace_back(index, profile);
    }
    changed_.notify_all();
  }

  // The findings of a profile given to Add, once checked; what the check threw is thrown here.
  Findings Take(std::size_t index) {
    std::unique_lock lock(mutex_);
    const Checked& checked = checked_[index];
    changed_.wait(lock, [&] { return checked.done; });
    if (checked.error) std::rethrow_exception(checked.error);
    return checked.findings;
  }

 private:
  void Work(const BatchSettings& settings) {
    std::unique_ptr<Checker> checker;
    // A failed set-up is kept and handed out as the error of each queued profile. If it ended the
    // thread instead, Take would never wake.
    std::exception_ptr set_up_error;
    try {
      checker = std::make_unique<Checker>(settings);
    } catch (...) {
      set_up_error = std::current_exception();
    }
    for (;;) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return closing_ || !queue_.empty(); });
      // Woken with nothing queued means closing; with work left, closing_ alone does not end the
      // loop.
      if (queue_.empty()) return;
      auto [index, profile] = std::move(queue_.front());
      queue_.pop_front();
      // The check runs without the lock, so Add and Take for other profiles are not held up by it.
      lock.unlock();
      Findings findings;
      std::exception_ptr error = set_up_error;
      if (!error) {
        try {
          findings = checker->Check(profile);
        } catch (...) {
          error = std::current_exception();
        }
      }
      lock.lock();
      checked_[index] = {true, findings, error};
      lock.unlock();
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::size_t, BatchProfile>> queue_;
  struct Checked {
    bool done = false;
    Findings findings;
    std::exception_ptr error;  // what the check threw
  };
  std::vector<Checked> checked_;  // by profile
  bool closing_ = false;
  std::thread thread_;  // last: it starts once the rest is there
};

// Options whose next argument is a value. Run_Arguments copies that value along unread, so a value
// is not mistaken for an option.
bool Takes_Value(const std::string& arg) { return arg == "--set" || arg == "--pick" || arg == "--answer"; }

void Add_Title_Block(const BatchProfile& profile, std::vector<std::string>& args) {
  if (profile.title) {
    // The whole title on the upper line: the drawing title joins the two.
    args.insert(args.end(), {"--set", "Text7(1)=" + *profile.title, "--set", "Text7(2)="});
  }
  if (profile.number) args.insert(args.end(), {"--set", "Text7(4)=" + *profile.number});
}

// Empty when the time cannot be read, as for a file that does not exist; callers need no separate
// existence test.
std::optional<fs::file_time_type> Modified(const std::string& path) {
  std::error_code error;
  const auto time = fs::last_write_time(path, error);
  if (error) return std::nullopt;
  return time;
}

// The first line of the log that starts with one of the two prefixes, or empty when there is none
// or the log cannot be read. A last line without a line end is looked at too.
std::string Failure_In_Log(const std::string& log) {
  const auto bytes = base::Read_File_Bytes(log);
  if (!bytes) return {};
  std::size_t start = 0;
  while (start < bytes->size()) {
    std::size_t end = bytes->find('\n', start);
    if (end == std::string::npos) end = bytes->size();
    std::string line = bytes->substr(start, end - start);
    if (line.starts_with("message:") || line.starts_with("vever run:")) return line;
    start = end + 1;
  }
  return {};
}

// Gives -1 for a drawing that cannot be read, which keeps it apart from an empty one with 0.
int Count_Entities(const std::string& dxf) {
  const cadhost::DxfReadResult read = cadhost::Read_Dxf_File(dxf);
  return read.drawing ? static_cast<int>(read.drawing->model_space.size()) : -1;
}

// The tests run from the earliest cause to the latest: no process, a signal, an exit status, a
// message in the log, a missing DXF. The first that applies gives the message, and only a run that
// passes them all counts as drawn. Its log is then deleted, while a failed run keeps its log.
void Finish_Result(const BatchSettings& settings, const JobEnd& end, fs::file_time_type started,
                   ProfileResult& result) {
  const std::string log = Output_Path(settings, result.profile, ".log");
  result.seconds = end.seconds;
  result.outcome = Outcome::Failed;
  if (!end.started) {
    result.message = "no process could be started for " + settings.program;
  } else if (end.signal != 0) {
    result.message = "ended by signal " + std::to_string(end.signal) + " (" + strsignal(end.signal) + ")";
  } else if (end.exit_code != 0) {
    const std::string why = Failure_In_Log(log);
    result.message = "exit status " + std::to_string(end.exit_code) + (why.empty() ? "" : ": " + why);
  } else if (std::string why = Failure_In_Log(log); !why.empty()) {
    // A message box in a batch is a question nobody answered: the drawing is not what was asked.
    result.message = why;
  } else if (const std::string dxf = Output_Path(settings, result.profile, ".dxf"); !fs::exists(dxf)) {
    result.message = "no drawing was written";
  } else {
    result.outcome = Outcome::Drawn;
    result.entities = Count_Entities(dxf);
  }
  std::error_code error;
  if (result.outcome == Outcome::Drawn) {
    fs::remove(log, error);
    return;
  }
  // What a failed run wrote is not the drawing asked for, and must not pass as current next time.
  for (const char* extension : kOutputs) {
    const std::string output = Output_Path(settings, result.profile, extension);
    const auto time = Modified(output);
    // Only files written since the run started go; an older output stays. If the run wrote a new
    // DXF but no PNG, the DXF is removed and the old PNG kept, and the missing DXF makes the next
    // batch draw again.
    if (time && *time >= started) fs::remove(output, error);
  }
}

}  // namespace

const char* Outcome_Name(Outcome outcome) {
  switch (outcome) {
    case Outcome::Drawn:
      return "drawn";
    case Outcome::Failed:
      return "failed";
    case Outcome::Skipped:
      return "skipped";
    case Outcome::Cancelled:
      return "cancelled";
  }
  return "";
}

// The extension is appended to the name, not substituted, so an output named "A.1" gives "A.1.dxf"
// and not "A.dxf".
std::string Output_Path(const BatchSettings& settings, const BatchProfile& profile,
                        const std::string& extension) {
  return (fs::path(settings.out) / (profile.output + extension)).string();
}

std::vector<std::string> Run_Arguments(const BatchSettings& settings, const BatchProfile& profile) {
  std::vector<std::string> args{settings.program, "run",         "--profile",
                                profile.profile,  "--boreholes", profile.boreholes};
  if (settings.settings) args.insert(args.end(), {"--settings", *settings.settings});
  if (settings.support) args.insert(args.end(), {"--support", *settings.support});
  bool has_title_init = false;
  for (const std::string& arg : settings.recipe_args) has_title_init = has_title_init || Is_Title_Init(arg);
  // Without a title-init the manifest's title and number come ahead of the recipe's arguments;
  // with one they follow it directly.
  if (!has_title_init) Add_Title_Block(profile, args);
  for (std::size_t i = 0; i < settings.recipe_args.size(); ++i) {
    const std::string& arg = settings.recipe_args[i];
    args.push_back(arg);
    if (Takes_Value(arg) && i + 1 < settings.recipe_args.size()) {
      args.push_back(settings.recipe_args[++i]);
    } else if (Is_Title_Init(arg)) {
      Add_Title_Block(profile, args);
    }
  }
  args.insert(args.end(),
              {"--out", Output_Path(settings, profile, ".dxf"), "--png",
               Output_Path(settings, profile, ".png"), "--pdf", Output_Path(settings, profile, ".pdf")});
  return args;
}

// Compares the oldest output with each input. With outputs written at 10:05, 10:06 and 10:07, an
// input changed at 10:06 forces a new drawing, and so does one at exactly 10:05, since a tie does
// not prove the output is newer. An input whose time cannot be read counts as changed.
bool Is_Up_To_Date(const BatchSettings& settings, const BatchProfile& profile) {
  std::optional<fs::file_time_type> oldest_output;
  for (const char* extension : kOutputs) {
    const auto time = Modified(Output_Path(settings, profile, extension));
    if (!time) return false;
    if (!oldest_output || *time < *oldest_output) oldest_output = time;
  }
  std::vector<std::string> inputs = Input_Files(profile);
  inputs.push_back(settings.recipe);
  inputs.insert(inputs.end(), settings.more_inputs.begin(), settings.more_inputs.end());
  for (const std::string& input : inputs) {
    const auto time = Modified(input);
    if (!time || *time >= *oldest_output) return false;
  }
  return true;
}

std::vector<ProfileResult> Run_Batch(const std::vector<BatchProfile>& profiles, const BatchSettings& settings,
                                     BatchObserver& observer) {
  // A fresh result has the outcome Cancelled, so a profile that neither callback below reaches is
  // returned as cancelled.
  std::vector<ProfileResult> results(profiles.size());
  std::vector<Job> jobs(profiles.size());
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    results[i].profile = profiles[i];
    jobs[i] = {Run_Arguments(settings, profiles[i]), Output_Path(settings, profiles[i], ".log")};
  }
  observer.Batch_Started(profiles.size());
  std::size_t done = 0, failed = 0;
  const auto report = [&](const ProfileResult& result) {
    ++done;
    if (result.outcome == Outcome::Failed) ++failed;
    observer.Profile_Done(result, done, failed, profiles.size());
  };
  CheckThread checks(settings, profiles.size());
  std::vector<fs::file_time_type> started(profiles.size());
  // Returns false when the profile needs no run. Such a profile is reported here and gets no data
  // check.
  const auto starting = [&](std::size_t i) {
    ProfileResult& result = results[i];
    if (!settings.force && Is_Up_To_Date(settings, result.profile)) {
      result.outcome = Outcome::Skipped;
      report(result);
      return false;
    }
    std::error_code error;
    // The log may lie in a subfolder of the output folder, which has to exist before the child's
    // output can go there.
    fs::create_directories(fs::path(jobs[i].log).parent_path(), error);
    checks.Add(i, result.profile);
    // Taken before the child can write anything and on the clock of file times, so Finish_Result
    // can compare it with the outputs.
    started[i] = fs::file_time_type::clock::now();
    return true;
  };
  const auto finished = [&](std::size_t i, const JobEnd& end) {
    // Waits if the check is still running; the profile was queued in starting, as Take requires.
    results[i].findings = checks.Take(i);
    Finish_Result(settings, end, started[i], results[i]);
    // Both conditions count: a run that ended by itself after the cancel request keeps its own
    // outcome. This comes after Finish_Result, which has already removed the partial outputs, and
    // before report, so a cancelled run is not counted as failed.
    if (settings.cancel && settings.cancel->load() && end.signal == SIGTERM) {
      results[i].outcome = Outcome::Cancelled;
      results[i].message.clear();
    }
    report(results[i]);
  };
  Run_Jobs(jobs, {settings.jobs, settings.cancel}, starting, finished);
  return results;
}

}  // namespace vever::batch
