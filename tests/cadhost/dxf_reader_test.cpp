/*
 * Tests the DXF reader on one sample file and on many small files put together from records. A
 * read gives either a drawing, with a list of issues the reader repaired on the way, or no drawing
 * and an error that names the line. The tests go from whole files and malformed input to handles,
 * layers, code pages and text codes, then to blocks, hatch edges and polyline widths, where the
 * expected values follow from the tags in each case.
 */
#include "cadhost/dxf/dxf_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "cadhost/dxf/dxf_strings.h"
#include "dxf_test_support.h"

namespace vever::cadhost {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A small file in `code|value` records separated by blanks, joined with the given line end.
std::string Dxf_Of(const std::vector<std::string>& records, const std::string& eol = "\n") {
  std::string out;
  for (auto& record : records) {
    auto bar = record.find('|');
    out += record.substr(0, bar) + eol + record.substr(bar + 1) + eol;
  }
  return out;
}

std::vector<std::string> Entities(const std::vector<std::string>& body) {
  std::vector<std::string> records{"0|SECTION", "2|ENTITIES"};
  records.insert(records.end(), body.begin(), body.end());
  records.insert(records.end(), {"0|ENDSEC", "0|EOF"});
  return records;
}

// The pointers lead into the list passed in, so the drawing that owns it has to outlive them and
// stay unchanged.
template <typename T>
std::vector<const T*> All_Of(const EntityList& entities) {
  std::vector<const T*> found;
  for (auto& e : entities) {
    if (auto* p = std::get_if<T>(&e)) found.push_back(p);
  }
  return found;
}

TEST(DxfReader, ReadsAFileWrittenByEzdxf) {
  DxfReadResult result = Read_Dxf_File(std::string(VEVER_TEST_DATA) + "/dxf/ezdxf_mixed.dxf");
  ASSERT_TRUE(result.drawing) << result.error;
  const Drawing& d = *result.drawing;
  ASSERT_NE(d.Find_Layer("中文层"), nullptr);
  EXPECT_EQ(d.Find_Layer("中文层")->color, 3);
  EXPECT_EQ(d.Find_Layer("中文层")->linetype, "DASHED2");
  ASSERT_NE(d.Find_Linetype("DASHED2"), nullptr);
  EXPECT_EQ(d.Find_Linetype("DASHED2")->elements, (std::vector<double>{0.5, -0.25}));

  auto lines = All_Of<Line>(d.model_space);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->end, (Point{100, 50}));
  EXPECT_EQ(lines[0]->props.layer, "WALL");
  auto arcs = All_Of<Arc>(d.model_space);
  ASSERT_EQ(arcs.size(), 1u);
  // DXF gives arc angles in degrees, while the drawing holds them in radians.
  EXPECT_DOUBLE_EQ(arcs[0]->end_angle, M_PI / 2);
  ASSERT_EQ(All_Of<Circle>(d.model_space).size(), 1u);
  EXPECT_EQ(All_Of<Circle>(d.model_space)[0]->props.color, 5);

  auto texts = All_Of<Text>(d.model_space);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text, "第一行\n粗体 end");  // MTEXT as plain text
  EXPECT_EQ(texts[0]->props.layer, "中文层");
  EXPECT_EQ(texts[1]->text, "degrees 90°");

  auto plines = All_Of<Polyline2d>(d.model_space);
  ASSERT_EQ(plines.size(), 1u);
  EXPECT_TRUE(plines[0]->closed);
  ASSERT_EQ(plines[0]->vertices.size(), 3u);
  EXPECT_EQ(plines[0]->vertices[0].start_width, 0.5);
  EXPECT_EQ(plines[0]->vertices[0].end_width, 1.0);

  auto hatches = All_Of<Hatch>(d.model_space);
  ASSERT_EQ(hatches.size(), 1u);
  EXPECT_EQ(hatches[0]->pattern_name, "ANSI31");
  EXPECT_EQ(hatches[0]->pattern_scale, 2);
  ASSERT_EQ(hatches[0]->pattern_lines.size(), 1u);
  ASSERT_EQ(hatches[0]->loops.size(), 1u);
  // Edge loop: a line, a half circle as one bulged segment, two lines.
  const HatchLoop& loop = hatches[0]->loops[0];
  ASSERT_EQ(loop.points.size(), 4u);
  EXPECT_EQ(loop.points[1], (Point{10, 0}));
  // There is one bulge per point, each for the segment that starts there, the closing segment
  // included.
  ASSERT_EQ(loop.bulges.size(), 4u);
  // A bulge is the tangent of a quarter of the arc's angle: for a half circle 180 / 4 = 45
  // degrees, so 1. This segment runs from (10,0) to (10,10).
  EXPECT_NEAR(loop.bulges[1], 1.0, 1e-12);
  EXPECT_NEAR(loop.points[2].x, 10, 1e-12);
  EXPECT_NEAR(loop.points[2].y, 10, 1e-12);
}

TEST(DxfReader, MalformedInputGivesAnErrorNamingTheLine) {
  // Where the cut falls depends on the length of the sample, so for this case only the start of
  // the message is fixed.
  std::string good = testing::Dxf_Text(testing::Sample_Drawing());
  struct Case {
    std::string name, bytes, error_start;
  };
  std::vector<Case> cases{
      {"truncated", good.substr(0, good.size() / 2), "line "},
      {"not a group code", Dxf_Of({"0|SECTION", "2|ENTITIES"}) + "x1\nLINE\n",
       "line 5: 'x1' is not a group code"},
      {"value missing", Dxf_Of({"0|SECTION", "2|ENTITIES"}) + "0\n",
       "line 5: the file ends after group code 0"},
      {"not a number", Dxf_Of(Entities({"0|LINE", "10|abc"})), "line 8: group code 10 needs a number"},
      {"number overflow", Dxf_Of(Entities({"0|LINE", "10|1e999"})), "line 8: group code 10 needs a number"},
      {"huge vertex count", Dxf_Of(Entities({"0|LWPOLYLINE", "90|2000000000", "10|0", "20|0"})),
       "line 7: LWPOLYLINE declares 2000000000 vertices but has 1"},
      {"huge loop count", Dxf_Of(Entities({"0|HATCH", "2|X", "70|0", "71|0", "91|999999999999", "92|3"})),
       "line 15: HATCH: group code 72 missing"},
      {"negative count", Dxf_Of(Entities({"0|HATCH", "91|-1"})), "line 8: group code 91 needs a count"},
      {"starts without code 0", Dxf_Of({"2|HEADER", "0|EOF"}), "line 1: expected group code 0"},
      {"section not closed", Dxf_Of({"0|SECTION", "2|ENTITIES", "0|LINE"}), "line "},
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "line 1: binary DXF"},
      {"DWG", "AC1015\0\0\0\0garbage", "line 1: this is a DWG drawing"},
      {"NUL byte", Dxf_Of({"0|SECTION", "2|ENTITIES"}) + std::string("0\nLI\0NE\n", 8), "line 6: NUL byte"},
      {"empty file", "", "line 1: the file has no EOF record (empty or truncated)"},
      {"cut after a whole section", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n7\n20\n8\n0\nENDSEC\n",
       "line 12: the file has no EOF record"},
      {"blank lines only", "\n\n", "line "},
  };
  for (const Case& c : cases) {
    DxfReadResult result = Read_Dxf(c.bytes);
    // Malformed input gives no partial drawing, even when entities before the bad line were
    // readable.
    EXPECT_FALSE(result.drawing) << c.name;
    EXPECT_THAT(result.error, StartsWith(c.error_start)) << c.name;
  }
}

// Handles that are no hex number or 0, and a repeated one, are replaced and counted; leading zeros
// keep the value; a stray VERTEX is dropped, its handle not counted.
TEST(DxfReader, ReplacesMalformedAndRepeatedHandlesAndCountsThem) {
  // The three counted are ZZ, 0 and the second 2A, which repeats 002A because handles are compared
  // by value. The first holder keeps the handle, written without its zeros.
  DxfReadResult result =
      Read_Dxf(Dxf_Of(Entities({"0|POINT", "5|ZZ", "0|POINT", "5|0", "0|POINT", "5|002A", "0|POINT", "5|2A",
                                "0|VERTEX", "5|QQ", "0|POINT", "5|31"})));
  ASSERT_TRUE(result.drawing) << result.error;
  const EntityList& points = result.drawing->model_space;
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(Props_Of(points[2]).handle, "2A");
  EXPECT_EQ(Props_Of(points[4]).handle, "31");
  std::set<std::string> handles;
  for (const Entity& e : points) {
    EXPECT_FALSE(Props_Of(e).handle.empty());
    handles.insert(Props_Of(e).handle.str());
  }
  // The replacements must also differ from each other and from the handles that were kept.
  EXPECT_EQ(handles.size(), 5u);
  std::string messages;
  for (const FileIssue& issue : result.issues) messages += issue.message + "\n";
  EXPECT_THAT(messages, HasSubstr("3 entities had a malformed or repeated handle"));
}

TEST(DxfReader, ToleratesLineEndsBlanksAndMissingSections) {
  std::vector<std::string> body{"0|LINE", "5|1F", "8|WALL", "10|1.5", "20|2", "11|3", "21|4"};
  DxfReadResult lf = Read_Dxf(Dxf_Of(Entities(body)));
  DxfReadResult crlf = Read_Dxf(Dxf_Of(Entities(body), "\r\n"));
  ASSERT_TRUE(lf.drawing) << lf.error;
  ASSERT_TRUE(crlf.drawing) << crlf.error;
  // Line ends of either kind must not leave a trace in names or values, so both drawings are equal
  // as a whole.
  EXPECT_EQ(*lf.drawing, *crlf.drawing);
  ASSERT_EQ(lf.drawing->model_space.size(), 1u);
  const Line& line = std::get<Line>(lf.drawing->model_space[0]);
  EXPECT_EQ(line.start, (Point{1.5, 2}));
  EXPECT_EQ(line.props.handle, "1F");
  // The next handle has to lie above the highest one read, or a new entity could get a handle
  // already in use.
  EXPECT_GT(lf.drawing->next_handle, 0x1Fu);
  EXPECT_NE(lf.drawing->Find_Layer("0"), nullptr);  // no tables: the standard entries are there

  // Right-aligned codes as AutoCAD writes them, and a comment.
  DxfReadResult padded = Read_Dxf(
      "999\nmade by hand\n  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\n7\n 20\n8\n  0\nENDSEC\n  0\nEOF\n");
  ASSERT_TRUE(padded.drawing) << padded.error;
  EXPECT_EQ(std::get<PointEntity>(padded.drawing->model_space.at(0)).location, (Point{7, 8}));
}

TEST(DxfReader, LayerStateOfAnotherProgramIsKept) {
  // Frozen, locked and not plotted, with the "referenced" bit such programs add (not ours to keep).
  DxfReadResult read = Read_Dxf(
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nHID\n70\n69\n62\n3\n6\nContinuous\n"
      "290\n0\n0\nLAYER\n2\nLIVE\n70\n0\n62\n-4\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n");
  ASSERT_TRUE(read.drawing) << read.error;
  const Layer* hid = read.drawing->Find_Layer("HID");
  ASSERT_NE(hid, nullptr);
  // The flag value 69 is 64 + 4 + 1: referenced, locked and frozen. The 64 is dropped and the
  // other two stay.
  EXPECT_EQ(hid->flags, Layer::kFrozen | Layer::kLocked);
  EXPECT_TRUE(hid->Frozen());
  EXPECT_FALSE(hid->plot);
  const Layer* live = read.drawing->Find_Layer("LIVE");
  ASSERT_NE(live, nullptr);
  EXPECT_FALSE(live->Frozen());
  // LIVE has no 290 tag, and a layer without one is plotted.
  EXPECT_TRUE(live->plot);
  // A negative colour number means in DXF that the layer is switched off, so the sign must survive
  // reading.
  EXPECT_EQ(live->color, -4);
}

TEST(DxfReader, KeepsUnknownEntitiesAndPaperSpace) {
  DxfReadResult result = Read_Dxf(
      Dxf_Of(Entities({"0|DIMENSION", "5|A0", "8|DIM", "62|3", "0|CIRCLE", "67|1", "10|0", "20|0", "40|2"})));
  ASSERT_TRUE(result.drawing) << result.error;
  ASSERT_EQ(result.drawing->model_space.size(), 1u);
  // An entity type the reader does not model keeps its type name and its common properties, here
  // layer and colour, instead of vanishing from the drawing.
  const auto& unknown = std::get<UnknownEntity>(result.drawing->model_space[0]);
  EXPECT_EQ(unknown.type, "DIMENSION");
  EXPECT_EQ(unknown.props.layer, "DIM");
  EXPECT_EQ(unknown.props.color, 3);
  // The 67|1 tag sends the circle to paper space although it stands in the same section.
  ASSERT_EQ(result.drawing->paper_space.size(), 1u);
  EXPECT_EQ(std::get<Circle>(result.drawing->paper_space[0]).radius, 2);
}

TEST(DxfReader, DecodesTheCodePageOfTheFile) {
  // The header comes before the text because version and code page decide how the bytes of the
  // text are decoded.
  auto file = [](const std::string& version, const std::string& codepage, const std::string& text) {
    return Dxf_Of({"0|SECTION", "2|HEADER", "9|$ACADVER", "1|" + version, "9|$DWGCODEPAGE", "3|" + codepage,
                   "0|ENDSEC", "0|SECTION", "2|ENTITIES", "0|TEXT", "1|" + text, "0|ENDSEC", "0|EOF"});
  };
  struct Case {
    std::string version, codepage, bytes, text;
  };
  // For AC1015 the declared code page applies: the four bytes D6 D0 CE C4 are two characters in
  // ANSI_936. AC1027 files are UTF-8 whatever page they declare. \U+ escapes are decoded too, and
  // the pair D83D DE00 joins into one character. Each of the two bytes that cannot be decoded
  // becomes U+FFFD.
  for (const Case& c :
       std::vector<Case>{{"AC1015", "ANSI_936", "\xD6\xD0\xCE\xC4", "中文"},
                         {"AC1015", "ANSI_1252", "caf\xE9", "café"},
                         {"AC1015", "ANSI_1252", "\\U+4E2D\\U+6587 \\U+D83D\\U+DE00", "中文 😀"},
                         {"AC1027", "ANSI_1252", "中文", "中文"},
                         {"AC1015", "ANSI_936", "\xFF\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD"}}) {
    DxfReadResult result = Read_Dxf(file(c.version, c.codepage, c.bytes));
    ASSERT_TRUE(result.drawing) << result.error;
    EXPECT_EQ(std::get<Text>(result.drawing->model_space.at(0)).text, c.text) << c.bytes;
  }
}

TEST(DxfReader, MtextFormattingIsStripped) {
  struct Case {
    std::string raw, plain;
  };
  // Codes with a parameter, such as \H2.5x, run up to their semicolon, while \L and \l have none.
  // \P becomes a line break, \~ a blank, and the stacked 1^2 is written 1/2. A doubled backslash
  // and escaped braces stay as plain characters. The \U+ escape passes through unchanged, as this
  // function does not decode it.
  for (const Case& c : std::vector<Case>{{"a\\Pb", "a\nb"},
                                         {"{\\fArial|b1|i0;bold} x", "bold x"},
                                         {"\\A1;\\H2.5x;big\\~gap", "big gap"},
                                         {"\\S1^2; m", "1/2 m"},
                                         {"\\Lunder\\l \\\\ \\{x\\}", "under \\ {x}"},
                                         {"\\U+4E2D", "\\U+4E2D"}}) {
    EXPECT_EQ(Strip_Mtext_Codes(c.raw), c.plain) << c.raw;
  }
}

TEST(DxfReader, TextControlCodes) {
  struct Case {
    std::string raw, text;
  };
  // %%u only switches underlining and leaves no text. %%% stands for one percent sign, so 100%%%
  // gives 100%, and a single % is plain text. Three digits are a decimal character code: 065 is A.
  for (const Case& c : std::vector<Case>{{"90%%d", "90°"},
                                         {"%%p0.5", "±0.5"},
                                         {"%%c20", "Ø20"},
                                         {"%%uline%%u", "line"},
                                         {"100%%%", "100%"},
                                         {"50%", "50%"},
                                         {"%%065", "A"}}) {
    EXPECT_EQ(Decode_Text_Codes(c.raw), c.text) << c.raw;
  }
}

// The blocks *Model_Space and *Paper_Space stand for the drawing's own spaces, so the LINE in the
// second one goes into paper_space.
TEST(DxfReader, BlocksAndLayoutBlocks) {
  DxfReadResult result = Read_Dxf(
      Dxf_Of({"0|SECTION", "2|BLOCKS", "0|BLOCK",  "2|*Model_Space", "0|ENDBLK", "0|BLOCK",  "2|*Paper_Space",
              "0|LINE",    "11|5",     "0|ENDBLK", "0|BLOCK",        "2|KR",     "10|1",     "20|2",
              "0|CIRCLE",  "40|1",     "0|INSERT", "2|MARK",         "66|1",     "0|ATTRIB", "1|x",
              "0|SEQEND",  "0|ENDBLK", "0|ENDSEC", "0|EOF"}));
  ASSERT_TRUE(result.drawing) << result.error;
  ASSERT_EQ(result.drawing->paper_space.size(), 1u);
  // Block names are looked up without regard to case: kr finds KR.
  const BlockDef* block = result.drawing->Find_Block("kr");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->base, (Point{1, 2}));
  // Only the circle and the INSERT count. The ATTRIB and SEQEND after the INSERT belong to it and
  // do not become entities of the block.
  ASSERT_EQ(block->entities.size(), 2u);
  EXPECT_EQ(std::get<BlockRef>(block->entities[1]).block_name, "MARK");
}

// Expanding a block that inserts itself would never end, so the reader removes that reference,
// keeps the rest of the block and names the block in an issue.
TEST(DxfReader, BlockThatContainsItselfLosesThatReference) {
  DxfReadResult result = Read_Dxf(Dxf_Of({"0|SECTION", "2|BLOCKS", "0|BLOCK", "2|LOOP", "0|INSERT", "2|LOOP",
                                          "0|POINT", "0|ENDBLK", "0|ENDSEC", "0|EOF"}));
  ASSERT_TRUE(result.drawing) << result.error;
  const BlockDef* block = result.drawing->Find_Block("LOOP");
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->entities.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<PointEntity>(block->entities[0]));
  ASSERT_FALSE(result.issues.empty());
  EXPECT_THAT(result.issues.back().message, HasSubstr("LOOP"));
}

TEST(DxfReader, HatchEdgeArcsKeepTheirDirection) {
  // A unit square whose right side bulges out: a clockwise arc edge stores its angles mirrored.
  auto hatch = [](const std::string& ccw, const std::string& start, const std::string& end) {
    // The loop has two edges: a line from (0,1) to (0,0), then an arc around (0,0.5) with radius
    // 0.5, whose start angle, end angle and direction are in tags 50, 51 and 73.
    return Dxf_Of(
        Entities({"0|HATCH",     "2|SOLID",   "70|1",      "71|0", "91|1", "92|0", "93|2",   "72|1",
                  "10|0",        "20|1",      "11|0",      "21|0", "72|2", "10|0", "20|0.5", "40|0.5",
                  "50|" + start, "51|" + end, "73|" + ccw, "97|0", "75|0", "76|1", "98|0"}));
  };
  DxfReadResult ccw = Read_Dxf(hatch("1", "270", "90"));
  // With the direction flag 0 the angles count clockwise, so 90 to 270 means -90 to -270: the arc
  // starts at (0,0) like the other one but passes on the left side.
  DxfReadResult cw = Read_Dxf(hatch("0", "90", "270"));
  ASSERT_TRUE(ccw.drawing) << ccw.error;
  ASSERT_TRUE(cw.drawing) << cw.error;
  const HatchLoop& a = std::get<Hatch>(ccw.drawing->model_space[0]).loops[0];
  const HatchLoop& b = std::get<Hatch>(cw.drawing->model_space[0]).loops[0];
  ASSERT_EQ(a.bulges.size(), a.points.size());
  EXPECT_NEAR(a.bulges[1], 1, 1e-12);  // from (0,0) counter-clockwise through (0.5,0.5) to (0,1)
  ASSERT_EQ(b.bulges.size(), b.points.size());
  EXPECT_NEAR(b.bulges[1], -1, 1e-12);  // clockwise: from (0,0) through (-0.5,0.5) to (0,1)
  // The arc must still start where the line ended. Angles taken without mirroring would put its
  // start at (0,1).
  EXPECT_NEAR(b.points[1].y, 0, 1e-12);
}

TEST(DxfReader, HatchEllipseEdgesFollowTheEllipseInTheirDirection) {
  // Half an ellipse (semi-axes 2 and 1) from angle 0 to 180, closed by a line along the major axis.
  struct Case {
    std::string ccw;
    double y_sign;  // counter-clockwise runs above the axis, clockwise (angles mirrored) below
  };
  for (const Case& c : std::vector<Case>{{"1", 1}, {"0", -1}}) {
    // Edge type 3 is an ellipse: centre (0,0), end of the major axis at (2,0), and a ratio of 0.5
    // that makes the other semi-axis 1. The second edge runs along the axis from (-2,0) back to
    // (2,0).
    std::vector<std::string> hatch{"0|HATCH", "2|SOLID",     "70|1", "71|0",  "91|1", "92|0",   "93|2",
                                   "72|3",    "10|0",        "20|0", "11|2",  "21|0", "40|0.5", "50|0",
                                   "51|180",  "73|" + c.ccw, "72|1", "10|-2", "20|0", "11|2",   "21|0",
                                   "97|0",    "75|0",        "76|1", "98|0"};
    DxfReadResult result = Read_Dxf(Dxf_Of(Entities(hatch)));
    ASSERT_TRUE(result.drawing) << result.error;
    const HatchLoop& loop = std::get<Hatch>(result.drawing->model_space[0]).loops[0];
    // A bulge describes only circular arcs, so the ellipse has to arrive as a row of points close
    // enough to follow it.
    ASSERT_GT(loop.points.size(), 8u) << c.ccw;
    double farthest = 0;
    for (Point p : loop.points) {
      // Every point, the two ends included, must satisfy the equation of the ellipse, x²/4 + y² =
      // 1.
      EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1, 1e-9) << c.ccw;
      // The sign turns the expected side upwards. An arc on the wrong side would give no positive
      // value and leave farthest at 0, and reaching 1 takes a point at the very top of the half
      // ellipse.
      farthest = std::max(farthest, p.y * c.y_sign);
    }
    EXPECT_NEAR(farthest, 1, 1e-9) << c.ccw;
  }
}

// A polyline's constant width (43) gives its width to the vertices without widths of their own;
// each vertex's widths and bulge stay with that vertex, the first tags before a vertex left out.
TEST(DxfReader, LightweightPolylineVerticesTakeTheirOwnAndTheConstantWidths) {
  // The 40|9 stands before the first vertex and is ignored. The 43|2 comes after the first vertex
  // but holds for the whole polyline, so the first and third vertices get 2 and 2, the second
  // keeps its own 0.5 and 1.5, and the bulge 0.25 goes to the third, the last one begun before it.
  const DxfReadResult result =
      Read_Dxf(Dxf_Of(Entities({"0|LWPOLYLINE", "90|3", "40|9", "10|0", "20|1", "43|2", "10|5", "20|6",
                                "40|0.5", "41|1.5", "10|7", "20|8", "42|0.25"})));
  ASSERT_TRUE(result.drawing) << result.error;
  const auto plines = All_Of<LwPolyline>(result.drawing->model_space);
  ASSERT_EQ(plines.size(), 1u);
  EXPECT_EQ(plines[0]->vertices,
            (VertexList{{{0, 1}, 2, 2, 0}, {{5, 6}, 0.5, 1.5, 0}, {{7, 8}, 2, 2, 0.25}}));
}

TEST(DxfReader, LooksLikeDxf) {
  struct Case {
    std::string bytes;
    bool dxf;
  };
  // Padded codes and a leading comment are accepted. Binary DXF is refused here too, since only
  // the text form can be read.
  for (const Case& c : std::vector<Case>{{"  0\r\nSECTION\r\n  2\r\nHEADER\r\n", true},
                                         {"999\ncomment\n0\nSECTION\n2\nENTITIES\n", true},
                                         {"AutoCAD Binary DXF\r\n", false},
                                         {"AC1018\0\0\0", false},
                                         {"hello world", false},
                                         {"", false}}) {
    EXPECT_EQ(Looks_Like_Dxf(c.bytes), c.dxf) << c.bytes;
  }
  // The head of a file is enough, even when it ends inside the header.
  EXPECT_TRUE(Looks_Like_Dxf(testing::Dxf_Text(testing::Sample_Drawing()).substr(0, 300)));
}

TEST(DxfReader, MissingFileIsAnError) {
  DxfReadResult result = Read_Dxf_File("/nonexistent/x.dxf");
  EXPECT_FALSE(result.drawing);
  // The message has to contain the path, so that whoever sees it knows which file could not be
  // read.
  EXPECT_THAT(result.error, HasSubstr("/nonexistent/x.dxf"));
}

}  // namespace
}  // namespace vever::cadhost
