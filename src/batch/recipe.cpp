/*
 * Turns recipe text into a list of run arguments. Parse_Recipe checks the encoding, cuts the text
 * into trimmed lines and passes each to Parse_Line, which appends arguments or returns a reason.
 * The line helpers work on views into the caller's bytes, and the arguments are stored as copies,
 * so the result outlives the input.
 */
#include "batch/recipe.h"

#include "base/atomic_file.h"
#include "base/text_codec.h"

namespace vever::batch {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A line of blanks alone has no first character to cut from and gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The size test keeps a lone quote from being taken as its own partner, and quotes that differ at
// the two ends stay.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Accepts CR, LF and CRLF endings and keeps empty lines, because the caller counts lines for its
// messages. "a\r\n\nb" gives "a", "" and "b"; an ending at the very end adds no further line.
std::vector<std::string_view> Split_Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// One line as run arguments; the reason when it is not a recipe line.
std::string Parse_Line(std::string_view line, std::vector<std::string>& args) {
  if (!line.starts_with("-")) {
    if (line.find_first_of(kBlanks) != std::string_view::npos)
      return "one command per line, got '" + std::string(line) + "'";
    args.emplace_back(line);
    return {};
  }
  // Only the first blank or "=" separates, so "--set Check1(3)=1" keeps "Check1(3)=1" whole as its
  // value.
  const auto end = line.find_first_of(" \t=");
  const std::string option(line.substr(0, end));
  const std::string_view value =
      end == std::string_view::npos ? std::string_view() : Trimmed(line.substr(end + 1));
  if (option == "--yes" || option == "--no") {
    // The line arrives trimmed, so a separator found here means that something was written after
    // the option.
    if (end != std::string_view::npos) return option + " takes no value";
    args.push_back(option);
    return {};
  }
  if (option != "--set" && option != "--pick" && option != "--answer")
    return option + " does not belong in a recipe (commands, --set, --pick, --answer, --yes, --no)";
  // A bare --answer is allowed and passes an empty string as its value.
  if (end == std::string_view::npos && option != "--answer") return option + " needs a value";
  args.push_back(option);
  args.emplace_back(Unquoted(value));
  return {};
}

}  // namespace

Recipe Parse_Recipe(std::string_view bytes, const std::string& file) {
  Recipe recipe;
  // Left in place, the mark would become part of the first line and spoil its command or option.
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  if (!base::Is_Valid_Utf8(bytes)) {
    recipe.error = file + ": not UTF-8 text";
    return recipe;
  }
  int number = 0;
  for (const std::string_view raw : Split_Lines(bytes)) {
    // Counts skipped lines too, so the number in a message is the line's place in the file.
    ++number;
    const std::string_view line = Trimmed(raw);
    if (line.empty() || line.starts_with('#')) continue;
    if (std::string why = Parse_Line(line, recipe.args); !why.empty()) {
      // Arguments of earlier good lines are dropped, so a failed recipe cannot be run in part.
      recipe.args.clear();
      recipe.error = file + ":" + std::to_string(number) + ": " + why;
      return recipe;
    }
  }
  return recipe;
}

Recipe Read_Recipe(const std::string& path) {
  const std::optional<std::string> bytes = base::Read_File_Bytes(path);
  if (!bytes) return {{}, path + ": cannot be read"};
  return Parse_Recipe(*bytes, path);
}

// Both spellings must match exactly, letter case included.
bool Is_Title_Init(std::string_view arg) { return arg == "title-init" || arg == "Command16"; }

}  // namespace vever::batch
