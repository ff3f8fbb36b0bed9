/*
 * Turns the arguments of vever run into a RunOptions in one pass from left to right. Whatever
 * depends on order (commands, --set, --pick, --answer, --yes, --no) is appended to the steps,
 * while file names, flags and --show requests go to fields of their own, where position among the
 * steps is lost. A recipe is spliced into the argument list while it is being walked, so its lines
 * go through the same parsing. The first unusable argument ends the pass with an error and no
 * options.
 */
#include "cli/run_options.h"

#include <charconv>
#include <map>

#include "base/numbers.h"
#include "batch/recipe.h"

namespace vever::cli {

namespace {

constexpr std::string_view kIndexSuffix = ".index";

// For steps that carry text only; index stays -1 and the point keeps its default.
RunStep Make_Step(RunStep::Kind kind, std::string name = {}, std::string value = {}) {
  RunStep step;
  step.kind = kind;
  step.name = std::move(name);
  step.value = std::move(value);
  return step;
}

// The whole text must be the number: "3x" stops before the end and is refused, as are an empty
// text, a leading space or plus sign, and a value too large for int. "-1" passes, which item
// selection needs for "none".
std::optional<int> Parse_Index(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// CONTROL=VALUE or CONTROL.index=N.
std::optional<RunStep> Parse_Set(const std::string& text, std::string& error) {
  // The first equals sign separates, so a value may hold more of them: "Text7(0)=a=b" gives the
  // name Text7(0) and the value "a=b". An empty value is accepted, an empty name is not.
  const auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0) {
    error = "--set needs CONTROL=VALUE, got '" + text + "'";
    return std::nullopt;
  }
  RunStep step;
  step.name = text.substr(0, equals);
  step.value = text.substr(equals + 1);
  step.kind = RunStep::Kind::SetValue;
  // "Combox.index=1" arrives here as the name "Combox.index" and the value "1", and leaves as a
  // SelectItem step for Combox with index 1.
  if (step.name.ends_with(kIndexSuffix)) {
    step.name.resize(step.name.size() - kIndexSuffix.size());
    const auto index = Parse_Index(step.value);
    if (!index) {
      error = "--set " + step.name + ".index needs a whole number, got '" + step.value + "'";
      return std::nullopt;
    }
    step.kind = RunStep::Kind::SelectItem;
    step.index = *index;
  }
  return step;
}

// X,Y or "cancel".
std::optional<RunStep> Parse_Pick(const std::string& text, std::string& error) {
  RunStep step;
  if (text == "cancel") {
    step.kind = RunStep::Kind::CancelPick;
    return step;
  }
  const auto comma = text.find(',');
  // The comma is tested for each half because npos + 1 wraps to 0, and without the test a text
  // with no comma would be read whole as Y.
  const auto x = comma == std::string::npos ? std::nullopt : base::Strict_Number(text.substr(0, comma));
  const auto y = comma == std::string::npos ? std::nullopt : base::Strict_Number(text.substr(comma + 1));
  if (!x || !y) {
    error = "--pick needs X,Y or cancel, got '" + text + "'";
    return std::nullopt;
  }
  step.kind = RunStep::Kind::Pick;
  step.point = {*x, *y};
  return step;
}

ShowRequest Parse_Show(std::string text) {
  ShowRequest show;
  if (text.ends_with(kIndexSuffix)) {
    text.resize(text.size() - kIndexSuffix.size());
    show.index = true;
  }
  // Both fields start out equal and without the ".index" ending; the copy has to come before the
  // move below empties the text.
  show.control = text;
  show.given = std::move(text);
  return show;
}

using FileOption = std::optional<std::string> RunOptions::*;

// Takes_Value and Apply_Option both read this table, so a new file option needs just an entry here
// and its field. The transparent std::less<> lets a string_view be looked up without building a
// string.
const std::map<std::string, FileOption, std::less<>>& File_Options() {
  static const std::map<std::string, FileOption, std::less<>> options{
      {"--profile", &RunOptions::profile}, {"--boreholes", &RunOptions::boreholes},
      {"--in", &RunOptions::in_dxf},       {"--out", &RunOptions::out_dxf},
      {"--png", &RunOptions::png},         {"--svg", &RunOptions::svg},
      {"--pdf", &RunOptions::pdf},         {"--settings", &RunOptions::settings},
      {"--support", &RunOptions::support},
  };
  return options;
}

// An option named here needs a branch in Apply_Option too, or it would fail there with an empty
// error. --recipe is absent because it changes the argument list itself.
bool Takes_Value(std::string_view option) {
  return File_Options().contains(option) || option == "--set" || option == "--pick" || option == "--answer" ||
         option == "--show" || option == "--plot-style" || option == "--threads";
}

// Applies one option with its value; false with `error` set when the value is unusable.
bool Apply_Option(RunOptions& options, const std::string& option, const std::string& value,
                  std::string& error) {
  if (const auto file = File_Options().find(option); file != File_Options().end()) {
    if (value.empty()) {
      error = option + " needs a non-empty value";
      return false;
    }
    // A repeated file option overwrites the earlier value, so the last one counts.
    options.*(file->second) = value;
    return true;
  }
  if (option == "--plot-style") {
    const auto style = render::Parse_Plot_Style(value);
    if (!style) error = "--plot-style needs as-drawn, monochrome or print, not '" + value + "'";
    if (style) options.plot_style = *style;
    return style.has_value();
  }
  if (option == "--threads") {
    auto threads = Parse_Index(value);
    // Out of range is turned into "no number" so that one message serves both cases. 0 is refused
    // too: the 0 meaning "as the machine has" comes from leaving the option out.
    if (threads && (*threads < 1 || *threads > 64)) threads.reset();
    if (!threads) error = "--threads needs a whole number from 1 to 64, not '" + value + "'";
    if (threads) options.threads = *threads;
    return threads.has_value();
  }
  std::optional<RunStep> step;
  if (option == "--set") {
    step = Parse_Set(value, error);
  } else if (option == "--pick") {
    step = Parse_Pick(value, error);
  } else if (option == "--answer") {
    step = Make_Step(RunStep::Kind::Answer, {}, value);
  } else if (option == "--show") {
    if (value.empty()) {
      error = "--show needs a control";
      return false;
    }
    options.shows.push_back(Parse_Show(value));
    return true;
  }
  // An empty step here comes from Parse_Set or Parse_Pick, which have already filled in the error.
  if (!step) return false;
  options.steps.push_back(std::move(*step));
  return true;
}

}  // namespace

ParsedRun Parse_Run_Arguments(const Args& given) {
  // A recipe's lines take its place, so they take effect where --recipe stands.
  Args args = given;
  RunOptions options;
  std::string error;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A copy, since the part after the equals sign is cut off below while args[i] must stay whole
    // for the "unknown option" message. "--set=Check1(3)=1" splits at the first equals sign into
    // --set and "Check1(3)=1".
    std::string arg = args[i];
    std::string value;
    bool has_value = false;
    if (arg.starts_with("--")) {
      if (const auto equals = arg.find('='); equals != std::string::npos) {
        value = arg.substr(equals + 1);
        arg.resize(equals);
        has_value = true;
      }
    }
    if (!has_value && (arg == "--help" || arg == "-h")) {
      // Parsing goes on after --help, so an unusable argument further along still gives an error.
      options.help = true;
    } else if (!has_value && arg == "--controls") {
      options.controls = true;
    } else if (has_value && (arg == "--help" || arg == "--controls" || arg == "--verbose" || arg == "--yes" ||
                             arg == "--no" || arg == "--strict")) {
      // Has to come before the flag branches below, which do not look at has_value and would
      // accept "--yes=0" as a plain --yes.
      return {std::nullopt, arg + " takes no value"};
    } else if (arg == "--verbose" || arg == "-v") {
      options.verbose = true;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--yes" || arg == "--no") {
      options.steps.push_back(Make_Step(arg == "--yes" ? RunStep::Kind::Yes : RunStep::Kind::No));
    } else if (arg == "--recipe") {
      if (!has_value) {
        if (i + 1 >= args.size()) return {std::nullopt, arg + " needs a value"};
        value = args[++i];
      }
      batch::Recipe recipe = batch::Read_Recipe(value);
      if (!recipe.error.empty()) return {std::nullopt, "--recipe " + recipe.error};
      // i stands on the last argument used, either the file name or "--recipe=FILE", so the
      // recipe's arguments land directly after it and are the next ones the loop reads.
      args.insert(args.begin() + static_cast<std::ptrdiff_t>(i + 1), recipe.args.begin(), recipe.args.end());
    } else if (Takes_Value(arg)) {
      if (!has_value) {
        if (i + 1 >= args.size()) return {std::nullopt, arg + " needs a value"};
        // The next argument is taken whatever it looks like, so "--pick -5,3" works and "--answer
        // --yes" answers with the text "--yes".
        value = args[++i];
      }
      if (!Apply_Option(options, arg, value, error)) return {std::nullopt, error};
    } else if (arg.starts_with("-")) {
      return {std::nullopt, "unknown option '" + args[i] + "'"};
    } else {
      options.steps.push_back(Make_Step(RunStep::Kind::Command, arg));
    }
  }
  return {std::move(options), {}};
}

}  // namespace vever::cli
