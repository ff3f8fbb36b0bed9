/*
 * Goes through the holes in index order and keeps the first water level, blow count and sample of
 * each kind that it meets. The three scans share ctx.hole_legend_items: a found flag, once set,
 * keeps later holes from replacing that entry. A hole whose file is missing or too short leaves
 * the flags alone, so the next hole gets its chance.
 */
#include "data/legend_items.h"

#include <string>

#include "base/line_file.h"
#include "base/numbers.h"
#include "base/text_codec.h"
#include "data/borehole_set.h"
#include "data/record_readers.h"

namespace vever::data {

namespace {

// The file gives the depth of the water below the hole top, while the legend shows an elevation: a
// top of 12.5 and a depth of 2.3 give "10.20".
void Scan_Water_Level(context::Context& ctx, int hole) {
  auto& items = ctx.hole_legend_items;
  if (items.wl_found) return;
  const auto path = Find_Hole_File(ctx, hole, ".-l");
  if (!path) return;
  const auto lines = Read_Field_Lines(*path);
  if (!lines || lines->empty()) return;
  const auto& first = lines->front();
  const auto& tops = ctx.boreholes.hole_top;
  // The list of tops can be shorter than the hole index asks for; a top that is not there counts
  // as 0.
  const double top = hole < static_cast<int>(tops.size()) ? base::Lenient_Number(tops[hole]) : 0;
  items.wl_elev = base::Format_Pattern(top - base::Lenient_Number(first.field1), "0.00");
  items.wl_note = first.field2;
  items.wl_found = true;
}

// The blow count of the first test; a file without a whole record has no test to show.
void Scan_Penetration(context::Context& ctx, int hole) {
  auto& items = ctx.hole_legend_items;
  if (items.spt_found) return;
  const auto path = Find_Hole_File(ctx, hole, ".-q");
  if (!path) return;
  const auto lines = base::Read_Line_File(*path);
  if (!lines || lines->size() < 3) return;
  items.spt_blows = (*lines)[2];
  items.spt_found = true;
}

// The member pointers let one loop in Note_Sample fill whichever flag and label belong to a kind.
struct SampleKind {
  const char* kind;
  bool context::HoleLegendItems::*found;
  std::string context::HoleLegendItems::*label;
  const char* suffix;
};

constexpr SampleKind kSampleKinds[] = {
    {"1", &context::HoleLegendItems::yzy_found, &context::HoleLegendItems::yzy_label, ",原状样"},
    {"2", &context::HoleLegendItems::rdy_found, &context::HoleLegendItems::rdy_label, ",扰动样"},
    {"A", &context::HoleLegendItems::qya_found, &context::HoleLegendItems::qya_label, ",取样及编号"},
    {"B", &context::HoleLegendItems::qyb_found, &context::HoleLegendItems::qyb_label, ",取样及编号"},
    {"D", &context::HoleLegendItems::qyd_found, &context::HoleLegendItems::qyd_label, ",取水样及编号"},
    {"E", &context::HoleLegendItems::qye_found, &context::HoleLegendItems::qye_label, ",取样及编号"},
};

// The line holds the sample's number, then its kind: "S1,a" matches the row "A" and gives the
// label "S1,取样及编号". A kind outside the table is passed over.
void Note_Sample(context::HoleLegendItems& items, std::string_view third_line) {
  const auto fields = Split_Line(third_line);
  const std::string kind = base::To_Upper_Ascii(fields.field2);
  for (const auto& entry : kSampleKinds) {
    // The first sample of a kind keeps its label; later ones do not overwrite it.
    if (kind != entry.kind || items.*entry.found) continue;
    items.*entry.found = true;
    items.*entry.label = fields.field1 + entry.suffix;
  }
}

// Once both the undisturbed and the disturbed sample are known the remaining holes' sample files
// are not read.
void Scan_Samples(context::Context& ctx, int hole) {
  auto& items = ctx.hole_legend_items;
  if (items.yzy_found && items.rdy_found) return;
  const auto path = Find_Hole_File(ctx, hole, ".-o");
  if (!path) return;
  // The legend needs only the third line, so a sample with an empty depth still counts here.
  const auto file = Read_Three_Line_File(*path, {.skip_empty_depths = false});
  if (!file) return;
  for (const auto& record : file->records) Note_Sample(items, record[2]);
}

}  // namespace

void Scan_Legend_Items(context::Context& ctx) {
  // Cleared first: flags left from an earlier scan would make the scans return at once with the
  // old labels.
  ctx.hole_legend_items = {};
  for (int i = 0; i < ctx.boreholes.Hole_Count(); ++i) {
    Scan_Water_Level(ctx, i);
    Scan_Penetration(ctx, i);
    Scan_Samples(ctx, i);
  }
}

}  // namespace vever::data
