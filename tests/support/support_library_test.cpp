// The built support library: every file reads, every name the commands build is there, and the
// blocks sit where the commands insert them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/text_codec.h"
#include "cadhost/dxf/dxf_reader.h"
#include "cadhost/support/support_files.h"
#include "cadhost/support/support_lookup.h"
#include "common/dxf_checkers.h"
#include "legend/stratum_catalogue.h"

namespace vever::support {
namespace {

namespace fs = std::filesystem;
using cadhost::Point;

const std::string kLibrary = VEVER_SUPPORT_BUILD_DIR;

std::string Read_Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

cadhost::Drawing Read_Block(const std::string& path_as_built) {
  const auto file = cadhost::Resolve_Block_File(path_as_built);
  if (!file) {
    ADD_FAILURE() << "no block drawing for " << path_as_built;
    return {};
  }
  auto read = cadhost::Read_Dxf_File(*file);
  EXPECT_TRUE(read.drawing) << *file << ": " << read.error;
  EXPECT_TRUE(read.issues.empty()) << *file;
  if (!read.drawing) return {};
  return std::move(*read.drawing);
}

struct Box {
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
  double x1 = -x0, y1 = -x0;
  void Add(Point p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
};

// Extents of the linework and of the text anchors.
Box Extents_Of(const cadhost::Drawing& drawing) {
  Box box;
  for (const auto& entity : drawing.model_space) {
    if (const auto* line = std::get_if<cadhost::LwPolyline>(&entity)) {
      // Our round shapes are quarter arcs between points on the circle's axes, so the
      // vertices already span them.
      for (const auto& v : line->vertices) box.Add(v.p);
    } else if (const auto* text = std::get_if<cadhost::Text>(&entity)) {
      box.Add(text->halign == cadhost::HAlign::Left ? text->insertion : text->alignment_point);
    }
  }
  return box;
}

// Every block file name that a command builds: "tqpath" + name + ".dwg" ("syspath" +
// "/block/sw.dwg" for the water level), found through its .dxf.
std::vector<std::string> Block_Names_Used() {
  std::vector<std::string> names = {"KR_GC_G", "KR_GC_W", "KR_GC_Z", "KR_GC_H", "QYA2", "QYB2", "QYD2",
                                    "QYE2",    "QYa2",    "QYd2",    "KR_BG_1", "tlk",  "QF",   "QYYZY",
                                    "QYRDY",   "QYA1",    "QYB1",    "QYD1",    "QYE1", "DXSW", "ZK1",
                                    "ZK2",     "ZK6",     "ZK",      "BG",      "PMFX", "XJPM", "DCFJX",
                                    "ZK_KSGC", "tuqi0-1", "tuqi2-4", "YXFJX",   "TCJX", "DXSWX"};
  for (const char* code : {"1", "2", "3", "4", "5"}) {
    names.push_back(std::string("FH") + code);
    names.push_back(std::string("TSL") + code);
    names.push_back(std::string("TSL1") + code);
  }
  for (int i = 1; i <= 9; ++i) names.push_back("PMTK10-" + std::to_string(i));
  return names;
}

TEST(SupportBlocks, EveryNameTheCommandsBuildReadsAsADrawing) {
  for (const std::string& name : Block_Names_Used()) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Read_Block(kLibrary + "/tq/" + name + ".dwg").model_space.empty());
  }
  EXPECT_FALSE(Read_Block(kLibrary + "/block/sw.dwg").model_space.empty());
}

TEST(SupportBlocks, EveryFileOfTheLibraryReads) {
  int files = 0;
  for (const char* folder : {"tq", "block"}) {
    for (const auto& entry : fs::directory_iterator(kLibrary + "/" + folder)) {
      SCOPED_TRACE(entry.path().string());
      const auto read = cadhost::Read_Dxf(Read_Bytes(entry.path()));
      ASSERT_TRUE(read.drawing) << read.error;
      EXPECT_TRUE(read.issues.empty());
      ++files;
    }
  }
  EXPECT_GT(files, 0);
}

TEST(SupportBlocks, BlockFilesPassTheStrictLint) {
  std::vector<std::string> files;
  for (const char* folder : {"tq", "block"}) {
    for (const auto& entry : fs::directory_iterator(kLibrary + "/" + folder))
      files.push_back(entry.path().string());
  }
  const auto lint = vever::testing::Run_Dxf_Checker("dxf_lint.py", files);
  if (!lint) GTEST_SKIP() << "dxf_lint.py or python3 is not installed here";
  EXPECT_EQ(lint->exit_code, 0) << lint->output;
}

// Where each family of blocks must stay, in its own units, around its base point.
TEST(SupportBlocks, BlocksFitWhereTheyAreInserted) {
  struct Case {
    std::string path;
    double x0, y0, x1, y1;  // the room the block may use
    bool centred;           // its extents balance around the base point in x
  };
  std::vector<Case> cases = {
      // a 4-unit column, symbols on its axis
      {"tq/QYA2", -2, -2, 2, 2, true},
      {"tq/QYB2", -2, -2, 2, 2, true},
      {"tq/QYD2", -2, -2, 2, 2, true},
      {"tq/QYE2", -2, -2, 2, 2, true},
      // between the blow count ending at -1 and the column at +2, as high as the count
      {"tq/KR_BG_1", -1, 0, 2, 3, false},
      // 16 units off the ruler, elevation labels reach to 8 units from it
      {"tq/KR_GC_G", -4, -20, 4, 20, true},
      {"tq/KR_GC_H", -4, -20, 4, 20, true},
      // inserted 6 by 10: at most 4 units either side, under the label at 2 units above
      {"block/sw", -0.67, -0.4, 0.67, 0.3, true},
      // the stratum cell's box, inserted at ten times this size
      {"tq/tlk", 0, 0, 2, 1, false},
      // title blocks: left of and above the lower-right corner
      {"tq/tuqi0-1", -9.5, 0, 0, 6, false},
      {"tq/tuqi2-4", -10, 0, 0, 4.5, false},
      // grid nodes reach the outer frame, 12 units off
      {"tq/PMTK10-1", -12, -12, 0, 0, false},
      {"tq/PMTK10-9", -10, -10, 10, 10, true},
  };
  // legend cells: the box and the wording on its right, within a 60-unit column
  for (const char* name :
       {"QF", "FH3", "TSL2", "TSL13", "TSL14", "QYYZY", "QYD1", "ZK2", "ZK", "DXSW", "PMFX"}) {
    cases.push_back({std::string("tq/") + name, 0, 0, 22.25, 10, false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Box box = Extents_Of(Read_Block(kLibrary + "/" + c.path + ".dxf"));
    EXPECT_GE(box.x0, c.x0 - 1e-9);
    EXPECT_GE(box.y0, c.y0 - 1e-9);
    EXPECT_LE(box.x1, c.x1 + 1e-9);
    EXPECT_LE(box.y1, c.y1 + 1e-9);
    if (c.centred) {
      EXPECT_NEAR(box.x0 + box.x1, 0, 1e-6);
    }
  }
}

// A legend wording must not run into the next column (60 units on, the legend's default).
TEST(SupportBlocks, LegendWordingsStartBesideTheBoxAndKeepNarrow) {
  for (const char* name : {"QF", "FH4", "TSL14", "TSL15", "QYRDY", "ZK1", "BG"}) {
    SCOPED_TRACE(name);
    const auto drawing = Read_Block(kLibrary + "/tq/" + name + ".dxf");
    int wordings = 0;
    for (const auto& entity : drawing.model_space) {
      const auto* text = std::get_if<cadhost::Text>(&entity);
      if (!text) continue;
      ++wordings;
      EXPECT_DOUBLE_EQ(text->insertion.x, 22.25);
      EXPECT_DOUBLE_EQ(text->insertion.y, 3.5);
      const double em = text->height * text->width_factor;
      EXPECT_LE(base::Count_Characters(text->text) * em * 0.6, 37.75) << text->text;
    }
    EXPECT_EQ(wordings, 1);
  }
}

bool Segment_Crosses_Box(Point a, Point b, double x0, double y0, double x1, double y1) {
  // Our title-block lines are horizontal or vertical.
  if (a.y == b.y) return a.y > y0 && a.y < y1 && std::max(a.x, b.x) > x0 && std::min(a.x, b.x) < x1;
  if (a.x == b.x) return a.x > x0 && a.x < x1 && std::max(a.y, b.y) > y0 && std::min(a.y, b.y) < y1;
  return true;
}

// The frame command writes its texts (height 3, centred on the baseline) at fixed places from
// the corner; each must find an empty cell there, no line running through it.
TEST(SupportBlocks, TitleBlockCellsHoldTheFrameTexts) {
  struct Place {
    double x, y, half_width;
  };
  const std::map<std::string, std::vector<Place>> blocks = {
      {"tuqi0-1",
       {{-67.5, 51, 20},
        {-67.5, 44, 20},
        {-45, 33, 40},
        {-45, 25, 40},
        {-22.5, 51, 20},
        {-60, 9, 14},
        {-37.5, 2, 14}}},
      {"tuqi2-4",
       {{-35, 37, 14},
        {-35, 30, 14},
        {-25, 20, 23},
        {-25, 13, 23},
        {-10, 37, 9},
        {-65, 2, 16},
        {-20, 2, 18}}},
  };
  for (const auto& [name, places] : blocks) {
    SCOPED_TRACE(name);
    const auto drawing = Read_Block(kLibrary + "/tq/" + name + ".dxf");
    for (const Place& place : places) {
      SCOPED_TRACE(place.x);
      SCOPED_TRACE(place.y);
      const double x0 = (place.x - place.half_width) / 10, x1 = (place.x + place.half_width) / 10;
      const double y0 = (place.y - 0.5) / 10, y1 = (place.y + 3.5) / 10;
      for (const auto& entity : drawing.model_space) {
        if (const auto* text = std::get_if<cadhost::Text>(&entity)) {
          const Point at = text->alignment_point;
          EXPECT_FALSE(at.x > x0 && at.x < x1 && at.y > y0 && at.y < y1) << text->text;
          continue;
        }
        const auto* line = std::get_if<cadhost::LwPolyline>(&entity);
        if (!line) continue;
        for (std::size_t i = 0; i + 1 < line->vertices.size(); ++i) {
          EXPECT_FALSE(Segment_Crosses_Box(line->vertices[i].p, line->vertices[i + 1].p, x0, y0, x1, y1));
        }
      }
    }
  }
}

// The lithology catalogue and the placeholder for codes without a pattern.
const std::vector<std::pair<std::string, std::string>> kLithologies = {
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
    {"sy01", "砂岩"},
    {"ny01", "泥岩"},
    {"hy01", "灰岩"},
    {"by01", "白云岩"},
    {"nh01", "泥灰岩"},
    {"yy01", "页岩"},
    {"fs01", "粉砂岩"},
    {"ly01", "砾岩"},
    {"jl01", "角砾岩"},
    {"dc01", "断层角砾岩"},
    {"sl01", "碎裂岩"},
    {"hg01", "花岗岩"},
    {"sc01", "闪长岩"},
    {"hc01", "辉长岩"},
    {"xw01", "玄武岩"},
    {"as01", "安山岩"},
    {"nh02", "凝灰岩"},
    {"by02", "板岩"},
    {"qm01", "千枚岩"},
    {"py01", "片岩"},
    {"pm01", "片麻岩"},
    {"dl01", "大理岩"},
    {"sy02", "石英岩"},
    {"mt01", "煤"},
    {"sg01", "石膏"},
    {"zz00", "未知岩性"},
};

// A pattern file shipped without a line above is checked by none of the tests below.
TEST(SupportPatterns, EveryShippedPatternIsListed) {
  std::set<std::string> listed, shipped;
  for (const auto& [code, name] : kLithologies) listed.insert(code + ".pat");
  for (const auto& entry : fs::directory_iterator(kLibrary + "/pat"))
    shipped.insert(entry.path().filename().string());
  EXPECT_EQ(shipped, listed);
}

TEST(SupportPatterns, EachCodeHasItsPatternUnderItsName) {
  for (const auto& [code, name] : kLithologies) {
    SCOPED_TRACE(code);
    const auto path = cadhost::Find_Support_File({kLibrary}, code + ".pat");
    ASSERT_TRUE(path);
    const std::string bytes = Read_Bytes(*path);
    // GBK like every data file; the legend names codes from this header line.
    EXPECT_NE(bytes.find(*base::Encode_Gbk("*" + code + "," + name + "\r\n")), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("\r\n\r\n"));
    const auto parsed = cadhost::Parse_Pat(base::Decode_Text(bytes));
    EXPECT_TRUE(parsed.issues.empty()) << parsed.issues.front().message;
    ASSERT_EQ(parsed.patterns.size(), 1u);
    EXPECT_EQ(parsed.patterns[0].name, code);
    EXPECT_EQ(parsed.patterns[0].description, name);
  }
}

// At the pattern scale of the columns and bands (10), a family of lines closer than 0.5 mm
// prints as a grey smear, one further apart than 5 mm leaves a 4 mm column blank.
TEST(SupportPatterns, PatternsAreReadableAtScaleTen) {
  for (const auto& [code, name] : kLithologies) {
    SCOPED_TRACE(code);
    const auto path = cadhost::Find_Support_File({kLibrary}, code + ".pat");
    ASSERT_TRUE(path);
    const auto parsed = cadhost::Parse_Pat(base::Decode_Text(Read_Bytes(*path)));
    ASSERT_EQ(parsed.patterns.size(), 1u);
    for (const auto& line : cadhost::Scale_Pattern(parsed.patterns[0], 10, 0)) {
      const double along_x = std::cos(line.angle), along_y = std::sin(line.angle);
      const double spacing = std::fabs(line.offset.y * along_x - line.offset.x * along_y);
      EXPECT_GE(spacing, 0.5);
      EXPECT_LE(spacing, 5.0);
      double period = 0;
      for (double dash : line.dashes) period += std::fabs(dash);
      EXPECT_LE(period, 6.0);
    }
  }
}

cadhost::LinetypeFile Read_Linetypes(const std::string& file) {
  const auto path = cadhost::Find_Support_File({kLibrary}, file);
  if (!path) {
    ADD_FAILURE() << "no " << file;
    return {};
  }
  return cadhost::Parse_Lin(base::Decode_Text(Read_Bytes(*path)));
}

const cadhost::Linetype* Find(const cadhost::LinetypeFile& file, const std::string& name) {
  for (const auto& linetype : file.linetypes)
    if (linetype.name == name) return &linetype;
  return nullptr;
}

TEST(SupportLinetypes, ProfileLinesHaveDistinctReadableLinetypes) {
  const auto file = Read_Linetypes("revuruv.lin");
  EXPECT_TRUE(file.issues.empty());
  std::vector<std::vector<double>> seen;
  for (const char* name :
       {"Qfjx", "Qufhx", "Qfhx", "Rfhx", "Wfhx", "Tcjx", "Tsx2", "Tsx3", "Tsx4", "Tsx5", "Dxsw"}) {
    SCOPED_TRACE(name);
    const auto* linetype = Find(file, name);
    ASSERT_TRUE(linetype);
    // Long enough to show its rhythm on a profile, short enough to repeat between two holes.
    EXPECT_GE(linetype->Pattern_Length(), 2.0);
    EXPECT_LE(linetype->Pattern_Length(), 15.0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), linetype->elements), 0);
    seen.push_back(linetype->elements);
  }
}

TEST(SupportLinetypes, BasicLinetypesLoad) {
  const auto file = Read_Linetypes("acad.lin");
  EXPECT_TRUE(file.issues.empty());
  for (const char* name : {"DASHED", "HIDDEN", "CENTER", "DASHDOT", "DOT", "PHANTOM", "DIVIDE", "BORDER"}) {
    EXPECT_TRUE(Find(file, name)) << name;
  }
}

// The stratum names are installed at the library's root as shipped and read without a finding.
TEST(SupportStratumNames, InstalledAsShippedAndClean) {
  const std::string installed = Read_Bytes(fs::path(kLibrary) / legend::kStratumCatalogueFile);
  EXPECT_EQ(installed, Read_Bytes(fs::path(VEVER_SOURCE_DIR) / "support" / legend::kStratumCatalogueFile));
  std::vector<legend::CatalogueFinding> findings;
  const legend::StratumCatalogue catalogue = legend::Parse_Stratum_Catalogue(installed, findings);
  EXPECT_TRUE(findings.empty()) << "line " << (findings.empty() ? 0 : findings[0].line);
  EXPECT_EQ(legend::Stratum_Name(catalogue, "Q$4^al"), "第四系全新统冲积层");
}

}  // namespace
}  // namespace vever::support
