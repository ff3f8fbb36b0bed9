/*
 * Tests the path of a support file from disk to drawable lines: finding it in the search folders,
 * decoding its text, parsing linetypes or hatch patterns, and scaling a pattern to a hatch. The
 * parsers do not stop at a bad line; they record an issue with its line number, counted from 1,
 * and go on, so one fault does not cost the rest of the file. A lookup or read that fails gives no
 * value instead of throwing. The name of a block is also derived here from a drawing's path.
 */
#include "cadhost/support/support_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "cadhost/support/support_lookup.h"
#include "common/temp_folder.h"

namespace vever::cadhost {
namespace {

// The input mixes a byte order mark, CRLF and LF line ends, blank lines and comments, none of
// which may reach a name or a number.
TEST(ParseLinTest, ReadsHeadersDescriptionsAndElements) {
  const auto file = Parse_Lin(
      "\xEF\xBB\xBF;; comment\r\n\r\n*DASHDOT,Dash dot __ . __\r\nA,.5,-.25,0,-.25\r\n"
      "*Qfhx\nA, 2, -1 ; trailing comment\n*GAS,Gas "
      "line\nA,.5,-.2,[\"GAS\",STANDARD,S=.1,X=-0.1,Y=-.05],-.25\n");
  ASSERT_EQ(file.linetypes.size(), 3u);
  EXPECT_EQ(file.linetypes[0], (Linetype{"DASHDOT", "Dash dot __ . __", {0.5, -0.25, 0, -0.25}}));
  EXPECT_EQ(file.linetypes[1], (Linetype{"Qfhx", "", {2, -1}}));
  // The bracketed part has commas of its own and must be skipped as one piece. The dashes around
  // it stay, so .5,-.2,[...],-.25 gives three elements.
  EXPECT_EQ(file.linetypes[2].elements, (std::vector<double>{0.5, -0.2, -0.25}));
  ASSERT_EQ(file.issues.size(), 1u);  // the text element is not drawn
  EXPECT_EQ(file.issues[0].line, 8);
}

// A header without a definition is reported at the header's own line: 3 for ONE, 16 for LAST. A
// bad definition is reported at the definition's line and not again for its header, so TWO gives
// only 5.
TEST(ParseLinTest, ReportsBadLinesWithTheirNumbers) {
  const auto file = Parse_Lin(
      "A,1,-1\n"         // 1: no header
      "*\n"              // 2: no name
      "*ONE,x\n"         // 3: followed by a header, no definition
      "*TWO\nB,1,-1\n"   // 5: wrong alignment
      "*THREE\nA,1,x\n"  // 7: not a number
      "*FOUR\nA,-1,1\n"  // 9: starts with a gap
      "*FIVE\nA,1\n"     // 11: one element
      "*SIX\nA,1,inf\n"  // 13: not finite
      "*GOOD\nA,1,-1\n"
      "*LAST\n");  // 16: file ends
  ASSERT_EQ(file.linetypes.size(), 1u);
  EXPECT_EQ(file.linetypes[0].name, "GOOD");
  std::vector<int> lines;
  for (const auto& issue : file.issues) lines.push_back(issue.line);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 5, 7, 9, 11, 13, 16}));
}

TEST(ParsePatTest, ReadsPatternsWithDescriptionsAndDashes) {
  const auto file = Parse_Pat(
      ";; patterns\r\n*ANSI31, ANSI Iron, Brick, Stone masonry\r\n45, 0,0, 0,.125\r\n\r\n"
      "*粉土,粉土层\r\n0,0,0,0,4, 2,-1,0,-1 ;dots\r\n90, +1,-2, 4,4\r\n");
  ASSERT_EQ(file.patterns.size(), 2u);
  EXPECT_EQ(file.patterns[0].name, "ANSI31");
  // Only the first comma ends the name; later ones belong to the description.
  EXPECT_EQ(file.patterns[0].description, "ANSI Iron, Brick, Stone masonry");
  EXPECT_EQ(file.patterns[0].lines, (std::vector<PatDescriptor>{{45, {0, 0}, 0, 0.125, {}}}));
  EXPECT_EQ(file.patterns[1].name, "粉土");
  EXPECT_EQ(file.patterns[1].description, "粉土层");
  ASSERT_EQ(file.patterns[1].lines.size(), 2u);
  EXPECT_EQ(file.patterns[1].lines[0].dashes, (std::vector<double>{2, -1, 0, -1}));
  // A descriptor reads angle, origin x and y, offset x and y, then the dashes. A plus sign before
  // a number is accepted.
  EXPECT_EQ(file.patterns[1].lines[1].origin, (Point{1, -2}));
  EXPECT_TRUE(file.issues.empty());
}

// Unlike a linetype, a pattern survives without any good line: EMPTY is reported at its header and
// still kept, which makes P the pattern at index 1.
TEST(ParsePatTest, ReportsBadLinesAndKeepsGoodOnes) {
  const auto file = Parse_Pat(
      "0,0,0,0,1\n"  // 1: before any header
      "*EMPTY\n"     // 2: no descriptors
      "*P\n"
      "0,0,0,1\n"        // 4: four numbers
      "0,0,0,0,x\n"      // 5: not a number
      "0,0,0,0,1e999\n"  // 6: out of range
      "90,0,0,0,2\n");
  ASSERT_EQ(file.patterns.size(), 2u);
  // Of P's four descriptors only the last is good. 1e999 is written correctly but does not fit a
  // double.
  EXPECT_EQ(file.patterns[1].lines.size(), 1u);
  std::vector<int> lines;
  for (const auto& issue : file.issues) lines.push_back(issue.line);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 4, 5, 6}));
}

// Takes the angle in degrees, while the line stores radians. Points are compared to 1e-3 because
// some expected values are rounded to three decimals.
void Expect_Line(const PatternLine& line, double angle_deg, Point base, Point offset,
                 std::vector<double> dashes) {
  EXPECT_NEAR(line.angle, angle_deg * std::numbers::pi / 180, 1e-12);
  EXPECT_NEAR(line.base.x, base.x, 1e-3);
  EXPECT_NEAR(line.base.y, base.y, 1e-3);
  EXPECT_NEAR(line.offset.x, offset.x, 1e-3);
  EXPECT_NEAR(line.offset.y, offset.y, 1e-3);
  // Must stop here on a mismatch, since the loop below indexes both lists by one count.
  ASSERT_EQ(line.dashes.size(), dashes.size());
  for (std::size_t i = 0; i < dashes.size(); ++i) EXPECT_NEAR(line.dashes[i], dashes[i], 1e-12);
}

TEST(ScalePatternTest, RotatesTheOffsetByTheLineAngleAndScalesEverything) {
  const HatchPattern pattern{"P", "", {{90, {0, 0}, 4, 4, {4, -4}}, {0, {1, 0}, 0, 1, {}}}};
  auto lines = Scale_Pattern(pattern, 1, 0);
  // The offset (4, 4) is given along the line's own direction; turned by 90 degrees it becomes
  // (-4, 4).
  Expect_Line(lines[0], 90, {0, 0}, {-4, 4}, {4, -4});
  lines = Scale_Pattern(pattern, 2, 30 * std::numbers::pi / 180);
  // The offset doubles to (8, 8) and turns by 90 + 30 = 120 degrees: x = -4 - 6.928 and y = 6.928
  // - 4.
  Expect_Line(lines[0], 120, {0, 0}, {-10.928, 2.928}, {8, -8});
  // The origin (1, 0) doubles to (2, 0) and turns by 30 degrees to (sqrt(3), 1); the offset (0, 2)
  // turns to (-1, sqrt(3)).
  Expect_Line(lines[1], 30, {std::sqrt(3.0), 1}, {-1, std::sqrt(3.0)}, {});
}

TEST(FindSupportFileTest, SearchesFoldersInOrderIgnoringCase) {
  vever::testing::TempFolder first, second;
  second.Write("pat/Sand.PAT", "*sand\n");
  second.Write("acad.lin", "x");
  first.Write("lin/acad.lin", "y");
  // The empty entry and the missing folder must be passed over without ending the search.
  const std::vector<std::string> folders{"", first.Path() + "/missing", first.Path(), second.Path()};
  EXPECT_EQ(Find_Support_File(folders, "sand.pat"), second.File("pat/Sand.PAT"));
  // Folder order decides: the copy in a subfolder of the first folder beats the one directly in
  // the second.
  EXPECT_EQ(Find_Support_File(folders, "acad.lin"), first.File("lin/acad.lin"));
  EXPECT_EQ(Find_Support_File(folders, "none.pat"), std::nullopt);
  EXPECT_EQ(Find_Support_File(folders, ""), std::nullopt);
}

TEST(ReadSupportTextTest, DecodesAFileAndRefusesAFolder) {
  vever::testing::TempFolder folder;
  folder.Write("clay.pat", "*clay,\xd5\xb3\xcd\xc1\n");  // GBK 粘土
  // A folder that bears a pattern file's name exists on disk but has no text to read, so it must
  // give no value, like a missing file.
  std::filesystem::create_directories(folder.File("pat/sand.pat"));
  EXPECT_EQ(Read_Support_Text(folder.File("clay.pat")), "*clay,粘土\n");
  EXPECT_EQ(Read_Support_Text(folder.File("pat/sand.pat")), std::nullopt);
  EXPECT_EQ(Read_Support_Text(folder.File("none.pat")), std::nullopt);
}

TEST(BlockNameOfTest, TakesTheBaseNameWithoutExtension) {
  // Both slashes separate folders. Only the last dot of the base name starts an extension, so
  // c.d.dwg gives c.d, and a leading dot starts none.
  const std::pair<std::string, std::string> cases[] = {
      {"/lib/tq/KR_GC_H.dwg", "KR_GC_H"},
      {"C:\\tq\\sw.DXF", "sw"},
      {"plain", "plain"},
      {"a.b/c.d.dwg", "c.d"},
      {"/tq/.hidden", ".hidden"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(Block_Name_Of(path), name) << path;
}

}  // namespace
}  // namespace vever::cadhost
