// Plot styles: the colour each style plots, which entities count as areas, and whole exports.
#include "render/plot_style.h"

#include <QImage>
#include <QTemporaryDir>

#include "render/aci_colors.h"
#include "render_fixture.h"

namespace vever::render {
namespace {

using namespace cadhost;

TEST(PlotStyle, ColourOfEachStyle) {
  const QColor yellow = Aci_Rgb(2), red = Aci_Rgb(1), blue = Aci_Rgb(5), black(Qt::black);
  // The fill constant is a QRgb and becomes a QColor for the table. QColor equality also compares
  // the colour model, so a plotted colour left in HSV would differ from these RGB values even if
  // it looked the same.
  const QColor grey = QColor::fromRgb(kMonochromeFill);
  struct Case {
    PlotStyle style;
    QColor drawn;
    bool area;
    QColor plotted;
  } cases[] = {
      {PlotStyle::AsDrawn, yellow, false, yellow},
      {PlotStyle::AsDrawn, yellow, true, yellow},
      {PlotStyle::Monochrome, red, false, black},
      {PlotStyle::Monochrome, yellow, true, grey},
      {PlotStyle::Monochrome, black, true, grey},
      {PlotStyle::Print, blue, false, blue},     // dark enough already
      {PlotStyle::Print, red, false, red},       // luminance 0.21
      {PlotStyle::Print, yellow, true, yellow},  // areas keep their colour
      {PlotStyle::Print, black, false, black},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Plot_Color(c.drawn, c.style, c.area), c.plotted)
        << Plot_Style_Name(c.style) << " " << c.drawn.name().toStdString() << " area " << c.area;
  }
}

TEST(PlotStyle, PrintDarkensLightColoursToReadableKeepingTheirHue) {
  for (int aci : {2, 3, 4, 31, 51, 255}) {
    const QColor drawn = Aci_Rgb(aci);
    const QColor plotted = Plot_Color(drawn, PlotStyle::Print, false);
    SCOPED_TRACE(aci);
    // The first check guards the choice of colours: one already below the limit would pass through
    // unchanged and test nothing. The plotted colour must then land on the limit, not merely under
    // it, so lines are darkened no more than needed.
    EXPECT_GT(Relative_Luminance(drawn), kPrintMaxLuminance);
    EXPECT_NEAR(Relative_Luminance(plotted), kPrintMaxLuminance, 0.01);
    EXPECT_NEAR(plotted.hsvHueF(), drawn.hsvHueF(), 0.01);
  }
  // Yellow becomes olive: red and green alike, about 60 % of full.
  const QColor olive = Plot_Color(Aci_Rgb(2), PlotStyle::Print, false);
  EXPECT_EQ(olive.red(), olive.green());
  // At 60 % of full, a channel is about 0.319 in linear light; with the red and green weights,
  // 0.2126 + 0.7152, that gives a luminance near 0.296.
  EXPECT_NEAR(olive.red(), 153, 3);
  EXPECT_EQ(olive.blue(), 0);
}

TEST(PlotStyle, AreasAreSolidHatchesAndBandsOfConstantWidth) {
  Hatch solid;
  solid.solid = true;
  Hatch pattern;
  LwPolyline tapered = testing::Polyline({{0, 0}, {10, 0}});
  // The first segment starts 0 wide and ends 2 wide. Unequal widths make it an arrowhead, not a
  // band.
  tapered.vertices.Set(0, {tapered.vertices[0].p, 0, 2});
  Text text;
  text.text = "x";
  const struct {
    const char* name;
    Entity entity;
    bool area;
  } cases[] = {
      {"solid hatch", solid, true},
      {"pattern hatch", pattern, false},
      {"band 4 wide", testing::Polyline({{0, 0}, {0, 10}}, 4, 4), true},
      {"frame border 1 wide", testing::Polyline({{0, 0}, {10, 0}, {10, 10}}, 1, 1), false},
      {"thin line", testing::Polyline({{0, 0}, {10, 0}}), false},
      {"arrowhead", tapered, false},
      {"text", text, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Is_Area_Fill(c.entity), c.area) << c.name;
}

// A yellow line (1 wide, so that whole pixels take its colour), a red text and a green band.
Drawing Coloured_Drawing() {
  // The three parts do not overlap: the line reaches y = 0.5, the band starts at y = 2 and covers
  // x from 38 to 42, and the text starts at x = 50. Pixel counts of one colour therefore belong to
  // one part.
  Drawing d;
  LwPolyline line = testing::Polyline({{0, 0}, {80, 0}}, 1, 1);
  line.props.color = 2;
  d.model_space.push_back(line);
  LwPolyline band = testing::Polyline({{40, 2}, {40, 30}}, 4, 4);
  band.props.color = 3;
  d.model_space.push_back(band);
  Text text;
  text.text = "ZK1";
  text.insertion = {50, 10};
  text.height = 5;
  text.props.color = 1;
  d.model_space.push_back(text);
  return d;
}

TEST(PlotStyle, MonochromePngHasNoColouredPixelAndGreyBands) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("mono.png").toStdString();
  ExportOptions options;
  options.render.plot_style = PlotStyle::Monochrome;
  ASSERT_TRUE(Export_Png(Coloured_Drawing(), path, options).ok);
  const QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  int coloured = 0, grey = 0, black = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // A pixel is neutral only when its three channels are equal. Smoothed edges between black,
      // grey and white pass this too, so one coloured pixel anywhere is a real failure.
      coloured += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
      grey += p == kMonochromeFill;
      // The threshold also accepts nearly black pixels, since thin text strokes may not cover a
      // whole pixel.
      black += qRed(p) < 64;
    }
  }
  EXPECT_EQ(coloured, 0);
  EXPECT_GT(grey, 100) << "the band";
  EXPECT_GT(black, 100) << "the line and the text";
}

TEST(PlotStyle, PrintPngDrawsTheYellowLineOlive) {
  QTemporaryDir dir;
  const std::string as_drawn = dir.filePath("a.png").toStdString();
  const std::string print = dir.filePath("p.png").toStdString();
  ExportOptions options;
  ASSERT_TRUE(Export_Png(Coloured_Drawing(), as_drawn, options).ok);
  // Only the style changes between the two exports, so differences in the counts come from it
  // alone.
  options.render.plot_style = PlotStyle::Print;
  ASSERT_TRUE(Export_Png(Coloured_Drawing(), print, options).ok);
  auto count = [](const std::string& file, QRgb wanted) {
    const QImage image(QString::fromStdString(file));
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == wanted;
    }
    return n;
  };
  const QRgb olive = Plot_Color(Aci_Rgb(2), PlotStyle::Print, false).rgb();
  EXPECT_GT(count(as_drawn, qRgb(255, 255, 0)), 50);
  EXPECT_EQ(count(print, qRgb(255, 255, 0)), 0);
  EXPECT_GT(count(print, olive), 50);
  // Green is light enough to be darkened as a line, so an equal count shows that the band was
  // treated as an area.
  EXPECT_EQ(count(print, Aci_Rgb(3).rgb()), count(as_drawn, Aci_Rgb(3).rgb())) << "the band as drawn";
}

TEST(PlotStyle, NamesParseBackAndOthersAreRefused) {
  for (PlotStyle style : {PlotStyle::AsDrawn, PlotStyle::Monochrome, PlotStyle::Print}) {
    EXPECT_EQ(Parse_Plot_Style(Plot_Style_Name(style)), style);
  }
  // Names must match exactly: a capital letter or a shortened form gives no style instead of a
  // nearest guess.
  for (const char* name : {"", "Print", "mono", "as drawn"}) EXPECT_FALSE(Parse_Plot_Style(name)) << name;
}

}  // namespace
}  // namespace vever::render
