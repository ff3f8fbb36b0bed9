// Text size, alignment, rotation and fonts, checked on rendered pixels.
#include <cmath>

#include "cadhost/model/entity_geometry.h"
#include "render/font_map.h"
#include "render/scene.h"
#include "render/text_layout.h"
#include "render_fixture.h"

namespace vever::render {
namespace {

using namespace cadhost;
using testing::Ink_Box;
using testing::Render;
using testing::View;

Text Make_Text(std::string s, Point at, HAlign h = HAlign::Left, VAlign v = VAlign::Baseline) {
  Text t;
  t.text = std::move(s);
  t.height = 5;
  t.halign = h;
  t.valign = v;
  t.insertion = at;
  t.alignment_point = at;
  return t;
}

Box Ink_Of(const Text& text, const Drawing& base = {}) {
  Drawing d = base;
  d.model_space = {text};
  const View view;
  return Ink_Box(Render(d, view), view);
}

TEST(RenderText, HeightIsCapHeightOnTheBaseline) {
  const Box ink = Ink_Of(Make_Text("HEH", {10, 50}));
  EXPECT_NEAR(ink.min_y, 50, 0.15);
  EXPECT_NEAR(ink.max_y, 55, 0.15);
  EXPECT_NEAR(ink.min_x, 10, 0.8);
}

TEST(RenderText, HorizontalAlignmentOnTheAlignmentPoint) {
  const Box left = Ink_Of(Make_Text("HEH", {50, 50}));
  const Box right = Ink_Of(Make_Text("HEH", {50, 50}, HAlign::Right));
  const Box centre = Ink_Of(Make_Text("HEH", {50, 50}, HAlign::Center));
  EXPECT_GT(left.min_x, 49.5);
  EXPECT_LT(right.max_x, 50.1);
  EXPECT_GT(right.max_x, 49.2);
  EXPECT_LT(right.min_x, 40);
  EXPECT_LT(centre.min_x, 46);
  EXPECT_GT(centre.max_x, 54);
  EXPECT_NEAR((centre.min_x + centre.max_x) / 2, 50, 0.3);
  // The first point is ignored once an alignment is set.
  Text moved = Make_Text("HEH", {10, 10}, HAlign::Right);
  moved.alignment_point = {50, 50};
  EXPECT_NEAR(Ink_Of(moved).max_x, right.max_x, 1e-9);
}

TEST(RenderText, VerticalAlignmentsAndMiddle) {
  struct Case {
    HAlign h;
    VAlign v;
    double expect_min_y, expect_max_y;
  };
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, 45, 50},
      {HAlign::Left, VAlign::Middle, 47.5, 52.5},
      {HAlign::Middle, VAlign::Baseline, 47.5, 52.5},
      {HAlign::Center, VAlign::Top, 45, 50},
  };
  for (const Case& c : cases) {
    const Box ink = Ink_Of(Make_Text("HEH", {50, 50}, c.h, c.v));
    EXPECT_NEAR(ink.min_y, c.expect_min_y, 0.2) << int(c.h) << "/" << int(c.v);
    EXPECT_NEAR(ink.max_y, c.expect_max_y, 0.2) << int(c.h) << "/" << int(c.v);
  }
  const Box bottom = Ink_Of(Make_Text("HEH", {50, 50}, HAlign::Left, VAlign::Bottom));
  EXPECT_GT(bottom.min_y, 50.3) << "baseline lifted by the descent";
  const Box middle = Ink_Of(Make_Text("HEH", {50, 50}, HAlign::Middle));
  EXPECT_NEAR((middle.min_x + middle.max_x) / 2, 50, 0.3);
}

TEST(RenderText, FitAndAlignedRunBetweenTheirTwoPoints) {
  for (HAlign h : {HAlign::Fit, HAlign::Aligned}) {
    Text t = Make_Text("HEH", {20, 50}, h);
    t.alignment_point = {80, 50};
    const Box ink = Ink_Of(t);
    // The advance runs from point to point; the ink stops short by the side bearings.
    EXPECT_NEAR((ink.min_x + ink.max_x) / 2, 50, 0.3) << int(h);
    EXPECT_GT(ink.max_x - ink.min_x, 50) << int(h);
    EXPECT_LT(ink.max_x, 80) << int(h);
    EXPECT_NEAR(ink.min_y, 50, 0.15) << int(h);
    if (h == HAlign::Fit) {
      EXPECT_NEAR(ink.max_y, 55, 0.15);
    } else {
      EXPECT_GT(ink.max_y, 60);  // the height grows with the width
    }
  }
}

TEST(RenderText, RotatedTextRunsUpwards) {
  Text t = Make_Text("HEHEH", {50, 20});
  t.rotation = M_PI / 2;
  const Box ink = Ink_Of(t);
  EXPECT_NEAR(ink.min_y, 20, 0.8);
  EXPECT_GT(ink.max_y, 35);
  EXPECT_NEAR(ink.max_x, 50, 0.15);  // the baseline is the right edge
  EXPECT_NEAR(ink.min_x, 45, 0.15);
}

TEST(RenderText, WidthFactorStretchesAndObliqueShears) {
  const Box plain = Ink_Of(Make_Text("HEH", {10, 50}));
  Text wide = Make_Text("HEH", {10, 50});
  wide.width_factor = 2;
  const Box stretched = Ink_Of(wide);
  EXPECT_NEAR(stretched.max_x - stretched.min_x, 2 * (plain.max_x - plain.min_x), 0.4);
  EXPECT_NEAR(stretched.max_y, plain.max_y, 0.1);
  Text slanted = Make_Text("H", {10, 50});
  slanted.oblique = M_PI / 12;
  const Box upright = Ink_Of(Make_Text("H", {10, 50}));
  const Box sheared = Ink_Of(slanted);
  EXPECT_NEAR(sheared.max_x - upright.max_x, 5 * std::tan(M_PI / 12), 0.25);
  EXPECT_NEAR(sheared.min_x, upright.min_x, 0.15);
}

TEST(RenderText, ChineseTextDrawsWithTheMappedFont) {
  Drawing d;
  d.text_styles.push_back({"FST", "simfang.ttf", "", 0.7, 0, 0});
  Text t = Make_Text("工程地质剖面图", {10, 50});
  t.style = "fst";
  const Box ink = Ink_Of(t, d);
  ASSERT_TRUE(ink.Valid());
  EXPECT_GT(ink.max_x - ink.min_x, 7 * 4.5);  // seven full-width characters, each at least cap height wide
  EXPECT_GT(ink.max_y, 54);

  Ensure_Gui_Application();
  // The installed face or our build of it.
  EXPECT_TRUE(Font_For_File("simfang.ttf").font.family().endsWith("Serif CJK SC"));
  EXPECT_TRUE(Font_For_File("SIMHEI.TTF").font.family().endsWith("Sans CJK SC"));
}

// A glyph sheared or stretched far out of shape (an oblique of 90°, a text in a block scaled very
// unevenly) is still drawn, as its outline, and the texts beside it as before.
TEST(RenderText, GlyphsFarOutOfShapeAreDrawnWithoutHarm) {
  struct Case {
    const char* what;
    double oblique_degrees, x_scale, y_scale, rotation_degrees;
  };
  const Case cases[] = {
      {"oblique 90°", 90, 1, 1, 0},
      {"oblique -89.9999°", -89.9999, 1, 1, 0},
      {"block scaled 1e6 by 1e-6 about a turned text", 0, 1e6, 1e-6, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d;
    Text odd;
    odd.text = "(";
    odd.height = 5;
    odd.oblique = c.oblique_degrees * M_PI / 180;
    odd.rotation = c.rotation_degrees * M_PI / 180;
    BlockDef block;
    block.name = "ODD";
    block.entities.push_back(odd);
    d.blocks.push_back(block);
    BlockRef ref;
    ref.block_name = "ODD";
    ref.insertion = {20, 60};
    ref.x_scale = c.x_scale;
    ref.y_scale = c.y_scale;
    d.model_space.push_back(ref);
    Text plain;
    plain.text = "H";
    plain.height = 10;
    plain.insertion = {70, 10};
    d.model_space.push_back(plain);

    const View view{0, 0, 100, 100, 1};
    const QImage image = Render(d, view);
    EXPECT_GT(testing::Ink_Count(image, view, testing::Box_Of(69, 9, 80, 21)), 20);
  }
}

// Fonts are kept per face, not per font file named: a drawing may name any number of font files,
// and a long-running process drawing such drawings must not keep a font for each.
TEST(RenderText, FontFilesOfOneFaceShareOneFont) {
  Ensure_Gui_Application();
  const FontInfo& sans = Font_For_File("simhei.ttf");
  for (const char* file : {"hztxt.shx", "no such font 1.shx", "no such font 2.ttf", "SIMHEI.TTF"})
    EXPECT_EQ(&Font_For_File(file), &sans) << file;
}

// Our build of a CJK face keeps every glyph of the installed one: texts look the same.
TEST(RenderText, DerivedFacesDrawLikeTheInstalledOnes) {
  Ensure_Gui_Application();
  for (const char* file : {"simhei.ttf", "simsun.ttf"}) {
    QFont derived = Font_For_File(file).font;
    if (!derived.family().startsWith("Vever")) GTEST_SKIP() << "built without the derived CJK faces";
    QFont installed = derived;
    installed.setFamily(derived.family().replace("Vever", "Noto"));
    QImage images[2];
    for (int i = 0; i < 2; ++i) {
      images[i] = QImage(1600, 260, QImage::Format_RGB32);
      images[i].fill(Qt::white);
      QPainter painter(&images[i]);
      painter.setFont(i == 0 ? derived : installed);
      painter.drawText(QPointF(5, 220), QString::fromUtf8("水位 工程 剖面 比例 龙 ZK1 γ°±"));
    }
    EXPECT_EQ(images[0], images[1]) << file;
  }
}

TEST(RenderText, ExtentsCoverTheText) {
  Drawing d;
  d.model_space.push_back(Make_Text("HEHEH", {10, 50}, HAlign::Right));
  const Extents e = Drawing_Extents(d);
  ASSERT_TRUE(e.valid);
  EXPECT_LT(e.min_x, -5);
  EXPECT_NEAR(e.max_x, 10, 0.6);
  EXPECT_NEAR(e.max_y, 55, 0.3);
}

// The model's box of a text, which picks and the DXF extents use, holds every inked pixel of the
// text as the renderer draws it, and is not much larger.
TEST(RenderText, InkLiesInsideTheModelsBox) {
  Drawing base;
  TextStyle fangsong;
  fangsong.name = "FST";
  fangsong.font_file = "simfang.ttf";
  base.text_styles.push_back(fangsong);
  struct Case {
    const char* text;
    HAlign h;
    VAlign v;
    double rotation_degrees;
    const char* style;
  };
  const Case cases[] = {
      {"龙溪水库工程", HAlign::Left, VAlign::Baseline, 0, "Standard"},
      {"龙溪水库工程", HAlign::Center, VAlign::Middle, 0, "FST"},
      {"ZK1 depth 12.5m", HAlign::Left, VAlign::Baseline, 0, "Standard"},
      {"Wig jpqy_ f", HAlign::Right, VAlign::Top, 0, "FST"},
      {"中风化 ZK2 (12.5m)", HAlign::Middle, VAlign::Baseline, 0, "Standard"},
      {"强风化下限 γ°±", HAlign::Left, VAlign::Bottom, 30, "FST"},
      {"第四系 Q4", HAlign::Right, VAlign::Baseline, -60, "Standard"},
      {"剖面 1-1'", HAlign::Center, VAlign::Top, 90, "FST"},
      {"比例 1:500", HAlign::Aligned, VAlign::Baseline, 0, "Standard"},
      {"高程(m)", HAlign::Fit, VAlign::Baseline, 0, "FST"},
  };
  const View view;
  const QImage blank = Render(Drawing{}, view);
  for (const Case& c : cases) {
    Text text = Make_Text(c.text, {30, 50}, c.h, c.v);
    text.alignment_point = c.h == HAlign::Aligned || c.h == HAlign::Fit ? Point{70, 50} : Point{50, 50};
    text.rotation = c.rotation_degrees * M_PI / 180;
    text.style = c.style;
    text.width_factor = 0.8;
    text.oblique = c.rotation_degrees == 30 ? 0.26 : 0;
    Drawing d = base;
    d.model_space = {text};
    const QImage image = Render(d, view);
    ASSERT_NE(image, blank) << c.text;
    cadhost::DrawingGeometry geometry(d);
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (!testing::Is_Ink(image.pixel(x, y))) continue;
        const QPointF p = view.To_Drawing(x, y);
        // A pixel's centre may lie up to a pixel outside where antialiasing reaches it.
        if (*geometry.Distance_To(text, {p.x(), p.y()}) > 1.0 / view.px_per_unit) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << c.text;
    if (c.rotation_degrees != 0) continue;
    const Box model = geometry.Entity_Box(text), ink = Ink_Box(image, view);
    // The cells keep the side bearings of the glyphs, up to a fifth of the height.
    const double slack = 0.25 * text.height;
    EXPECT_NEAR(model.min_x, ink.min_x, slack) << c.text;
    EXPECT_NEAR(model.max_x, ink.max_x, slack) << c.text;
    EXPECT_NEAR(model.min_y, ink.min_y, slack) << c.text;
    EXPECT_NEAR(model.max_y, ink.max_y, slack) << c.text;
  }
}

TEST(FontMapping, StyleFontFilesToInstalledFamilies) {
  struct Case {
    const char* file;
    const char* family;
  };
  const Case cases[] = {
      {"simfang.ttf", "Noto Serif CJK SC"},  {"C:\\Windows\\Fonts\\SIMSUN.TTC", "Noto Serif CJK SC"},
      {"simkai.ttf", "Noto Serif CJK SC"},   {"simli.ttf", "Noto Serif CJK SC"},
      {"stxinwei.ttf", "Noto Serif CJK SC"}, {"simhei.ttf", "Noto Sans CJK SC"},
      {"txt", "Noto Sans CJK SC"},           {"romans.shx", "Noto Sans CJK SC"},
      {"unknown.ttf", "Noto Sans CJK SC"},
  };
  for (const Case& c : cases) EXPECT_EQ(Family_For_Font_File(c.file), c.family) << c.file;
}

// Outlines for vector files: each glyph is outlined once per scene, and every use of it, the first
// and the repeated ones, stands at its own position.
TEST(TextOutlines, RepeatedGlyphsKeepTheirPositions) {
  ASSERT_TRUE(Ensure_Gui_Application());
  Drawing drawing;
  Scene scene(drawing);
  const QRawFont font = Font_For_File("txt").raw;
  ASSERT_TRUE(font.isValid());
  const QList<quint32> zero = font.glyphIndexesForString("0");
  ASSERT_EQ(zero.size(), 1);
  QGlyphRun run;
  run.setRawFont(font);
  run.setGlyphIndexes({zero[0], zero[0], zero[0]});
  run.setPositions({QPointF(0, 0), QPointF(40, 0), QPointF(80, 10)});
  const QPainterPath glyph = font.pathForGlyph(zero[0]);
  for (int pass = 0; pass < 2; ++pass) {  // the second from the scene's outlines
    QPainterPath want = glyph;
    want.addPath(glyph.translated(40, 0));
    want.addPath(glyph.translated(80, 10));
    const QPainterPath got = scene.Run_Outline(run);
    EXPECT_EQ(got.fillRule(), Qt::WindingFill);
    EXPECT_EQ(got.elementCount(), want.elementCount());
    EXPECT_EQ(got.boundingRect(), want.boundingRect()) << "pass " << pass;
  }
}

}  // namespace
}  // namespace vever::render
