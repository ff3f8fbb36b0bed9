// vever batch: many profiles drawn at once, each by a `vever run` child of its own.
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "base/file_lookup.h"
#include "batch/batch_run.h"
#include "batch/book.h"
#include "batch/progress.h"
#include "batch/recipe.h"
#include "batch/summary.h"
#include "batch/worker_pool.h"
#include "cli/subcommands.h"
#include "commands/process_setup.h"

namespace vever::cli {

namespace {

namespace fs = std::filesystem;

// The command line as typed, before defaults that depend on the machine. A jobs value of 0 means
// the option was not given, which is unambiguous because the parser refuses anything below 1. The
// default shard, 0 of 1, is the whole collection.
struct BatchArguments {
  std::optional<std::string> input;
  std::optional<std::string> out, recipe, boreholes, book, settings, support;
  int jobs = 0;
  int shard_index = 0, shard_count = 1;
  bool force = false;
  bool help = false;
};

// The exit statuses promised at the end of this text are produced by Usage_Error and by the last
// line of Run_Batch_Command, so they have to change together.
void Print_Batch_Usage(std::ostream& out) {
  out << "Usage: vever batch (FOLDER | MANIFEST.csv) --out DIR [--recipe FILE] [--jobs N]\n"
         "                   [--shard I/N] [--boreholes DIR] [--book FILE.pdf] [--force]\n"
         "                   [--settings FILE] [--support DIR]\n"
         "Draws many profiles, each by a `vever run` of its own, several at once.\n"
         "  FOLDER           every .PM below it; its borehole folder is --boreholes, else the nearest\n"
         "                   folder holding the .ZK files of its hole list (its own, then those beside it)\n"
         "  MANIFEST.csv     the header profile,boreholes[,title][,number][,output]; paths relative to\n"
         "                   the manifest; title and number fill the title block (图名, 图号); output\n"
         "                   is the place of the files below --out, without extension\n"
         "  --out DIR        DXF, PNG and PDF of each profile, in the folders the .PM files have below\n"
         "                   FOLDER (or the manifest's folder), a .log beside those that failed, and\n"
         "                   summary.csv and summary.json (summary-I-of-N.* for a shard)\n"
         "  --recipe FILE    the commands of each drawing (default: the support library's\n"
         "                   recipes/default.recipe; see vever run --help)\n"
         "  --jobs N         profiles drawn at once (default: the number of processors)\n"
         "  --shard I/N      only every N-th profile from the I-th (0 <= I < N) in a stable order:\n"
         "                   sorted by place for a folder, the manifest's order for a manifest\n"
         "  --book FILE.pdf  one PDF of every drawing, a page each, in order\n"
         "  --force          draw even the profiles whose outputs are newer than all their inputs\n"
         "  --settings FILE, --support DIR   passed on to each run\n"
         "A profile fails when its run ends with an error or a crash, shows a message box, or\n"
         "writes no drawing; the others go on.\n"
         "Exit status: 0 every profile drawn or current, 1 some failed, 2 unusable arguments.\n";
}

// The whole text must be the number: "", "4x", "+4" and a value too large for int all give
// nullopt. A negative number is accepted, so callers test the range themselves.
std::optional<int> Whole_Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Returns an empty string on success and the message otherwise, leaving the parsed values
// untouched on failure. "2/5" gives index 2 of 5; "5/5" is refused because the index counts from
// 0.
std::string Parse_Shard(const std::string& text, BatchArguments& parsed) {
  const auto slash = text.find('/');
  // Without a slash both parts become nullopt and end in the same message as a malformed number.
  const auto index = slash == std::string::npos ? std::nullopt : Whole_Number(text.substr(0, slash));
  const auto count = slash == std::string::npos ? std::nullopt : Whole_Number(text.substr(slash + 1));
  if (!index || !count || *count < 1 || *index < 0 || *index >= *count)
    return "--shard needs I/N with 0 <= I < N, got '" + text + "'";
  parsed.shard_index = *index;
  parsed.shard_count = *count;
  return {};
}

// Returns an empty string on success, else the message for the first argument that cannot be used.
// When an option with a value is repeated the last one wins, while a second folder or manifest is
// refused.
std::string Parse_Batch_Arguments(const Args& args, BatchArguments& parsed) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after the help flag, so a wrong argument elsewhere on the line is reported
      // instead of the usage text.
      parsed.help = true;
      continue;
    }
    if (arg == "--force") {
      parsed.force = true;
      continue;
    }
    // Points at the field of an option that is stored as plain text. It is null for --jobs and
    // --shard, whose values need parsing, and for everything else, which the next test sorts out.
    std::optional<std::string>* target = arg == "--out"         ? &parsed.out
                                         : arg == "--recipe"    ? &parsed.recipe
                                         : arg == "--boreholes" ? &parsed.boreholes
                                         : arg == "--book"      ? &parsed.book
                                         : arg == "--settings"  ? &parsed.settings
                                         : arg == "--support"   ? &parsed.support
                                                                : nullptr;
    if (!target && arg != "--jobs" && arg != "--shard") {
      if (arg.starts_with("-")) return "unknown option '" + arg + "'";
      if (parsed.input) return "one folder or manifest only, got '" + *parsed.input + "' and '" + arg + "'";
      parsed.input = arg;
      continue;
    }
    // An empty value counts as missing, so an unset shell variable in quotes is caught here and
    // not taken as a path.
    if (i + 1 >= args.size() || args[i + 1].empty()) return arg + " needs a value";
    const std::string& value = args[++i];
    if (target) {
      *target = value;
    } else if (arg == "--jobs") {
      const auto jobs = Whole_Number(value);
      if (!jobs || *jobs < 1) return "--jobs needs a whole number of at least 1, got '" + value + "'";
      // Only --shard is left for the branch that follows, since other unknown arguments have
      // returned or continued above.
      parsed.jobs = *jobs;
    } else if (std::string why = Parse_Shard(value, parsed); !why.empty()) {
      return why;
    }
  }
  return {};
}

// Judges by the extension alone, without looking at the disk; whether the file exists is tested
// separately in Check_Batch_Arguments.
bool Is_Manifest(const std::string& input) {
  const std::string extension = fs::path(input).extension().string();
  return extension.size() == 4 && (extension == ".csv" || extension == ".CSV" || extension == ".Csv");
}

// Everything that can be refused before the first profile is drawn.
std::string Check_Batch_Arguments(const BatchArguments& parsed) {
  // These two tests must stay first, because the ones below dereference both values.
  if (!parsed.input) return "a folder or a manifest is needed";
  if (!parsed.out) return "--out DIR is needed";
  if (!Is_Manifest(*parsed.input) && !base::Folder_Exists(*parsed.input))
    return "no folder or manifest (.csv) " + *parsed.input;
  if (Is_Manifest(*parsed.input) && !base::File_Exists(*parsed.input)) return "no manifest " + *parsed.input;
  // An output folder that does not exist yet is accepted; only an existing path that is something
  // else is refused.
  if (fs::exists(*parsed.out) && !fs::is_directory(*parsed.out))
    return "--out: " + *parsed.out + " is not a folder";
  if (parsed.boreholes && !base::Folder_Exists(*parsed.boreholes))
    return "no borehole folder " + *parsed.boreholes;
  if (parsed.support && !base::Folder_Exists(*parsed.support))
    return "--support: no folder " + *parsed.support;
  return {};
}

// Returns a message for the first command name that the registry does not hold, or an empty
// string. Other arguments beginning with "--" are passed over without being checked here.
std::string Unknown_Command(const std::vector<std::string>& recipe_args) {
  const context::CommandRegistry& registry = commands::All_Commands();
  for (std::size_t i = 0; i < recipe_args.size(); ++i) {
    const std::string& arg = recipe_args[i];
    if (arg == "--set" || arg == "--pick" || arg == "--answer") {
      // Steps over the option's value, which could otherwise be taken for a command name. If the
      // option is the last argument, the loop simply ends.
      ++i;
    } else if (!arg.starts_with("--") && !registry.Find(arg)) {
      return "unknown command '" + arg + "'";
    }
  }
  return {};
}

int Usage_Error(std::ostream& err, const std::string& why) {
  err << "vever batch: " << why << " (see vever batch --help)\n";
  return 2;
}

}  // namespace

// Everything that can make the whole batch unusable is tested before Run_Batch and ends with
// status 2. After that, problems are reported and lead to status 1, but the remaining steps are
// still carried out.
int Run_Batch_Command(const Args& args, std::ostream& out, std::ostream& err, const std::string& program) {
  BatchArguments parsed;
  std::string why = Parse_Batch_Arguments(args, parsed);
  // Comes before the argument checks, so help can be had without a folder or --out.
  if (why.empty() && parsed.help) {
    Print_Batch_Usage(out);
    return 0;
  }
  if (why.empty()) why = Check_Batch_Arguments(parsed);
  if (!why.empty()) return Usage_Error(err, why);

  batch::BatchSettings settings;
  settings.program = program;
  settings.out = *parsed.out;
  settings.recipe = parsed.recipe.value_or(commands::Default_Support_Library(commands::Executable_Folder()) +
                                           "/recipes/default.recipe");
  const batch::Recipe recipe = batch::Read_Recipe(settings.recipe);
  if (!recipe.error.empty()) return Usage_Error(err, "--recipe " + recipe.error);
  // Checking the recipe's commands once here turns a mistyped name into a single message, before
  // any profile is started.
  if (why = Unknown_Command(recipe.args); !why.empty()) return Usage_Error(err, settings.recipe + ": " + why);
  settings.recipe_args = recipe.args;
  settings.settings = parsed.settings;
  settings.support = parsed.support;
  settings.force = parsed.force;
  // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of 1.
  settings.jobs =
      parsed.jobs > 0 ? parsed.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  const bool manifest = Is_Manifest(*parsed.input);
  const batch::ProfileSet set = manifest ? batch::Read_Manifest(*parsed.input, parsed.boreholes)
                                         : batch::Find_Folder_Profiles(*parsed.input, parsed.boreholes);
  if (!set.error.empty()) return Usage_Error(err, set.error);
  // Tested on the full set, before the shard is taken. With more shards than profiles a shard can
  // come out empty, and that is not a usage error.
  if (set.profiles.empty()) return Usage_Error(err, "no profile (.PM) in " + *parsed.input);
  // The manifest supplies titles and numbers for the drawings, so it is passed along as a further
  // input.
  if (manifest) settings.more_inputs.push_back(*parsed.input);
  const auto profiles = batch::Take_Shard(set.profiles, parsed.shard_index, parsed.shard_count);

  // Progress goes to the process's own stderr, not to the err stream passed in, because the
  // terminal test applies to that descriptor.
  batch::ProgressPrinter progress(stderr, ::isatty(STDERR_FILENO) == 1);
  const std::vector<batch::ProfileResult> results = batch::Run_Batch(profiles, settings, progress);
  // Ends the progress output before the messages below are written.
  progress.Finish();
  // Holds only failures to write the summary or the book; failed profiles are counted separately
  // and join in at the return.
  int status = 0;
  // Shards of one collection share the output folder; each keeps its own record.
  const std::string summary = parsed.shard_count == 1 ? std::string("summary")
                                                      : "summary-" + std::to_string(parsed.shard_index) +
                                                            "-of-" + std::to_string(parsed.shard_count);
  // A summary that cannot be written does not stop the run here: the book is still attempted and
  // the counts are still printed.
  if (const base::Status written = batch::Write_Summaries(settings.out, summary, results); !written) {
    err << "vever batch: " << written.message << '\n';
    status = 1;
  }
  if (parsed.book) {
    if (const base::Status book = batch::Write_Book(settings, results, *parsed.book); !book) {
      err << "vever batch: --book: " << book.message << '\n';
      status = 1;
    }
  }
  std::size_t counts[4] = {};
  // The outcome's numeric value is the index, so the printed words depend on the enum's order: 0
  // drawn, 1 failed, 2 current. A new outcome needs a larger array, or it would be counted past
  // the end.
  for (const batch::ProfileResult& result : results) ++counts[static_cast<int>(result.outcome)];
  out << counts[0] << " drawn, " << counts[2] << " current, " << counts[1] << " failed; summary in "
      << (fs::path(settings.out) / (summary + ".csv")).string() << '\n';
  // Outcome 3 also makes the status 1, although the line above does not print its count.
  return counts[1] > 0 || counts[3] > 0 ? 1 : status;
}

// Binds the command to the standard streams and to the path of the running executable, which
// becomes the program in the batch settings.
int Run_Batch_Command(const Args& args) {
  return Run_Batch_Command(args, std::cout, std::cerr, batch::Own_Executable());
}

}  // namespace vever::cli
