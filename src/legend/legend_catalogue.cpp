#include "legend/legend_catalogue.h"

#include <array>
#include <utility>

#include "base/file_lookup.h"
#include "base/line_file.h"
#include "base/text_codec.h"

namespace vever::legend {

namespace {

using Entry = std::pair<std::string_view, std::string_view>;

template <std::size_t N>
std::string_view Look_Up(const std::array<Entry, N>& table, std::string_view key,
                         std::string_view otherwise = {}) {
  for (const Entry& e : table) {
    if (e.first == key) return e.second;
  }
  return otherwise;
}

// "粉细砂" is known too but has no code of its own, so it is not listed under any code. Soils are
// q… and wa… codes; rocks take the initials of their name and a number, the second rock with the
// same initials 02 (板岩 after 白云岩, 凝灰岩 after 泥灰岩, 石英岩 after 砂岩).
constexpr std::array<Entry, 48> kLithologies{{
    {"qb01", "粘土"},
    {"qg02", "素填土"},
    {"qb05", "粉质粘土"},
    {"qd01", "粉质壤土"},
    {"q113", "壤土"},
    {"q112", "砂壤土"},
    {"qg01", "杂填土"},
    {"qf01", "粉砂"},
    {"qf04", "中砂"},
    {"qf05", "中粗砂"},
    {"qa04", "淤泥质壤土"},
    {"wa20", "粉质壤土与粉砂互层"},
    {"wa21", "粉土与粉砂互层"},
    {"wa18", "砂壤土与粉砂互层"},
    {"qd04", "壤土与粉砂互层"},
    {"qf09", "砂砾石"},
    {"qf11", "砂卵石"},
    {"qb03", "粘土夹碎石"},
    {"qb02", "粘土夹砂"},
    {"q105", "淤泥质粉土"},
    {"qa14", "淤泥质砂壤土"},
    {"qb09", "淤泥质粉质粘土"},
    {"qb06", "淤泥质粘土"},
    // sedimentary rocks
    {"hy01", "灰岩"},
    {"by01", "白云岩"},
    {"nh01", "泥灰岩"},
    {"yy01", "页岩"},
    {"ny01", "泥岩"},
    {"fs01", "粉砂岩"},
    {"sy01", "砂岩"},
    {"ly01", "砾岩"},
    {"jl01", "角砾岩"},
    {"mt01", "煤"},
    {"sg01", "石膏"},
    // fault rocks
    {"dc01", "断层角砾岩"},
    {"sl01", "碎裂岩"},
    // igneous rocks
    {"hg01", "花岗岩"},
    {"sc01", "闪长岩"},
    {"hc01", "辉长岩"},
    {"xw01", "玄武岩"},
    {"as01", "安山岩"},
    {"nh02", "凝灰岩"},
    // metamorphic rocks
    {"by02", "板岩"},
    {"qm01", "千枚岩"},
    {"py01", "片岩"},
    {"pm01", "片麻岩"},
    {"dl01", "大理岩"},
    {"sy02", "石英岩"},
}};

constexpr std::array<Entry, 7> kWeatheringLimits{{
    {"f", "覆盖层"},
    {"5", "中风化下限"},
    {"4", "全风化下限"},
    {"3", "强风化下限"},
    {"2", "弱风化下限"},
    {"1", "微风化下限"},
    {"0", "新鲜岩石"},
}};

constexpr std::array<Entry, 4> kPermeabilityLimits{{
    {"5", "强透水下限"},
    {"4", "中等透水下限"},
    {"3", "弱透水下限"},
    {"2", "微透水下限"},
}};

constexpr std::array<Entry, 5> kPermeabilityZones{{
    {"5", "强透水层"},
    {"4", "中等透水层"},
    {"3", "弱透水层"},
    {"2", "微透水层"},
    {"1", "极微透水层"},
}};

// The description of the pattern header "*code,description": the first line longer than four
// characters whose characters 2 to 5 are the code, without its first six characters.
std::string Pattern_Description(const std::string& path, const std::u32string& code) {
  const auto lines = base::Read_Line_File(path);
  if (!lines) return {};
  for (const std::string& line : *lines) {
    const std::u32string points = base::To_Code_Points(line);
    if (points.size() <= 4) continue;
    if (points.substr(1, 4) == code) return points.size() > 6 ? base::From_Code_Points(points.substr(6)) : "";
  }
  return {};
}

}  // namespace

std::vector<std::string_view> Catalogued_Litho_Codes() {
  std::vector<std::string_view> codes;
  codes.reserve(kLithologies.size());
  for (const Entry& e : kLithologies) codes.push_back(e.first);
  return codes;
}

std::string Litho_Name(const context::Context& ctx, std::string_view code) {
  const std::string c = base::To_Lower_Ascii(code);
  if (std::string_view name = Look_Up(kLithologies, c); !name.empty()) return std::string(name);
  const auto path = base::Find_File(ctx.Sys_Path() + "/pat/" + c + ".pat");
  if (!path) return {};
  return Pattern_Description(*path, base::To_Code_Points(c));
}

std::string Weathering_Limit_Name(std::string_view code) {
  const std::string c = base::To_Lower_Ascii(code);
  return std::string(Look_Up(kWeatheringLimits, c, c));
}

std::string Permeability_Limit_Name(std::string_view lugeon_class) {
  return std::string(Look_Up(kPermeabilityLimits, lugeon_class));
}

std::string Permeability_Zone_Name(std::string_view lugeon_class) {
  return std::string(Look_Up(kPermeabilityZones, lugeon_class));
}

}  // namespace vever::legend
