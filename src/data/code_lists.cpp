#include "data/code_lists.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "base/numbers.h"
#include "base/text_codec.h"
#include "data/borehole_set.h"
#include "data/file_messages.h"
#include "data/findings.h"
#include "data/record_readers.h"

namespace vever::data {

namespace {

// A code list in order of first appearance that always ends with one empty entry; the set keeps
// the distinctness test cheap for large data sets.
class Code_List {
 public:
  explicit Code_List(std::vector<std::string>& entries) : entries_(entries) { entries_.assign(1, {}); }

  // Stores the code at the empty last entry when it is new; true when it was stored.
  bool Add(const std::string& code) {
    if (code.empty() || !seen_.insert(code).second) return false;
    entries_.back() = code;
    entries_.emplace_back();
    return true;
  }

 private:
  std::vector<std::string>& entries_;
  std::unordered_set<std::string> seen_;
};

// Lithology lines follow the layer rule of every ".-c" reader (field 1 and field 2 both needed);
// stratum and weathering lines need only their code.
// Codes name pattern and symbol files: one that cannot is left out of the list.
bool Collect_Line_Codes(context::Context& ctx, std::string_view extension, std::vector<std::string>& target,
                        base::Findings& found) {
  const bool need_depth = extension == ".-c";
  Code_List list(target);
  bool ok = true;
  for (int i = 0; i < ctx.boreholes.Hole_Count(); ++i) {
    const auto path = Find_Hole_File(ctx, i, extension);
    if (!path) continue;
    std::optional<FieldLineFile> scratch;
    const auto& file = Read_Kept_Into(found, scratch, *path, Parse_Field_Line_File);
    if (!file) {
      ctx.Record_Diagnostic("Collect_Codes", "cannot be read", *path);
      ok = false;
      continue;
    }
    FindingLog log(found, *path);
    for (std::size_t n = 0; n < file->lines.size(); ++n) {
      const auto& line = file->lines[n];
      if (need_depth && line.field1.empty()) continue;
      if (line.field2.empty() ||
          !log.Name_Taken(static_cast<int>(n) + 1, "代号", line.field2, "，不列入代号表"))
        continue;
      list.Add(line.field2);
    }
  }
  return ok;
}

bool Collect_Lugeon_Classes(context::Context& ctx, base::Findings& found) {
  auto& set = ctx.boreholes;
  Code_List classes(set.lugeon_classes);
  set.lugeon_labels.assign(1, {});
  bool ok = true;
  for (int i = 0; i < set.Hole_Count(); ++i) {
    const auto path = Find_Hole_File(ctx, i, ".-m");
    if (!path) continue;
    const auto file = Note_Read(found, *path, Read_Three_Line_File(*path, {.skip_empty_depths = false}));
    if (!file || file->partial_record) {
      ctx.Record_Diagnostic("Collect_Codes", file ? "ends in a partial record" : "cannot be read", *path);
      ok = false;
    }
    if (!file) continue;
    for (const auto& record : file->records) {
      if (!classes.Add(std::to_string(Lugeon_Class(record[2])))) continue;
      set.lugeon_labels.back() = Lugeon_Label(record[2]);
      set.lugeon_labels.emplace_back();
    }
  }
  return ok;
}

std::vector<std::string>* Line_Code_Target(context::BoreholeSet& set, std::string_view extension) {
  if (extension == ".-c") return &set.litho_codes;
  if (extension == ".-b") return &set.b_codes;
  if (extension == ".-g") return &set.weather_codes;
  return nullptr;
}

}  // namespace

void Collect_Codes(context::Context& ctx, std::string_view extension) {
  const std::string ext = base::To_Lower_Ascii(extension);
  bool ok = true;
  base::Findings found;
  if (ext == ".-m") {
    ok = Collect_Lugeon_Classes(ctx, found);
  } else if (auto* target = Line_Code_Target(ctx.boreholes, ext)) {
    ok = Collect_Line_Codes(ctx, ext, *target, found);
  } else {
    return;
  }
  Show_Refusals(ctx, "Collect_Codes", found);
  if (!ok) ctx.ui.Show_Message(kHoleDataError);
}

int Lugeon_Class(std::string_view text) {
  const double v = base::Lenient_Number(text);
  if (v <= 0.1) return 1;
  if (v <= 1) return 2;
  if (v <= 10) return 3;
  if (v <= 100) return 4;
  return 5;
}

std::string Lugeon_Label(std::string_view text) {
  static const char* const kLabels[] = {"q≤0.1Lu", "0.1Lu＜q≤1Lu", "1Lu＜q≤10Lu", "10Lu＜q≤100Lu", "q>100Lu"};
  return kLabels[Lugeon_Class(text) - 1];
}

int Hole_Color(const context::Context& ctx, std::string_view code) {
  const auto& codes = ctx.boreholes.litho_codes;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (base::Equal_Ignoring_Case(codes[i], code)) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace vever::data
