/*
 * Builds the legend entries as text in the Text1 box and moves that text to and from the legend
 * file beside the profile. Building empties the box, loads the borehole set into the context and
 * lets the helpers append their lines, so the order of the calls is the order of the entries. The
 * helpers read the borehole data from the context, so loading must come first. Saving reads the
 * box, not the data, so changes made to the text there reach the file.
 */
#include "legend/legend_list.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "base/file_lookup.h"
#include "base/line_file.h"
#include "base/numbers.h"
#include "base/text_codec.h"
#include "context/guarded_step.h"
#include "data/borehole_set.h"
#include "data/profile_file.h"
#include "draw/code_markup.h"
#include "legend/legend_catalogue.h"
#include "legend/stratum_catalogue.h"
#include "profile/interpretation_lines.h"
#include "profile/profile_marks.h"

namespace vever::legend {

namespace {

constexpr const char* kCrLf = "\r\n";

// The entries of a code list without the empty entry that ends it.
std::vector<std::string> Entries(const std::vector<std::string>& list) {
  std::vector<std::string> entries;
  for (const std::string& entry : list) {
    if (!entry.empty()) entries.push_back(entry);
  }
  return entries;
}

// Throws instead of returning a default, so a call inside a make_line function drops that one line
// and no made-up number enters the list.
double Number_Of(const std::string& text) {
  const std::optional<double> value = base::Strict_Number(text);
  if (!value) throw std::runtime_error("not a number: \"" + text + "\"");
  return *value;
}

// Appends each line to Text1 as it is made; a line whose making fails is left out.
class ListWriter {
 public:
  explicit ListWriter(context::Context& ctx) : ctx_(ctx) { ctx_.controls.Set_Text("Text1", ""); }
  void Add(const std::function<std::string()>& make_line) {
    context::Run_Step(ctx_, "legend list line", [&] {
      // The line is complete before the box is touched, so a failure while making it leaves no
      // partial line.
      const std::string line = make_line();
      ctx_.controls.At("Text1").text += line + kCrLf;
    });
  }
  // For text already composed: the caller builds it outside the guarded step, so work whose
  // failure should cost one line belongs in a function passed to the other overload.
  void Add(const std::string& line) {
    Add([&] { return line; });
  }

 private:
  context::Context& ctx_;
};

void Add_Code_Lines(context::Context& ctx, ListWriter& out) {
  const context::BoreholeSet& set = ctx.boreholes;
  // The catalogue is loaded only when there is a stratum code to name, so data without one cause
  // no diagnostic about a missing catalogue file.
  if (const std::vector<std::string> strata = Entries(set.b_codes); !strata.empty()) {
    const StratumCatalogue catalogue = Load_Stratum_Catalogue(ctx);
    for (const std::string& code : strata) out.Add("DC," + code + "," + Stratum_Name(catalogue, code));
  }
  for (const std::string& code : Entries(set.litho_codes))
    out.Add("TC," + code + "," + Litho_Name(ctx, code));
  for (const std::string& code : Entries(set.weather_codes)) {
    // Code 0 gets no entry, and F in either letter case becomes a QF entry instead of an FH one.
    if (code == "0") continue;
    if (base::To_Upper_Ascii(code) == "F")
      out.Add("QF," + code + ",第四系与基岩分界线");
    else
      out.Add("FH," + code + "," + Weathering_Limit_Name(code));
  }
  for (const std::string& c : Entries(set.lugeon_classes))
    out.Add("TSL," + c + "," + Permeability_Limit_Name(c));
  // The label stands at the index of its class in the list as loaded.
  for (std::size_t i = 0; i < set.lugeon_classes.size(); ++i) {
    const std::string& c = set.lugeon_classes[i];
    if (c.empty()) continue;
    out.Add(
        [&] { return "TSL1," + c + "," + set.lugeon_labels.at(i) + "(" + Permeability_Zone_Name(c) + ")"; });
  }
}

void Add_Point_Symbol_Lines(const context::HoleLegendItems& items, ListWriter& out) {
  if (items.wl_found) out.Add("SW," + items.wl_elev + "," + items.wl_note);
  if (items.spt_found) out.Add("BG," + items.spt_blows + ",标贯击数");
  struct Sample {
    bool found;
    const char* code;
    const std::string& label;
  };
  const Sample samples[] = {
      {items.yzy_found, "YZY", items.yzy_label}, {items.rdy_found, "RDY", items.rdy_label},
      {items.qya_found, "A1", items.qya_label},  {items.qyb_found, "B1", items.qyb_label},
      {items.qyd_found, "D1", items.qyd_label},  {items.qye_found, "E1", items.qye_label}};
  for (const Sample& sample : samples) {
    if (sample.found) out.Add("QY," + std::string(sample.code) + "," + sample.label);
  }
}

// An empty list reads like an empty entry, so the hole lines need no separate check for missing
// data.
std::string First(const std::vector<std::string>& list) { return list.empty() ? std::string() : list[0]; }

// Describes the hole at index 0, taking its name, top and depth from parallel lists. It also runs
// after a failed load; if the lists are empty, only the ZK,1 line results.
void Add_Hole_Lines(context::Context& ctx, ListWriter& out) {
  const context::BoreholeSet& set = ctx.boreholes;
  const std::string name = First(set.hole_names);
  const std::string top = First(set.hole_top), depth = First(set.hole_depth);
  if (!name.empty()) out.Add("ZKBH," + base::To_Upper_Ascii(name) + "," + top + "," + depth);
  if (!First(set.weather_codes).empty())
    out.Add("ZK,2,钻孔（机钻钻孔类型）");
  else
    out.Add("ZK,1,钻孔（土钻钻孔类型）");
  for (const std::string& type : set.hole_type) {
    if (type != "6") continue;
    out.Add("ZK,6,静力触探钻孔");
    break;
  }
  if (!name.empty()) {
    // Made in a function because Number_Of may throw. A depth of 20 and a top of 105.5 give
    // KSGC,20.00-85.50: the depth, then the top less the depth.
    out.Add([&] {
      const double d = Number_Of(depth), t = Number_Of(top);
      return "KSGC," + base::Format_Pattern(d, "0.00") + "-" + base::Format_Pattern(t - d, "0.00");
    });
  }
}

// The second field of the first line of a sibling file; nullopt when either field is empty.
std::optional<std::string> First_Line_Field(context::Context& ctx, const char* extension) {
  const auto lines = base::Read_Line_File(data::Sibling_File(ctx, extension));
  if (!lines || lines->empty()) return std::nullopt;
  const draw::SplitFields fields = draw::Split_Field((*lines)[0], ",");
  if (fields[0].empty() || fields[1].empty()) return std::nullopt;
  return fields[1];
}

// The lines drawn between the holes, as far as the boxes draw them from existing files.
void Add_Interpretation_Lines(context::Context& ctx, ListWriter& out) {
  const profile::InterpretationUse use = profile::Interpretation_In_Use(ctx);
  if (use.lithology_boundaries) out.Add("YXFJX,岩性分界线");
  if (use.inferred_boundaries) out.Add("TCJX,推测界线");
  const std::vector<std::string>& classes = ctx.boreholes.lugeon_classes;
  for (int k : use.permeability_classes) {
    const std::string c = std::to_string(k);
    // Add_Code_Lines writes the TSL entry of a class found in the data, so only the other classes
    // are added here. The comparison is on text, hence the conversion of k.
    if (std::find(classes.begin(), classes.end(), c) == classes.end())
      out.Add("TSL," + c + "," + Permeability_Limit_Name(c));
  }
  if (use.water_table) out.Add("DXSWX,地下水位线");
}

}  // namespace

std::string Legend_File_Path(const context::Context& ctx) { return data::Sibling_File(ctx, ".-TL"); }

bool Legend_File_Exists(const context::Context& ctx) {
  return !ctx.pm_base.empty() && base::Find_File(Legend_File_Path(ctx)).has_value();
}

MarkLabel Read_Crossing_Label(context::Context& ctx) {
  const auto name = First_Line_Field(ctx, ".-j");
  if (!name) return {};
  return {true, "交" + *name + "-" + *name + "′"};
}

MarkLabel Read_Direction_Label(context::Context& ctx) {
  const auto azimuth = First_Line_Field(ctx, ".-G");
  if (!azimuth) return {};
  return {true, profile::Format_Bearing(*azimuth)};
}

void Build_Legend_List(context::Context& ctx) {
  ListWriter out(ctx);
  // A failed load leaves out only the entries for codes and point symbols; the ones below are
  // tried either way.
  if (data::Load_Borehole_Set(ctx)) {
    Add_Code_Lines(ctx, out);
    Add_Point_Symbol_Lines(ctx.hole_legend_items, out);
  }
  Add_Hole_Lines(ctx, out);
  if (const MarkLabel crossing = Read_Crossing_Label(ctx); crossing.found) out.Add("XJPM," + crossing.label);
  if (const MarkLabel direction = Read_Direction_Label(ctx); direction.found)
    out.Add("PMFX," + direction.label);
  out.Add("DCFJX,地层分界线");
  Add_Interpretation_Lines(ctx, out);
}

void Load_Legend_File(context::Context& ctx) {
  if (!Legend_File_Exists(ctx)) return;
  const auto lines = base::Read_Line_File(Legend_File_Path(ctx));
  std::string text;
  if (lines) {
    // Gives each line the ending the writer uses, so a loaded list has the same form as a built
    // one. A file that yields no lines leaves the box empty.
    for (const std::string& line : *lines) text += line + kCrLf;
  }
  ctx.controls.Set_Text("Text1", text);
}

base::Status Write_Legend_File(context::Context& ctx) {
  // Without a checked profile path there is no folder to write into.
  if (ctx.pm_base.empty()) return base::Status::Failure("no profile path has been checked");
  return base::Write_Line_File(Legend_File_Path(ctx), Legend_Lines(ctx));
}

std::vector<std::string> Legend_Lines(const context::Context& ctx) {
  // Every line of the box already ends the list with its own line end; adding one more would
  // add an empty line at each save and open. The box may hold LF line ends; the file has CR LF.
  return base::Split_Lines(ctx.controls.Text("Text1"));
}

}  // namespace vever::legend
