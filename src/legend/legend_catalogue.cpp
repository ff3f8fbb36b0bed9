#include "legend/legend_catalogue.h"

#include <array>
#include <utility>

#include "base/file_lookup.h"
#include "base/line_file.h"
#include "base/text_codec.h"
#include "draw/code_markup.h"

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

constexpr std::array<Entry, 12> kSystems{{
    {"Q", "第四系"}, {"R", "第三系"}, {"K", "白垩系"}, {"J", "侏罗系"}, {"T", "三叠系"}, {"P", "二叠系"},
    {"C", "石炭系"}, {"D", "泥盆系"}, {"S", "志留系"}, {"O", "奥陶系"}, {"E", "寒武系"}, {"Z", "震旦系"},
}};

constexpr std::array<Entry, 6> kQuaternarySeries{{
    {"1", "下更新统"}, {"2", "中更新统"}, {"3", "上更新统"}, {"4", "全新统"},
    {"2+3", "中上更新统"}, {"1+2", "中下更新统"},
}};

// The Permian has only a lower and an upper series, so its "2" is the upper one.
std::string_view Older_Series(std::string_view main, std::string_view sub) {
  if (sub == "1") return "下统";
  if (sub == "2") return main == "P" ? "上统" : "中统";
  if (sub == "3") return "上统";
  return {};
}

// "粉细砂" is known too but has no code of its own, so it is not listed under any code.
constexpr std::array<Entry, 23> kLithologies{{
    {"qb01", "粘土"}, {"qg02", "素填土"}, {"qb05", "粉质粘土"}, {"qd01", "粉质壤土"},
    {"q113", "壤土"}, {"q112", "砂壤土"}, {"qg01", "杂填土"}, {"qf01", "粉砂"},
    {"qf04", "中砂"}, {"qf05", "中粗砂"}, {"qa04", "淤泥质壤土"}, {"wa20", "粉质壤土与粉砂互层"},
    {"wa21", "粉土与粉砂互层"}, {"wa18", "砂壤土与粉砂互层"}, {"qd04", "壤土与粉砂互层"},
    {"qf09", "砂砾石"}, {"qf11", "砂卵石"}, {"qb03", "粘土夹碎石"}, {"qb02", "粘土夹砂"},
    {"q105", "淤泥质粉土"}, {"qa14", "淤泥质砂壤土"}, {"qb09", "淤泥质粉质粘土"}, {"qb06", "淤泥质粘土"},
}};

constexpr std::array<Entry, 7> kWeatheringLimits{{
    {"f", "覆盖层"}, {"5", "中风化下限"}, {"4", "全风化下限"}, {"3", "强风化下限"},
    {"2", "弱风化下限"}, {"1", "微风化下限"}, {"0", "新鲜岩石"},
}};

constexpr std::array<Entry, 4> kPermeabilityLimits{{
    {"5", "强透水下限"}, {"4", "中等透水下限"}, {"3", "弱透水下限"}, {"2", "微透水下限"},
}};

constexpr std::array<Entry, 5> kPermeabilityZones{{
    {"5", "强透水层"}, {"4", "中等透水层"}, {"3", "弱透水层"}, {"2", "微透水层"}, {"1", "极微透水层"},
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

std::string Stratum_Name(std::string_view code) {
  const draw::CodeParts parts = draw::Parse_Code_Markup(code);
  const std::string& main = parts.code_main;
  const std::string& sub = parts.code_sub;
  std::string name(Look_Up(kSystems, main, "请输入文字"));
  name += main == "Q" ? Look_Up(kQuaternarySeries, sub) : Older_Series(main, sub);
  return name;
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
