// vever settings get|set SECTION KEY [VALUE]: the settings store from the command line, as other
// programs of the family use it (e.g. to raise PM_Refresh).
#include <cstdio>
#include <optional>
#include <string>

#include "base/settings_store.h"
#include "cli/subcommands.h"

namespace vever::cli {

namespace {

// The stream is a parameter because requested help goes to standard output, while the usage after
// an error goes to standard error.
void Print_Settings_Usage(std::FILE* to) {
  std::fprintf(to,
               "Usage:\n"
               "  vever settings [--settings FILE] get SECTION KEY\n"
               "  vever settings [--settings FILE] set SECTION KEY VALUE\n"
               "The store is $VEVER_SETTINGS when set, else %s.\n",
               "$XDG_CONFIG_HOME/vever/tbrxpath.ini");
}

int Usage_Error(const std::string& why) {
  std::fprintf(stderr, "vever settings: %s\n", why.c_str());
  Print_Settings_Usage(stderr);
  return 2;
}

}  // namespace

// Words are collected first and counted afterwards, so --settings may stand before, between or
// after them. The status is 2 for unusable arguments and 1 when the store reports that the value
// could not be set.
int Run_Settings_Command(const Args& args) {
  std::optional<std::string> file;
  Args words;
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Anything that is not one of the options is a word, a "-5" value among them.
    const bool option = !options_done && (arg == "--" || arg == "--help" || arg == "-h" ||
                                          arg == "--settings" || arg.starts_with("--settings="));
    if (!option) {
      words.push_back(arg);
    } else if (arg == "--") {
      // From here on everything is a word, which lets a value that looks like an option be stored:
      // "set SECTION KEY -- --help".
      options_done = true;
    } else if (arg == "--help" || arg == "-h") {
      Print_Settings_Usage(stdout);
      return 0;
    } else if (arg == "--settings") {
      if (i + 1 >= args.size()) return Usage_Error("--settings needs a file");
      file = args[++i];
    } else {
      // 11 is the length of "--settings=".
      file = arg.substr(11);
    }
  }
  // Catches both "--settings=" and an empty argument after --settings, before either could replace
  // the default path.
  if (file && file->empty()) return Usage_Error("--settings needs a file");
  if (words.empty()) return Usage_Error("get or set is missing");
  const std::string& verb = words[0];
  // The count includes the verb itself, so get wants 3 words and set 4; the message below
  // subtracts 1 and speaks of 2 or 3 arguments. 0 marks an unknown verb.
  const std::size_t wanted = verb == "get" ? 3 : verb == "set" ? 4 : 0;
  if (wanted == 0) return Usage_Error("unknown action '" + verb + "'");
  if (words.size() != wanted)
    return Usage_Error("'" + verb + "' takes " + std::to_string(wanted - 1) + " arguments");

  base::SettingsStore store(file ? *file : base::SettingsStore::Default_Path());
  if (verb == "get") {
    const std::string value = store.Get_Value(words[1], words[2]);
    // Written by length, not as a format, so percent signs or zero bytes in the value come out
    // unchanged.
    std::fwrite(value.data(), 1, value.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
  }
  const base::Status status = store.Set_Value(words[1], words[2], words[3]);
  if (!status) {
    std::fprintf(stderr, "vever settings: %s\n", status.message.c_str());
    return 1;
  }
  return 0;
}

}  // namespace vever::cli
