/*
 * Checks the DXF writer's output tag by tag, through the reader and with outside checkers. Most
 * tests build a drawing or take the sample, write it with Dxf_Text and look up codes in the tags
 * of one record. Others save to a scratch folder to check that a failed save leaves the old file
 * and no temporary behind. The thread tests compare output from several threads with that of one
 * thread, on a drawing of more than 10,000 entities. The program comment and the locale are shared
 * by the whole process, so the tests that set them put them back.
 */
#include "cadhost/dxf/dxf_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <set>

#include "base/atomic_file.h"
#include "cadhost/dxf/dxf_reader.h"
#include "common/child_process.h"
#include "common/temp_folder.h"
#include "dxf_test_support.h"

namespace vever::cadhost {
namespace {

using testing::Dxf_Text;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::Record_Of;
using testing::Sample_Drawing;
using testing::Tag;
using testing::Tags_Of;
using testing::Values_Of;

std::string Value(const std::vector<Tag>& record, int code) {
  auto values = Values_Of(record, code);
  return values.empty() ? "<none>" : values.front();
}

TEST(DxfWriter, SampleDrawingPassesEzdxfAuditAndLint) {
  vever::testing::TempFolder scratch("vever_dxf_referee");
  const std::filesystem::path dir = scratch.Path();
  for (bool ansi_1252 : {false, true}) {
    std::string file = (dir / (ansi_1252 ? "sample_1252.dxf" : "sample_936.dxf")).string();
    ASSERT_TRUE(
        Save_Dxf(Sample_Drawing(), file, DxfWriteOptions{ansi_1252, "vever 1.2.3 (commit 89abcde)"}).ok);
    // ezdxf does not decode \U+ escapes and rejects such table names, so the ANSI_1252 file is linted only.
    for (const char* tool : {"check_dxf.py", "dxf_lint.py"}) {
      if (ansi_1252 && std::string(tool) == "check_dxf.py") continue;
      // A missing tool skips the rest of the test, not just this one check.
      testing::ToolRun run = testing::Run_Checker(tool, file);
      if (!run.available)
        GTEST_SKIP() << tool << " or python3-ezdxf is not installed; the referee check is skipped";
      EXPECT_EQ(run.exit_code, 0) << tool << " on " << file << ":\n" << run.output;
    }
  }
}

// With no content at all, the file must still satisfy the lint.
TEST(DxfWriter, EmptyDrawingPassesLint) {
  vever::testing::TempFolder scratch("vever_dxf_empty");
  const std::filesystem::path dir = scratch.Path();
  std::string file = (dir / "empty.dxf").string();
  ASSERT_TRUE(Save_Dxf(Drawing{}, file).ok);
  testing::ToolRun run = testing::Run_Checker("dxf_lint.py", file);
  if (!run.available) GTEST_SKIP() << "dxf_lint.py is not available";
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

TEST(DxfWriter, StringsAreGbkWithEscapesForTheRest) {
  Drawing d;
  Text text;
  // The emoji is U+1F600. Less 0x10000 that leaves 0xF600, whose upper ten bits, 0x3D, give D83D
  // and whose lower ten, 0x200, give DE00.
  text.text = "中 Ø 😀";
  d.model_space.push_back(text);
  auto record = Record_Of(Tags_Of(Dxf_Text(d)), "TEXT");
  // 中 is D6D0 in GBK; Ø has no GBK code; the emoji goes as a UTF-16 surrogate pair.
  EXPECT_EQ(Value(record, 1), "\xD6\xD0 \\U+00D8 \\U+D83D\\U+DE00");

  // With ANSI_1252 everything beyond ASCII is escaped, even Ø, which that code page could hold.
  auto ascii = Record_Of(Tags_Of(Dxf_Text(d, DxfWriteOptions{true})), "TEXT");
  EXPECT_EQ(Value(ascii, 1), "\\U+4E2D \\U+00D8 \\U+D83D\\U+DE00");
  EXPECT_THAT(Dxf_Text(d, DxfWriteOptions{true}), HasSubstr("ANSI_1252"));
  EXPECT_THAT(Dxf_Text(d), HasSubstr("ANSI_936"));
}

TEST(DxfWriter, TextCodesAndLineBreaksCannotCorruptTheFile) {
  struct Case {
    std::string text, written;
  };
  // A single percent sign stays, but in "%%d" each sign becomes "%%%", six in all, so that it is
  // not taken for a degree code. A raw line break would split the value over two lines and shift
  // every later pair. In text that looks like an escape only the backslash is replaced, by its own
  // code 005C, and "U+1234" follows unchanged.
  for (const Case& c : std::vector<Case>{{"50%", "50%"},
                                         {"%%d", "%%%%%%d"},
                                         {"a\nb", "a\\U+000Ab"},
                                         {"path\\U+1234", "path\\U+005CU+1234"}}) {
    Drawing d;
    Text text;
    text.text = c.text;
    d.model_space.push_back(text);
    EXPECT_EQ(Value(Record_Of(Tags_Of(Dxf_Text(d)), "TEXT"), 1), c.written) << c.text;
  }
}

TEST(DxfWriter, NumbersUseThePointWhateverTheLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because the next setlocale call may overwrite the string that the pointer
  // refers to.
  std::string saved = previous ? previous : "C";
  // Where this locale is not installed the check still runs, but under the locale already set; the
  // failure message says so.
  bool comma_locale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  Drawing d;
  Circle circle;
  circle.radius = 0.5;
  d.model_space.push_back(circle);
  std::string text = Dxf_Text(d);
  // Restored before the check, so that later tests do not run with a decimal comma.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(Value(Record_Of(Tags_Of(text), "CIRCLE"), 40), "0.5")
      << (comma_locale ? "" : "(no de_DE locale here)");
}

// Fit with Top shows that the vertical code is dropped for Fit: 72 is 5 and 73 is missing.
TEST(DxfWriter, TextAlignmentCodes) {
  struct Case {
    HAlign h;
    VAlign v;
    std::string code72, code73;
    bool has_11;
  };
  // A justification of 0 is the default and left out.
  for (const Case& c : std::vector<Case>{{HAlign::Left, VAlign::Baseline, "<none>", "<none>", false},
                                         {HAlign::Center, VAlign::Middle, "1", "2", true},
                                         {HAlign::Right, VAlign::Top, "2", "3", true},
                                         {HAlign::Fit, VAlign::Top, "5", "<none>", true}}) {
    Drawing d;
    Text text;
    text.insertion = {1, 2};
    if (c.has_11) text.alignment_point = {3, 4};
    text.halign = c.h;
    text.valign = c.v;
    text.rotation = testing::Radians(90);
    d.model_space.push_back(text);
    auto record = Record_Of(Tags_Of(Dxf_Text(d)), "TEXT");
    EXPECT_EQ(Value(record, 72), c.code72);
    EXPECT_EQ(Value(record, 73), c.code73);
    EXPECT_EQ(Value(record, 11), c.has_11 ? "3" : "<none>");
    EXPECT_EQ(Value(record, 50), "90");
    // Width factor and oblique angle are written even at 1 and 0, unlike the rotation and the two
    // justifications.
    EXPECT_EQ(Value(record, 41), "1");
    EXPECT_EQ(Value(record, 51), "0");
    // 73 belongs to the second AcDbText subclass.
    EXPECT_THAT(Values_Of(record, 100), ElementsAre("AcDbEntity", "AcDbText", "AcDbText"));
    // With 73 left out, the record ends with the second subclass marker itself.
    EXPECT_EQ(record.back().code, c.code73 == "<none>" ? 100 : 73);
  }
}

// Angles that are no whole number of degrees, alternating: each text keeps its own exact rotation.
TEST(DxfWriter, AlternatingAnglesEachReadBackExactly) {
  Drawing d;
  // atan2(1, 0.001) is about 89.94 degrees. Equal angles are kept apart by different ones, and 0.3
  // also occurs with its sign reversed, so a value carried over from a neighbouring text would
  // show.
  const double angles[] = {std::atan2(1.0, 1e-3), 0.3, std::atan2(1.0, 1e-3), -0.3, 0.3};
  for (double angle : angles) {
    Text text;
    text.props.handle = d.New_Handle();
    text.text = "t";
    text.insertion = text.alignment_point = {1, 2};
    text.rotation = angle;
    d.model_space.push_back(text);
  }
  const DxfReadResult back = Read_Dxf(Dxf_Text(d));
  ASSERT_TRUE(back.drawing) << back.error;
  // The sizes must agree before the loop indexes the entities that were read.
  ASSERT_EQ(back.drawing->model_space.size(), std::size(angles));
  for (std::size_t i = 0; i < std::size(angles); ++i) {
    // Compared without a tolerance: the angle must survive the way to degrees and back to the last
    // bit.
    EXPECT_EQ(std::get<Text>(back.drawing->model_space[i]).rotation, angles[i]) << i;
  }
}

// Values every reader assumes are not written, and the drawing reads back the same without them.
TEST(DxfWriter, DefaultValuesAreLeftOutAndReadBack) {
  Drawing d = Sample_Drawing();
  LwPolyline open;
  open.props.handle = d.New_Handle();
  // Only the middle vertex has a width, from 0 to 1.5, so codes 40 and 41 must each appear once.
  open.vertices = {{{0, 0}, 0, 0, 0}, {{5, 0}, 0, 1.5, 0}, {{5, 5}, 0, 0, 0}};
  BlockRef plain;
  plain.props.handle = d.New_Handle();
  plain.block_name = d.blocks.front().name;
  plain.insertion = {3, 4};
  Text level;
  level.props.handle = d.New_Handle();
  level.text = "level";
  level.insertion = level.alignment_point = {1, 2};
  // Replaces the sample's entities, so the first record of each type is the one built here.
  d.model_space = {open, plain, level};
  const std::string file = Dxf_Text(d);
  const auto tags = Tags_Of(file);

  const auto pline = Record_Of(tags, "LWPOLYLINE");
  EXPECT_EQ(Value(pline, 70), "<none>");
  EXPECT_THAT(Values_Of(pline, 40), ElementsAre("0"));  // only the vertex with a width
  EXPECT_THAT(Values_Of(pline, 41), ElementsAre("1.5"));
  const auto insert = Record_Of(tags, "INSERT");
  // Scales of 1 and a rotation of 0 are left out.
  for (int code : {41, 42, 43, 50}) EXPECT_EQ(Value(insert, code), "<none>") << code;
  const auto text = Record_Of(tags, "TEXT");
  for (int code : {50, 72, 73}) EXPECT_EQ(Value(text, code), "<none>") << code;

  const DxfReadResult back = Read_Dxf(file);
  ASSERT_TRUE(back.drawing) << back.error;
  // The defaults must be filled in again on reading, or the entities would differ here.
  EXPECT_EQ(back.drawing->model_space, d.model_space);
}

TEST(DxfWriter, PolylineCountFirstAndWidthsPerVertex) {
  Drawing sample = Sample_Drawing();
  auto record = Record_Of(Tags_Of(Dxf_Text(sample)), "LWPOLYLINE");
  auto subclass = std::find_if(record.begin(), record.end(),
                               [](const Tag& t) { return t.code == 100 && t.value == "AcDbPolyline"; });
  // The checks below look at the tag after the marker, so the marker has to be there.
  ASSERT_NE(subclass, record.end());
  // The vertex count must follow the subclass marker directly, before the flags and the vertices.
  EXPECT_EQ((subclass + 1)->code, 90);
  EXPECT_EQ((subclass + 1)->value, "3");
  EXPECT_EQ(Value(record, 70), "1");
  // Each of the three vertices has a width other than zero at one end at least, so each gets both
  // codes, zeros included. Only the second has a bulge, so 42 appears once.
  EXPECT_THAT(Values_Of(record, 40), ElementsAre("0", "2", "1"));
  EXPECT_THAT(Values_Of(record, 41), ElementsAre("2", "0", "1"));
  EXPECT_THAT(Values_Of(record, 42), ElementsAre("0.5"));
  EXPECT_EQ(Value(record, 6), "DASHDOT");
  EXPECT_EQ(Value(record, 62), "1");
  EXPECT_EQ(Value(record, 48), "2");

  auto line = Record_Of(Tags_Of(Dxf_Text(sample)), "LINE");  // by layer in every respect
  // Linetype, color and linetype scale are left out when the entity follows its layer or has a
  // scale of 1.
  EXPECT_EQ(Value(line, 6), "<none>");
  EXPECT_EQ(Value(line, 62), "<none>");
  EXPECT_EQ(Value(line, 48), "<none>");
}

TEST(DxfWriter, HatchCarriesItsScaledPatternLines) {
  auto tags = Tags_Of(Dxf_Text(Sample_Drawing()));
  // The sample holds two hatches; the pattern name under code 2 tells them apart.
  auto hatch = Record_Of(tags, "HATCH", 2, "CODE12");
  EXPECT_EQ(Value(hatch, 70), "0");
  EXPECT_EQ(Value(hatch, 76), "2");
  EXPECT_EQ(Value(hatch, 92), "3");
  EXPECT_EQ(Value(hatch, 52), "30");
  EXPECT_EQ(Value(hatch, 41), "2");
  EXPECT_EQ(Value(hatch, 78), "2");
  // Angles are kept in radians and written in degrees, one per pattern line.
  EXPECT_THAT(Values_Of(hatch, 53), ElementsAre("120", "30"));
  EXPECT_THAT(Values_Of(hatch, 45), ElementsAre("-10.928", "0"));
  EXPECT_THAT(Values_Of(hatch, 46), ElementsAre("2.928", "4"));
  // The first line has two dashes and the second none, so the two values of code 49 both belong to
  // the first.
  EXPECT_THAT(Values_Of(hatch, 79), ElementsAre("2", "0"));
  EXPECT_THAT(Values_Of(hatch, 49), ElementsAre("8", "-8"));

  auto solid = Record_Of(tags, "HATCH", 2, "SOLID");
  EXPECT_EQ(Value(solid, 70), "1");
  EXPECT_EQ(Value(solid, 76), "1");
  EXPECT_EQ(Value(solid, 72), "1");  // the loop has bulges
  EXPECT_THAT(Values_Of(solid, 42), ElementsAre("0", "0.5", "0"));
  // A solid hatch carries no count of pattern lines at all, not even a zero.
  EXPECT_EQ(Value(solid, 78), "<none>");
}

TEST(DxfWriter, TablesHoldLinetypeDashesLayersAndFonts) {
  auto tags = Tags_Of(Dxf_Text(Sample_Drawing()));
  auto linetype = Record_Of(tags, "LTYPE", 2, "DASHDOT");
  EXPECT_EQ(Value(linetype, 73), "4");
  // The total length adds the dashes without their signs: 2 + 1 + 0 + 1 = 4.
  EXPECT_EQ(Value(linetype, 40), "4");
  EXPECT_THAT(Values_Of(linetype, 49), ElementsAre("2", "-1", "0", "-1"));
  auto layer = Record_Of(tags, "LAYER", 2, "\xB5\xD8\xB2\xE3");  // 地层 in GBK
  EXPECT_EQ(Value(layer, 62), "3");
  EXPECT_EQ(Value(layer, 6), "DASHDOT");
  auto style = Record_Of(tags, "STYLE", 2, "FST");
  EXPECT_EQ(Value(style, 3), "simsun.ttf");
  EXPECT_EQ(Value(style, 41), "0.8");
  // A block needs an entry in the table of block records as well as its definition.
  EXPECT_FALSE(Record_Of(tags, "BLOCK_RECORD", 2, "MARK").empty());
  EXPECT_FALSE(Record_Of(tags, "BLOCK", 2, "MARK").empty());
}

// The program's comment opens the header, on one line whatever it holds, and reading ignores it.
TEST(DxfWriter, CommentLineOpensTheHeaderAndReadsBackAsNothing) {
  // The comment is given as empty here, so this text does not depend on the one set for the whole
  // program.
  const std::string plain = Dxf_Text(Sample_Drawing(), {.comment = ""});
  EXPECT_THAT(Values_Of(Tags_Of(plain), 999), ::testing::IsEmpty());
  // Applies to later writes that use the default options. The line break and the Chinese text
  // check that the comment is escaped and encoded like other strings.
  Set_Program_Comment("vever 1.2.3 (commit 89abcde)\n工程");
  const std::string commented = Dxf_Text(Sample_Drawing());
  // Cleared at once, because the setting outlives this test and would add a tag to the files of
  // later ones.
  Set_Program_Comment("");
  const auto tags = Tags_Of(commented);
  // Guards the fixed positions below: the section start, its name and then the comment.
  ASSERT_GE(tags.size(), 4u);
  EXPECT_EQ(tags[1].value, "HEADER");
  EXPECT_EQ(tags[2].code, 999);
  EXPECT_EQ(tags[2].value, "vever 1.2.3 (commit 89abcde)\\U+000A\xB9\xA4\xB3\xCC");
  // The comment adds exactly one tag.
  EXPECT_EQ(tags.size(), Tags_Of(plain).size() + 1);
  const DxfReadResult read = Read_Dxf(commented);
  ASSERT_TRUE(read.drawing) << read.error;
  EXPECT_EQ(*read.drawing, *Read_Dxf(plain).drawing);
  EXPECT_TRUE(Looks_Like_Dxf(commented));
}

TEST(DxfWriter, HeaderNamesUnitsCodePageAndExtents) {
  std::string text = Dxf_Text(Sample_Drawing());
  auto header = Tags_Of(text);
  // Finds a header variable by name and returns the value that many tags later: 1 for a single
  // value or an x coordinate, 2 for the y coordinate after it.
  auto value_after = [&](const std::string& var, std::size_t offset = 1) {
    for (std::size_t i = 0; i + offset < header.size(); ++i) {
      if (header[i].code == 9 && header[i].value == var) return header[i + offset].value;
    }
    return std::string("<none>");
  };
  EXPECT_EQ(value_after("$ACADVER"), "AC1015");
  EXPECT_EQ(value_after("$INSUNITS"), "4");
  EXPECT_EQ(value_after("$MEASUREMENT"), "1");
  EXPECT_EQ(value_after("$CLAYER"), "\xB5\xD8\xB2\xE3");
  EXPECT_EQ(value_after("$TEXTSTYLE"), "FST");
  EXPECT_EQ(value_after("$EXTMIN"), "-7");     // the arc ends at x = -7
  EXPECT_EQ(value_after("$EXTMIN", 2), "-5");  // the arc's upper half: its circle would reach -7
  // The closing segment's width of 1 reaches above its corner at (50, 50); the bulged segment
  // before it tapers to nothing there.
  EXPECT_NEAR(std::stod(value_after("$EXTMAX", 2)), 50 + 0.5 / std::sqrt(2.0), 1e-9);
}

TEST(DxfWriter, HandlesAreUniqueAndBelowTheSeed) {
  Drawing d = Sample_Drawing();
  // The first holder keeps the handle and the second gets a new one; the last check of this test
  // confirms that the text in entry 0 is unchanged.
  Props_Of(d.model_space[1]).handle = Props_Of(d.model_space[0]).handle;  // taken twice
  Props_Of(d.model_space[2]).handle = "";                                 // missing
  Props_Of(d.model_space[3]).handle = "zz";                               // not hex
  auto tags = Tags_Of(Dxf_Text(d));
  std::set<unsigned long long> seen;
  unsigned long long seed = 0;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const Tag& t = tags[i];
    // The seed also has code 5, but it is the next free handle and not a handle of a record, so it
    // must not go into the set.
    bool is_seed = t.code == 5 && i > 0 && tags[i - 1].value == "$HANDSEED";
    if (is_seed) {
      seed = std::stoull(t.value, nullptr, 16);
    } else if (t.code == 5 || t.code == 105) {
      // Handles are compared as hexadecimal numbers, so two spellings of the same number count as
      // a repeat. Code 105 is the handle of a dimension style.
      EXPECT_TRUE(seen.insert(std::stoull(t.value, nullptr, 16)).second) << t.value;
    }
  }
  ASSERT_FALSE(seen.empty());
  // The set is sorted, so its last element is the highest handle in use; the seed must lie above
  // it.
  EXPECT_GT(seed, *seen.rbegin());
  // Handles the drawing gave stay as they were.
  EXPECT_EQ(Value(Record_Of(tags, "TEXT"), 5), Props_Of(d.model_space[0]).handle);
}

// The reference names a layer, a linetype and a block that the drawing does not define. The writer
// must add an entry for each, so that no name in the file points nowhere.
TEST(DxfWriter, DanglingNamesGetTableEntries) {
  Drawing d;
  BlockRef ref;
  ref.block_name = "GONE";
  ref.props.layer = "NEW";
  ref.props.linetype = "HIDDEN";
  d.model_space.push_back(ref);
  auto tags = Tags_Of(Dxf_Text(d));
  EXPECT_FALSE(Record_Of(tags, "LAYER", 2, "NEW").empty());
  EXPECT_FALSE(Record_Of(tags, "LTYPE", 2, "HIDDEN").empty());
  EXPECT_FALSE(Record_Of(tags, "BLOCK", 2, "GONE").empty());
}

TEST(DxfWriter, BlockThatContainsItselfIsRefused) {
  Drawing d;
  BlockRef to_b, to_a;
  to_b.block_name = "B";
  to_a.block_name = "a";  // names ignore case
  // A refers to B, and B refers to "a", which is A again. The cycle is found only if names are
  // compared without regard to case, and it must end in a failed status instead of endless
  // nesting.
  d.blocks.push_back({"A", {}, {Line{}, to_b}});
  d.blocks.push_back({"B", {}, {to_a}});
  std::ostringstream out;
  base::Status status = Write_Dxf(d, out);
  EXPECT_FALSE(status.ok);
  EXPECT_THAT(status.message, HasSubstr("contains itself"));
}

// Leaving the entity out is not a failure: Dxf_Text also expects the write to succeed.
TEST(DxfWriter, UnknownEntitiesAreLeftOut) {
  Drawing d;
  d.model_space.push_back(UnknownEntity{{}, "DIMENSION"});
  EXPECT_THAT(Dxf_Text(d), Not(HasSubstr("DIMENSION")));
}

TEST(DxfWriter, SavingReportsTheEntitiesLeftOut) {
  vever::testing::TempFolder scratch("vever_dxf_unknown");
  Drawing d;
  d.model_space.push_back(Line{{}, {0, 0}, {1, 1}});
  const base::Status plain = Save_Dxf(d, scratch.File("plain.dxf"));
  ASSERT_TRUE(plain.ok) << plain.message;
  EXPECT_TRUE(plain.warnings.empty());

  // One unknown entity each in model space, paper space and a block, so the count of 3 shows that
  // all three places are searched.
  d.model_space.push_back(UnknownEntity{{}, "SPLINE"});
  d.paper_space.push_back(UnknownEntity{{}, "SPLINE"});
  d.blocks.push_back({"B", {}, {UnknownEntity{{}, "MESH"}}});
  const base::Status saved = Save_Dxf(d, scratch.File("other.dxf"));
  ASSERT_TRUE(saved.ok) << saved.message;
  // A single warning covers everything left out, with a count per type.
  ASSERT_EQ(saved.warnings.size(), 1u);
  EXPECT_THAT(saved.warnings[0], HasSubstr("3 entities"));
  // MESH comes first in the text although it was added last.
  EXPECT_THAT(saved.warnings[0], HasSubstr("1 MESH, 2 SPLINE"));
  EXPECT_TRUE(std::filesystem::exists(scratch.File("other.dxf")));
}

TEST(DxfWriter, NonFiniteNumberIsAFailureAndKeepsTheOldFile) {
  Drawing d;
  Line line;
  line.end = {NAN, 1};
  d.model_space.push_back(line);
  std::ostringstream out;
  base::Status status = Write_Dxf(d, out);
  EXPECT_FALSE(status.ok);
  EXPECT_THAT(status.message, HasSubstr("finite"));

  vever::testing::TempFolder scratch("vever_dxf_nonfinite");
  const std::filesystem::path dir = scratch.Path();
  std::string file = (dir / "keep.dxf").string();
  { std::ofstream(file) << "old"; }
  // The save must fail before the target is replaced, so the old content is still there
  // afterwards.
  EXPECT_FALSE(Save_Dxf(d, file).ok);
  EXPECT_EQ(base::Read_File_Bytes(file).value_or(""), "old");
  // One entry in the folder means that no temporary file was left beside the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
            1);
}

// A stream that accepts only so many bytes, like a full disk.
class LimitedBuf : public std::streambuf {
 public:
  explicit LimitedBuf(std::size_t limit) : left_(limit) {}

 protected:
  // Takes what still fits and returns that count. A count below n makes the stream set its error
  // state, which is how the writer can notice the failure.
  std::streamsize xsputn(const char*, std::streamsize n) override {
    std::streamsize taken = std::min<std::streamsize>(n, static_cast<std::streamsize>(left_));
    left_ -= static_cast<std::size_t>(taken);
    return taken;
  }
  // No buffer is set up, so single characters arrive here one by one and count against the same
  // limit. Once it is used up, eof reports the failure.
  int_type overflow(int_type ch) override { return left_ > 0 ? (--left_, ch) : traits_type::eof(); }

 private:
  // Bytes that can still be accepted; it does not go below zero.
  std::size_t left_;
};

// Thousands of entities, so the threads split them into many pieces: 2D polylines (whose vertices
// take free handles) all along, among them entities without a handle and two with the same one,
// and paper space after model space.
Drawing Many_Entities_Drawing() {
  Drawing d = Sample_Drawing();
  // These point into d.model_space, so the copies are collected in a separate list first. Adding
  // them to d.model_space inside the loop could move its elements and leave the pointers dangling.
  const Entity* kinds[] = {&d.model_space[0], &d.model_space[1], &d.model_space[2],
                           &d.model_space[5], &d.model_space[7], &d.model_space[9]};
  std::vector<Entity> copies;
  for (int i = 0; i < 9000; ++i) {
    Entity e = *kinds[i % std::size(kinds)];
    // Multiples of 97, 0 among them, get no handle. Of the rest, 1001, 2002 and so on up to 8008
    // all get "101", and the others get a new one.
    Props_Of(e).handle = i % 97 == 0 ? "" : i % 1001 == 0 ? "101" : d.New_Handle();
    // Gives the polylines one to five vertices by repeating the first, so the number of extra
    // handles they need varies from piece to piece.
    if (auto* pline = std::get_if<Polyline2d>(&e)) pline->vertices.resize(1 + i % 5, pline->vertices[0]);
    if (auto* text = std::get_if<Text>(&e)) text->text = "孔 " + std::to_string(i);
    copies.push_back(std::move(e));
  }
  for (Entity& e : copies) d.model_space.push_back(std::move(e));
  for (int i = 0; i < 1500; ++i) {
    // Relies on entry 5 of the sample being the 2D polyline; std::get throws if it is anything
    // else.
    Polyline2d pline = std::get<Polyline2d>(d.model_space[5]);
    pline.props.handle = d.New_Handle();
    d.paper_space.push_back(std::move(pline));
  }
  return d;
}

TEST(DxfWriter, ThreadsWriteTheSameBytesAsOnePass) {
  const Drawing d = Many_Entities_Drawing();
  for (bool ansi_1252 : {false, true}) {
    DxfWriteOptions options{ansi_1252, "vever"};
    // A single thread gives the reference that the other counts must match.
    options.threads = 1;
    const std::string one_pass = Dxf_Text(d, options);
    for (int threads : {2, 3, 7}) {
      options.threads = threads;
      // Compared inside EXPECT_TRUE, so a mismatch does not print two very long files.
      EXPECT_TRUE(Dxf_Text(d, options) == one_pass) << threads << " threads, ANSI_1252 " << ansi_1252;
    }
  }
}

TEST(DxfWriter, ThreadsReportANonFiniteNumberAndAWriteError) {
  Drawing d = Many_Entities_Drawing();
  // Starts far into the list so that the bad number lies well behind the beginning. The loop below
  // stops at entry 6002: after the ten sample entities, every sixth copy is a line.
  std::size_t late_line = 6000;
  while (!std::holds_alternative<Line>(d.model_space[late_line])) ++late_line;
  std::get<Line>(d.model_space[late_line]).end = {1, INFINITY};
  DxfWriteOptions options;
  options.threads = 4;
  std::ostringstream out;
  EXPECT_THAT(Write_Dxf(d, out, options).message, HasSubstr("finite"));

  // Made finite again, so that only the stream can cause the next failure.
  std::get<Line>(d.model_space[late_line]).end = {1, 1};
  // Much less than this drawing needs, so the stream fails partway through the output.
  LimitedBuf full(100'000);
  std::ostream small(&full);
  EXPECT_FALSE(Write_Dxf(d, small, options).ok);
}

TEST(DxfWriter, WriteErrorsAreReported) {
  // The sample needs more than 1000 bytes, so the write runs into the limit.
  LimitedBuf buffer(1000);
  std::ostream out(&buffer);
  EXPECT_FALSE(Write_Dxf(Sample_Drawing(), out).ok);

  // A folder that does not exist must also give a failed status.
  EXPECT_FALSE(Save_Dxf(Sample_Drawing(), "/nonexistent-folder/x.dxf").ok);
}

TEST(DxfWriter, SaveReplacesTheFileAtomically) {
  vever::testing::TempFolder scratch("vever_dxf_save");
  const std::filesystem::path dir = scratch.Path();
  std::string file = (dir / "drawing.dxf").string();
  { std::ofstream(file) << "old"; }
  ASSERT_TRUE(Save_Dxf(Sample_Drawing(), file).ok);
  std::ostringstream expected;
  ASSERT_TRUE(Write_Dxf(Sample_Drawing(), expected).ok);
  // The saved file must hold the same bytes as a write to a stream, with nothing of the old
  // content left.
  EXPECT_EQ(base::Read_File_Bytes(file).value_or(""), expected.str());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
            1);
}

// The longest name a folder takes still saves: the temporary's name does not grow with it.
TEST(DxfWriter, SaveTakesTheLongestName) {
  vever::testing::TempFolder scratch("vever_dxf_name");
  // 251 characters and ".dxf" make 255, the usual limit for a file name on Linux. A temporary
  // named by adding to this name would be too long.
  const std::string file = scratch.File(std::string(251, 'p') + ".dxf");
  const base::Status saved = Save_Dxf(Sample_Drawing(), file);
  EXPECT_TRUE(saved.ok) << saved.message;
  EXPECT_EQ(scratch.Count_Entries(), 1);
}

// On a full disk the save fails with the system's reason, the old file whole and no temporary
// left.
TEST(DxfWriter, FullDiskSaysWhyAndKeepsTheOldFile) {
  vever::testing::TempFolder scratch("vever_dxf_full");
  const std::string file = scratch.Write("drawing.dxf", "old");
  const int code = vever::testing::Run_With_File_Size_Limit(2000, [&] {
    const base::Status saved = Save_Dxf(Sample_Drawing(), file);
    // The lambda's result comes back as a number, so both conditions, the failure and its message
    // with file name and reason, are folded into 0 for success or 1.
    return !saved.ok && saved.message.find("drawing.dxf: File too large") != std::string::npos ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(scratch.Read("drawing.dxf"), "old");
  EXPECT_EQ(scratch.Count_Entries(), 1);
}

}  // namespace
}  // namespace vever::cadhost
