#pragma once
// The shared readers of the per-hole and sibling files, so the record rules live in one place.
// Each rule is a parser of a file's bytes that returns the values and the findings (file named as
// the caller gives it); the Read_ forms find the file ignoring letter case and read it first.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/finding.h"
#include "base/read_cache.h"
#include "data/findings.h"

namespace vever::data {

// A line cut at its first comma (field 2 may hold further commas).
struct FieldLine {
  std::string field1;
  std::string field2;
};
FieldLine Split_Line(std::string_view line);

// The bytes of the file the path names, matched ignoring letter case, read as base::Read_Data_File
// reads (regular files of sane size only); nullopt with the reason in why when it does not exist or
// cannot be read.
std::optional<std::string> Read_Data_Bytes(const std::string& path, std::string* why = nullptr);
// The same without a copy (base::View_Data_File).
std::optional<std::string_view> View_Data_Bytes(const std::string& path, std::string& scratch,
                                                std::string* why = nullptr);
// The kUnreadable finding of a file that Read_Data_Bytes refused, for the reason it gave.
base::Finding Unreadable_Finding(const std::string& file, const std::string& why);

// How a parse was made, for its key in the read cache: the parser and its options (plain structs
// of flags, compared by their bytes).
template <class Parse, class... Options>
auto Parse_How(Parse parse, const Options&... options) {
  static_assert((std::is_trivially_copyable_v<Options> && ...));
  const auto type = reinterpret_cast<std::uintptr_t>(&typeid(Parse));
  std::array<char, sizeof type + sizeof parse + (sizeof(Options) + ... + 0)> how{};
  char* at = std::copy_n(reinterpret_cast<const char*>(&type), sizeof type, how.data());
  at = std::copy_n(reinterpret_cast<const char*>(&parse), sizeof parse, at);
  ((at = std::copy_n(reinterpret_cast<const char*>(&options), sizeof options, at)), ...);
  return how;
}

// The value kept for the file (as named) and how it was made in the command's read cache, made
// and kept on the first call; made into scratch when no cache is in force. The reference is valid
// until the cache is cleared.
template <class Result, class How, class Make>
const std::optional<Result>& Kept_Or_Made(std::optional<Result>& scratch, const std::string& path, How how,
                                          Make make) {
  base::ReadCache* cache = base::Current_Read_Cache();
  if (!cache) return scratch = make();
  const auto how_bytes = how();
  const base::ParseKey key{path, std::string_view(how_bytes.data(), how_bytes.size())};
  if (const auto* kept = cache->Find_Parsed<std::optional<Result>>(key)) return *kept;
  return cache->Keep_Parsed<std::optional<Result>>(key, make());
}

template <class Parse, class... Options>
using ParseResult = decltype(std::declval<Parse>()(std::string_view(), std::declval<const std::string&>(),
                                                   std::declval<const Options&>()...));

// Kept_Or_Made for the parse of the file's bytes (nullopt when the file does not exist or cannot
// be read).
template <class Parse, class... Options>
const std::optional<ParseResult<Parse, Options...>>& Parsed_Once(
    std::optional<ParseResult<Parse, Options...>>& scratch, const std::string& path, Parse parse,
    const Options&... options) {
  return Kept_Or_Made(
      scratch, path, [&] { return Parse_How(parse, options...); },
      [&]() -> std::optional<ParseResult<Parse, Options...>> {
        std::string scratch_bytes;
        if (const auto bytes = View_Data_Bytes(path, scratch_bytes)) return parse(*bytes, path, options...);
        return std::nullopt;
      });
}

// The parse of the file's bytes, the findings naming the path as given; nullopt when the file
// does not exist or cannot be read. Within a command the parse is made once (base::ReadCache).
template <class Parse, class... Options>
std::optional<ParseResult<Parse, Options...>> Read_Parsed(const std::string& path, Parse parse,
                                                          Options... options) {
  std::optional<ParseResult<Parse, Options...>> scratch;
  const auto& parsed = Parsed_Once(scratch, path, parse, options...);
  if (&parsed == &scratch) return scratch;
  return parsed;
}

// What a command step reports of a file it read: the findings of the parse, or the kUnreadable
// finding of a file that exists but cannot be read, are added to found.
template <class Result>
void Note_Findings(base::Findings& found, const std::string& path, const std::optional<Result>& result) {
  if (!result) {
    std::string why;
    Read_Data_Bytes(path, &why);  // the reason, from what was read
    found.push_back(Unreadable_Finding(path, why));
    return;
  }
  found.insert(found.end(), result->findings.begin(), result->findings.end());
}
template <class Result>
std::optional<Result> Note_Read(base::Findings& found, const std::string& path,
                                std::optional<Result> result) {
  Note_Findings(found, path, result);
  return result;
}

// The same parse for a command step that reports what it could not take (Note_Read).
template <class Parse, class... Options>
std::optional<ParseResult<Parse, Options...>> Read_Parsed_Into(base::Findings& found, const std::string& path,
                                                               Parse parse, Options... options) {
  return Note_Read(found, path, Read_Parsed(path, parse, options...));
}

// The same for a step that only looks at the parse: the kept one itself, no copy (made into scratch
// when no cache is in force), valid until the cache is cleared.
template <class Parse, class... Options>
const std::optional<ParseResult<Parse, Options...>>& Read_Kept_Into(
    base::Findings& found, std::optional<ParseResult<Parse, Options...>>& scratch, const std::string& path,
    Parse parse, const Options&... options) {
  const auto& parsed = Parsed_Once(scratch, path, parse, options...);
  Note_Findings(found, path, parsed);
  return parsed;
}

// Every line of the file, split, up to kMaxRecords lines.
struct FieldLineFile {
  std::vector<FieldLine> lines;
  base::Findings findings;
};
FieldLineFile Parse_Field_Line_File(std::string_view bytes, const std::string& file);
// The lines only; nullopt when the file does not exist or cannot be read.
std::optional<std::vector<FieldLine>> Read_Field_Lines(const std::string& path);

// A line of a kept parse, as a view of its text; taken as a std::string where a caller needs one.
struct LineText : std::string_view {
  using std::string_view::string_view;
  LineText(std::string_view text) : std::string_view(text) {}
  operator std::string() const { return std::string(data(), size()); }
  bool operator==(const LineText&) const = default;
};

// Items of a parse kept for the command, handed out without a copy: the list keeps what it views
// alive, so it stays valid after the command's cache is cleared.
template <class T>
class KeptList {
 public:
  using value_type = T;
  using const_iterator = const T*;
  using iterator = const T*;
  using const_reference = const T&;
  using reference = const T&;
  using size_type = std::size_t;

  KeptList() = default;
  // A view of items that owner holds.
  static KeptList Viewed(const std::shared_ptr<const void>& owner, std::span<const T> items) {
    KeptList list;
    list.owner_ = owner;
    list.items_ = items;
    return list;
  }
  // Items of its own, which may view what keep holds.
  static KeptList Owned(std::vector<T> items, std::shared_ptr<const void> keep = {}) {
    struct Own {
      std::shared_ptr<const void> keep;
      std::vector<T> items;
    };
    auto own = std::make_shared<const Own>(Own{std::move(keep), std::move(items)});
    KeptList list;
    list.items_ = own->items;
    list.owner_ = std::move(own);
    return list;
  }

  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + items_.size(); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& operator[](std::size_t i) const { return items_[i]; }
  const T& front() const { return items_.front(); }
  const T& back() const { return items_.back(); }

 private:
  std::shared_ptr<const void> owner_;
  std::span<const T> items_;
};

// Records of three lines; the first two lines are depths. A trailing partial record is dropped;
// with skip_empty_depths a record whose first or second line is empty is skipped; so is one whose
// depth is past the extent limit. At most kMaxRecords records are read.
using ThreeLineRecord = std::array<LineText, 3>;
struct ThreeLineFile {
  KeptList<ThreeLineRecord> records;
  KeptList<int> record_lines;  // the 1-based line of each record's first line
  int line_count = 0;
  bool partial_record = false;  // the line count is not a multiple of three
  base::Findings findings;
};
struct ThreeLineOptions {
  bool skip_empty_depths = true;  // skip a record whose first or second line is empty
};
ThreeLineFile Parse_Three_Line_File(std::string_view bytes, const std::string& file,
                                    ThreeLineOptions options = {});
// nullopt when the file does not exist or cannot be read. Within a command the file is parsed
// once for both option sets and the records handed out as views of that parse.
std::optional<ThreeLineFile> Read_Three_Line_File(const std::string& path, ThreeLineOptions options = {});
// Only the records; empty when the file does not exist.
KeptList<ThreeLineRecord> Read_Three_Line_Records(const std::string& path);

// Consecutive intervals (".-c", ".-g", ...): the first begins at depth 0, each line gives the
// bottom of its interval and the bottom of one is the top of the next. The bottom is field 1 taken
// leniently; the next top is field 1 taken strictly, unchanged when field 1 is not a number as a
// whole. With skip_incomplete (".-c") a line whose field 1 or field 2 is empty is skipped and does
// not move the running top; without it (".-g", core runs) every line is an interval. A line whose
// bottom is past the extent limit, or (with code_is_name) whose code cannot name a file, is left
// out; at most kMaxRecords lines are read.
struct Interval {
  double top = 0;
  double bottom = 0;
  std::string code;        // field 2
  std::string depth_text;  // field 1 as written
  int line = 0;            // 1-based line in the file
};
struct IntervalOptions {
  bool skip_incomplete = true;
  bool code_is_name = true;  // the code names a pattern or symbol file (not so a core run's value)
};
struct IntervalFile {
  std::vector<Interval> intervals;
  base::Findings findings;
};
IntervalFile Parse_Interval_File(std::string_view bytes, const std::string& file,
                                 IntervalOptions options = {});
// nullopt when the file does not exist or cannot be read.
std::optional<IntervalFile> Read_Interval_File(const std::string& path, IntervalOptions options = {});
// Only the intervals; empty when the file does not exist.
std::vector<Interval> Read_Intervals(const std::string& path, IntervalOptions options = {});
// The intervals of lines already split (first_line: the 1-based file line of lines[0]); the
// findings go to log.
std::vector<Interval> Take_Intervals(const std::vector<FieldLine>& lines, IntervalOptions options,
                                     FindingLog& log, int first_line = 1);

// Core-run files (".-e", ".-f"): a header line, then one interval per run, none skipped.
struct RunFile {
  std::optional<FieldLine> header;  // nullopt for an empty file
  std::vector<Interval> runs;       // code = the run's value (field 2)
  base::Findings findings;
};
RunFile Parse_Run_File(std::string_view bytes, const std::string& file);
// nullopt when the file does not exist or cannot be read.
std::optional<RunFile> Read_Run_File(const std::string& path);

}  // namespace vever::data
