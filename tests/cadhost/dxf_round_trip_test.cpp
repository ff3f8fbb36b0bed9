/*
 * Round-trip tests: a drawing is written as DXF text, read back and compared with what went in.
 * DrawingGenerator builds a drawing from a seed, filling the tables first because entities then
 * pick layers, linetypes and blocks from them by name. Write_And_Read passes a drawing through the
 * writer and the reader in memory. The remaining tests use the fixed sample, a drawing whose
 * polylines need many extra handles, a file from the test data folder and a small hand-written
 * file that repeats a handle.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "cadhost/dxf/dxf_reader.h"
#include "cadhost/dxf/dxf_writer.h"
#include "dxf_test_support.h"

namespace vever::cadhost {
namespace {

// Random drawings with every kind of content the writer stores.
class DrawingGenerator {
 public:
  // The seed fixes the whole sequence of draws, so a failing seed can be run again with the same
  // standard library.
  explicit DrawingGenerator(unsigned seed) : random_(seed) {}

  // The lists are filled in order of use: layers pick from the linetypes, entities from the layers
  // and linetypes, block references from the blocks. Picking from an empty list would ask for a
  // number between 0 and -1, which the distribution does not allow.
  Drawing Make() {
    Drawing d;
    // Braced lists evaluate from left to right, so the text is drawn before the dashes in each
    // entry.
    for (int i = 0; i < 3; ++i) d.linetypes.push_back({"LT" + std::to_string(i), Some_Text(), Dashes()});
    for (int i = 0; i < 4; ++i) {
      d.layers.push_back({"层" + std::to_string(i), Int(1, 255), Pick_Linetype(d), Int(0, Layer::kKeptFlags),
                          Int(0, 1) == 1});
    }
    TextStyle style;
    style.name = "FST";
    style.font_file = "simsun.ttf";
    style.bigfont_file = "hztxt.shx";
    style.width_factor = Real(0.5, 1.5);
    style.oblique = Angle();
    d.text_styles.push_back(style);
    for (int b = 0; b < 2; ++b) {
      BlockDef block{"块" + std::to_string(b), Any_Point(), {}};
      // Passing false keeps references out of blocks: the first block is built while d.blocks is
      // still empty, and the writer refuses a block that contains itself.
      for (int i = 0; i < 4; ++i) block.entities.push_back(Any_Entity(d, false));
      d.blocks.push_back(std::move(block));
    }
    for (int i = 0; i < 60; ++i) d.model_space.push_back(Any_Entity(d, true));
    for (int i = 0; i < 5; ++i) d.paper_space.push_back(Any_Entity(d, false));
    d.active_layer = d.layers[1].name;
    d.active_linetype = "LT1";
    d.active_text_style = "FST";
    return d;
  }

 private:
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  // About one angle in four is a whole number of degrees. The others range from -7 to 7 radians,
  // so negative angles and angles beyond a full turn of about 6.28 occur too.
  double Angle() { return Int(0, 3) == 0 ? testing::Radians(Int(0, 359)) : Real(-7, 7); }
  Point Any_Point() { return {Real(-1e4, 1e4), Real(-1e3, 1e3)}; }

  // Joins one to five pieces, so the text is not empty. Pieces such as "%%d" and "a\U+1234" look
  // like DXF text codes and must come back as plain characters.
  std::string Some_Text() {
    static const std::vector<std::string> pieces{"中风化",    "砂岩", "ZK12", " ",  "50%", "%%d", "😀", "Ø",
                                                 "a\\U+1234", "\\",   "€",    "テ", "é",   "{x}", "\t"};
    std::string text;
    for (int i = Int(1, 5); i > 0; --i) text += pieces[Int(0, static_cast<int>(pieces.size()) - 1)];
    return text;
  }
  std::vector<double> Dashes() {
    std::vector<double> dashes;
    // The count is drawn once, when the loop starts; 0 gives an empty list.
    for (int i = Int(0, 4); i > 0; --i) dashes.push_back(Real(-3, 3));
    return dashes;
  }
  std::string Pick_Linetype(const Drawing& d) {
    return d.linetypes[Int(0, static_cast<int>(d.linetypes.size()) - 1)].name;
  }

  // The drawing is not const because New_Handle changes it.
  EntityProps Props(Drawing& d) {
    EntityProps props;
    props.handle = d.New_Handle();
    props.layer = d.layers[Int(0, static_cast<int>(d.layers.size()) - 1)].name;
    props.color = Int(0, 3) == 0 ? kColorByLayer : Int(0, 256);
    props.linetype = Int(0, 1) == 0 ? "ByLayer" : Pick_Linetype(d);
    props.linetype_scale = Int(0, 1) == 0 ? 1.0 : Real(0.1, 10);
    return props;
  }

  std::vector<Vertex> Vertices() {
    std::vector<Vertex> vertices;
    for (int i = Int(2, 6); i > 0; --i) {
      // About one vertex in three gets a bulge, the last value; the others have exactly 0.
      vertices.push_back({Any_Point(), Real(0, 3), Real(0, 3), Int(0, 2) == 0 ? Real(-1, 1) : 0.0});
    }
    return vertices;
  }

  Entity Any_Entity(Drawing& d, bool with_blocks) {
    // Without blocks the draw stops at 8, so the default case, which picks from d.blocks, is
    // reached only by a 9.
    switch (Int(0, with_blocks ? 9 : 8)) {
      case 0: {
        Text t;
        t.props = Props(d);
        t.text = Some_Text();
        t.insertion = Any_Point();
        t.halign = static_cast<HAlign>(Int(0, 5));
        // Horizontal values 3 to 5 go with Baseline only. For Fit the writer leaves out the
        // vertical code, so another value could not be read back.
        t.valign = static_cast<int>(t.halign) >= 3 ? VAlign::Baseline : static_cast<VAlign>(Int(0, 3));
        if (t.halign != HAlign::Left || t.valign != VAlign::Baseline || Int(0, 1))
          t.alignment_point = Any_Point();
        t.height = Real(0.5, 10);
        t.rotation = Angle();
        t.width_factor = Real(0.3, 2);
        t.oblique = Angle();
        t.style = Int(0, 1) ? "FST" : "Standard";
        return t;
      }
      case 1:
        return LwPolyline{Props(d), Vertices(), Int(0, 1) == 1};
      case 2:
        return Polyline2d{Props(d), Vertices(), Int(0, 1) == 1};
      case 3: {
        Hatch h;
        h.props = Props(d);
        h.solid = Int(0, 3) == 0;
        h.pattern_name = h.solid ? "SOLID" : "CODE" + std::to_string(Int(1, 99));
        h.pattern_type = h.solid ? PatternType::Predefined : static_cast<PatternType>(Int(0, 2));
        // A solid hatch is written without pattern lines, so its scale, angle and lines stay at
        // their defaults.
        if (!h.solid) {
          h.pattern_scale = Real(0.1, 5);
          h.pattern_angle = Angle();
          for (int i = Int(1, 3); i > 0; --i)
            h.pattern_lines.push_back({Angle(), Any_Point(), Any_Point(), Dashes()});
        }
        for (int i = Int(1, 2); i > 0; --i) {
          HatchLoop loop;
          for (int k = Int(3, 6); k > 0; --k) loop.points.push_back(Any_Point());
          // Bulges are either missing altogether or one per point. A list of nothing but zeros can
          // occur and is not the same as an empty one.
          if (Int(0, 1)) {
            for (std::size_t k = 0; k < loop.points.size(); ++k)
              loop.bulges.push_back(Int(0, 1) ? Real(-1, 1) : 0.0);
          }
          h.loops.push_back(loop);
        }
        return h;
      }
      case 4:
        return Line{Props(d), Any_Point(), Any_Point()};
      case 5:
        return Circle{Props(d), Any_Point(), Real(0.1, 100)};
      case 6:
        // Both angles are drawn independently, so the end may lie below the start.
        return Arc{Props(d), Any_Point(), Real(0.1, 100), Angle(), Angle()};
      case 7:
        return Solid{Props(d), {Any_Point(), Any_Point(), Any_Point(), Any_Point()}};
      case 8:
        return PointEntity{Props(d), Any_Point()};
      default: {
        BlockRef r;
        r.props = Props(d);
        r.block_name = d.blocks[Int(0, static_cast<int>(d.blocks.size()) - 1)].name;
        r.insertion = Any_Point();
        r.x_scale = Real(0.1, 3);
        // The y scale is negative each time, so every generated reference is mirrored.
        r.y_scale = -Real(0.1, 3);
        r.rotation = Angle();
        return r;
      }
    }
  }

  // Shared by all draws: adding or moving one changes everything a seed produces after it.
  std::mt19937 random_;
};

DxfReadResult Write_And_Read(const Drawing& d, const DxfWriteOptions& options = {}) {
  return Read_Dxf(testing::Dxf_Text(d, options));
}

TEST(DxfRoundTrip, GeneratedDrawingsReadBackEqual) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    Drawing original = DrawingGenerator(seed).Make();
    for (bool ansi_1252 : {false, true}) {
      DxfReadResult result = Write_And_Read(original, DxfWriteOptions{ansi_1252});
      // Stops the test before a missing drawing is dereferenced.
      ASSERT_TRUE(result.drawing) << "seed " << seed << ": " << result.error;
      EXPECT_TRUE(*result.drawing == original) << "seed " << seed << (ansi_1252 ? " (ANSI_1252)" : "");
    }
  }
}

TEST(DxfRoundTrip, SampleDrawingReadsBackEqual) {
  Drawing original = testing::Sample_Drawing();
  DxfReadResult result = Write_And_Read(original);
  ASSERT_TRUE(result.drawing) << result.error;
  EXPECT_TRUE(*result.drawing == original);
  // The sample needs no repair on reading, so an issue here means that the writer or the sample
  // has changed.
  EXPECT_TRUE(result.issues.empty());
}

TEST(DxfRoundTrip, HandlesStayUniqueWhenTheFileNeedsMoreThanTheDrawingHas) {
  // Vertices and table records take handles of their own, here more than are free below next_handle.
  Drawing d;
  for (int i = 0; i < 50; ++i) {
    Polyline2d pline;
    pline.props.handle = d.New_Handle();
    // 50 polylines with 20 vertices each make 1000 vertices, against 50 handles given out by the
    // drawing.
    for (int k = 0; k < 20; ++k) pline.vertices.push_back({{double(k), double(i)}, 0, 0, 0});
    d.model_space.push_back(pline);
  }
  DxfReadResult result = Write_And_Read(d);
  ASSERT_TRUE(result.drawing) << result.error;
  Drawing& back = *result.drawing;
  EXPECT_EQ(back.model_space, d.model_space);
  // A new handle must lie clear of those the reader took over from the file.
  std::string fresh = back.New_Handle();
  for (auto& e : back.model_space) EXPECT_NE(Props_Of(e).handle, fresh);

  // Written again, the same file results.
  EXPECT_EQ(testing::Dxf_Text(back), testing::Dxf_Text(*Write_And_Read(back).drawing));
}

// The comparison starts from the first reading, not from the file's text, so whatever the reader
// changes on the way in does not count as a difference.
TEST(DxfRoundTrip, FileOfAnotherProgramIsStableAfterOneRewrite) {
  DxfReadResult first = Read_Dxf_File(std::string(VEVER_TEST_DATA) + "/dxf/ezdxf_mixed.dxf");
  ASSERT_TRUE(first.drawing) << first.error;
  DxfReadResult second = Write_And_Read(*first.drawing);
  ASSERT_TRUE(second.drawing) << second.error;
  EXPECT_TRUE(*second.drawing == *first.drawing);
}

// Two points share 2A and the third has no handle. All three must end up with different ones, 2A
// must survive on one of them, and the repair must be reported as an issue.
TEST(DxfRoundTrip, RepeatedHandlesFromAFileAreReplaced) {
  std::string file =
      "0\nSECTION\n2\nENTITIES\n0\nPOINT\n5\n2A\n0\nPOINT\n5\n2A\n0\nPOINT\n0\nENDSEC\n0\nEOF\n";
  DxfReadResult result = Read_Dxf(file);
  ASSERT_TRUE(result.drawing) << result.error;
  std::set<std::string> handles;
  for (auto& e : result.drawing->model_space) handles.insert(Props_Of(e).handle);
  EXPECT_EQ(handles.size(), 3u);
  EXPECT_TRUE(handles.count("2A"));
  EXPECT_FALSE(result.issues.empty());
}

}  // namespace
}  // namespace vever::cadhost
