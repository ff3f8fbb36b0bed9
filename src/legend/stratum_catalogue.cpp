/*
 * Reads a text catalogue of code symbols and their names, and composes the name of a stratum code
 * from it. A section header chooses the table that the entries after it go into, and problems are
 * collected as findings while reading goes on. To be named, a code is split into symbol, subscript
 * and superscript, and each part is looked up in its own table. Keys are put in upper case both
 * when stored and when looked up, and the two sides must stay alike.
 */
#include "legend/stratum_catalogue.h"

#include <optional>

#include "base/atomic_file.h"
#include "base/text_codec.h"
#include "cadhost/support/support_lookup.h"
#include "context/support_paths.h"

namespace vever::legend {

namespace {

constexpr const char* kStep = "stratum names";

// Also strips the carriage return, so files with CR LF and LF line ends read alike. The result is
// a view into the argument.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

class CatalogueParser {
 public:
  explicit CatalogueParser(std::vector<CatalogueFinding>& findings) : findings_(findings) {}

  void Read_Line(int number, std::string_view raw) {
    line_ = number;
    if (!base::Is_Valid_Utf8(raw)) return Report("not UTF-8 text");
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') return;
    if (line.front() == '[') return Read_Section(line);
    Read_Entry(line);
  }

  // Moves the tables away, so it must be the last call on the parser.
  StratumCatalogue Take() { return std::move(catalogue_); }

 private:
  void Report(std::string message) { findings_.push_back({line_, std::move(message)}); }

  // The table a section name stands for; nullptr for an unknown name.
  NameTable* Section_Table(std::string_view name) {
    if (name == "系") return &catalogue_.systems;
    if (name == "统") return &catalogue_.series;
    if (name == "成因") return &catalogue_.genesis;
    if (name == "岩石") return &catalogue_.rocks;
    constexpr std::string_view kSeriesOf = "统";
    // A blank must follow the prefix: 统K is unknown, while 统 k and 统 K share a table. The lookup
    // creates the table even if no entry follows, and Stratum_Name then uses that empty table for
    // the system. Map nodes do not move, so table_ stays valid when more sections are added.
    if (name.starts_with(kSeriesOf) && name.size() > kSeriesOf.size() &&
        (name[kSeriesOf.size()] == ' ' || name[kSeriesOf.size()] == '\t'))
      return &catalogue_.series_of[base::To_Upper_Ascii(Trim(name.substr(kSeriesOf.size())))];
    return nullptr;
  }

  void Read_Section(std::string_view line) {
    // Starts from the unknown state, so that each early return below leaves the entries under a
    // bad header skipped.
    table_ = nullptr;
    in_unknown_section_ = true;
    if (line.back() != ']') return Report("a section header ends with \"]\": " + Quoted(line));
    // A lone [ has already failed the check above, so the line has at least two characters and the
    // length cannot wrap.
    const std::string_view name = Trim(line.substr(1, line.size() - 2));
    if (name.find_first_of("$^") != std::string_view::npos)
      return Report("a section name cannot hold $ or ^: " + Quoted(line));
    table_ = Section_Table(name);
    if (!table_) {
      return Report("unknown section " + Quoted(line) +
                    ", its entries are skipped with it (known: [系], [统], [统 X], [成因], [岩石])");
    }
    in_unknown_section_ = false;
  }

  void Read_Entry(std::string_view line) {
    if (in_unknown_section_) return;  // reported once at its header
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return Report("expected \"code = name\": " + Quoted(line));
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view name = Trim(line.substr(equals + 1));
    if (key.empty() || name.empty()) return Report("both the code and the name are needed: " + Quoted(line));
    if (key.find_first_of("$^") != std::string_view::npos)
      return Report("a code cannot hold $ or ^: " + Quoted(line));
    if (!table_) return Report("an entry before the first section: " + Quoted(line));
    // The existing entry is kept, so the first name stands; q after Q counts as a repeat because
    // keys are put in upper case.
    const auto [at, added] = table_->emplace(base::To_Upper_Ascii(key), std::string(name));
    if (!added)
      Report(Quoted(key) + " is listed twice in its section; the first name, " + Quoted(at->second) +
             ", stands");
  }

  std::vector<CatalogueFinding>& findings_;
  StratumCatalogue catalogue_;
  // Null while in_unknown_section_ is false means no header has been parsed yet; null while it is
  // true means the last header was bad and its entries are passed over silently.
  NameTable* table_ = nullptr;
  bool in_unknown_section_ = false;
  int line_ = 0;
};

// The pointer leads into the table, so it holds only while the catalogue lives. An empty key finds
// nothing, which is how a code without a subscript or superscript adds nothing to its name.
const std::string* Find(const NameTable& table, std::string_view key) {
  if (key.empty()) return nullptr;
  const auto found = table.find(base::To_Upper_Ascii(key));
  return found == table.end() ? nullptr : &found->second;
}

struct StratumCode {
  std::string_view symbol, sub, sup;
};

// "Q$4^al" or "Q^al$4": the symbol ends at the first marker, each part at the other marker.
StratumCode Split_Marked_Code(std::string_view code, std::size_t marker) {
  StratumCode parts{code.substr(0, marker), {}, {}};
  const std::string_view rest = code.substr(marker + 1);
  // For Q^al$4 the rest is al$4 and the other marker is $, so al becomes the superscript and 4 the
  // subscript. Without a second marker the whole rest is the first part.
  const std::size_t other = rest.find(code[marker] == '$' ? '^' : '$');
  const std::string_view first = rest.substr(0, other);
  const std::string_view second =
      other == std::string_view::npos ? std::string_view() : rest.substr(other + 1);
  if (code[marker] == '$') {
    parts.sub = first;
    parts.sup = second;
  } else {
    parts.sup = first;
    parts.sub = second;
  }
  return parts;
}

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// "Q4al", "Q2+3al+pl", "Pt1": the longest known symbol the code starts with, the digits after
// it (joined by + or -) as the subscript, the rest as the superscript.
StratumCode Split_Plain_Code(const StratumCatalogue& catalogue, std::string_view code) {
  const std::string upper = base::To_Upper_Ascii(code);
  std::size_t length = 0;
  // The longest match wins: with both P and PT listed, Pt1 splits after Pt. Rocks take part so
  // that a rock symbol is also cut at its full length.
  for (const NameTable* table : {&catalogue.systems, &catalogue.rocks}) {
    for (const auto& entry : *table) {
      if (entry.first.size() > length && upper.starts_with(entry.first)) length = entry.first.size();
    }
  }
  if (length == 0) return {code, {}, {}};
  std::size_t end = length;
  while (end < code.size()) {
    // A + or - belongs to the subscript only between two digits. In Q2+3al+pl the loop takes 2+3
    // and stops at a, leaving al+pl as the superscript.
    const bool joint = (code[end] == '+' || code[end] == '-') && end > length && Is_Digit(code[end - 1]) &&
                       end + 1 < code.size() && Is_Digit(code[end + 1]);
    if (!Is_Digit(code[end]) && !joint) break;
    ++end;
  }
  return {code.substr(0, length), code.substr(length, end - length), code.substr(end)};
}

}  // namespace

StratumCatalogue Parse_Stratum_Catalogue(std::string_view text, std::vector<CatalogueFinding>& findings) {
  // With the byte order mark left on, a header in the first line would not start with [.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  CatalogueParser parser(findings);
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    parser.Read_Line(++number, text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return parser.Take();
}

StratumCatalogue Load_Stratum_Catalogue(context::Context& ctx) {
  const auto path = cadhost::Find_Support_File(context::Support_Search_Path(ctx, ctx.support_library),
                                               kStratumCatalogueFile);
  const std::string unnamed = std::string("; stratum codes are named ") + kUnnamedStratum;
  if (!path) {
    ctx.Record_Diagnostic(kStep,
                          std::string(kStratumCatalogueFile) + " was found neither in the syspath folder \"" +
                              ctx.Sys_Path() + "\" nor in the support library \"" + ctx.support_library +
                              "\"" + unnamed,
                          kStratumCatalogueFile);
    return {};
  }
  const std::optional<std::string> bytes = base::Read_File_Bytes(*path);
  if (!bytes) {
    ctx.Record_Diagnostic(kStep, "cannot be read" + unnamed, *path);
    return {};
  }
  std::vector<CatalogueFinding> findings;
  StratumCatalogue catalogue = Parse_Stratum_Catalogue(*bytes, findings);
  for (const CatalogueFinding& f : findings)
    ctx.Record_Diagnostic(
        kStep, "line " + std::to_string(f.line) + ": " + f.message + "; the line is skipped", *path);
  return catalogue;
}

std::string Stratum_Name(const StratumCatalogue& catalogue, std::string_view code) {
  const std::size_t marker = code.find_first_of("$^");
  const StratumCode parts =
      marker == std::string_view::npos ? Split_Plain_Code(catalogue, code) : Split_Marked_Code(code, marker);
  // A symbol listed as both is a system; the rock name is used only when no system matches, and
  // then without series or genesis.
  const std::string* system = Find(catalogue.systems, parts.symbol);
  if (!system) {
    if (const std::string* rock = Find(catalogue.rocks, parts.symbol)) return *rock;
  }
  std::string name = system ? *system : kUnnamedStratum;
  // A system's own table replaces the general one altogether: when [统 K] lacks 2, K$2 gets no
  // series even if [统] has it.
  const auto own = catalogue.series_of.find(base::To_Upper_Ascii(parts.symbol));
  const NameTable& series = own == catalogue.series_of.end() ? catalogue.series : own->second;
  if (const std::string* s = Find(series, parts.sub)) name += *s;
  if (const std::string* g = Find(catalogue.genesis, parts.sup)) name += *g;
  return name;
}

}  // namespace vever::legend
