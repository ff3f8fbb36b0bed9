/*
 * Runs a real DrawingWindow over a drawing with two coloured bands and checks that the layer list,
 * the drawing data, the exported PNGs and the painted view agree. The tests flip a row's check box
 * or set a colour, then read the layer's colour number: its sign says on or off and its size keeps
 * the colour. The drawing is filled before the window is built on it. The last test calls the
 * layer functions on a bare drawing, with no window.
 */
#include "hostgui/layers_dock.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "cadhost/dxf/dxf_reader.h"
#include "hostgui/drawing_view.h"
#include "hostgui/drawing_window.h"
#include "hostgui_fixture.h"

namespace vever::hostgui {
namespace {

// A red band on layer "zk" and a green one on layer "1".
struct TwoLayers : ::testing::Test {
  void SetUp() override {
    testing::Ensure_Widget_Application();
    cadhost::Document& doc = app.Documents().Add("acad.dwt");
    doc.Layers().Add("zk");
    doc.Layers().Add("1");
    Set_Layer_Color(doc.Data(), "zk", 1);
    Set_Layer_Color(doc.Data(), "1", 3);
    Band(doc, "zk", 20);
    Band(doc, "1", 60);
    window = std::make_unique<DrawingWindow>(app);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // The width of 8 makes each band an area, not a hairline, so its pixels can be counted. The
  // bands cover y 16 to 24 and 56 to 64 and never overlap, so hiding one leaves the other's count
  // unchanged.
  static void Band(cadhost::Document& doc, const std::string& layer, double y) {
    cadhost::PolylineObject band = doc.ModelSpace().AddLightWeightPolyline({0, y, 100, y});
    band.SetWidth(0, 8, 8);
    band.Layer(layer);
  }

  // Null when no row has exactly this text in column 0. The item belongs to the list, so look it
  // up again after anything that may refill the list.
  QTreeWidgetItem* Row(const QString& name) {
    const auto found = window->Layers().List().findItems(name, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.front();
  }

  // Only exact matches count; edge pixels blended with the background do not. A null image has
  // height 0 and gives 0.
  static int Count_Of(const QImage& image, QRgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == color;
    return count;
  }

  cadhost::Application app;
  // Declared after app, so it is destroyed first and never outlives the application it refers to.
  std::unique_ptr<DrawingWindow> window;
};

TEST_F(TwoLayers, TheDockListsEveryLayerWithItsSwitchAndColour) {
  ASSERT_NE(Row("zk"), nullptr);
  EXPECT_EQ(Row("zk")->checkState(0), Qt::Checked);
  EXPECT_EQ(Row("zk")->text(1), "1");
  EXPECT_EQ(Row("1")->text(1), "3");
  EXPECT_NE(Row("0"), nullptr);
}

TEST_F(TwoLayers, ALayerSwitchedOffIsGoneFromTheViewAndThePng) {
  QTemporaryDir dir;
  const QString before = dir.filePath("before.png"), after = dir.filePath("after.png");
  window->Export(before, ExportFormat::Png);
  Row("zk")->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(app.ActiveDocument().Data().Find_Layer("zk")->color, -1) << "off, colour kept";
  window->Export(after, ExportFormat::Png);
  const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
  EXPECT_GT(Count_Of(QImage(before), red), 1000);
  EXPECT_EQ(Count_Of(QImage(after), red), 0);
  EXPECT_EQ(Count_Of(QImage(after), green), Count_Of(QImage(before), green));
  const QImage view = window->View().grab().toImage();
  EXPECT_EQ(Count_Of(view, red), 0) << "nor on screen";
  EXPECT_GT(Count_Of(view, green), 100);
}

TEST_F(TwoLayers, TheOffStateAndColourRoundTripThroughTheDxfLayerTable) {
  Row("zk")->setCheckState(0, Qt::Unchecked);
  ASSERT_TRUE(Set_Layer_Color(app.ActiveDocument().Data(), "zk", 30));
  EXPECT_EQ(app.ActiveDocument().Data().Find_Layer("zk")->color, -30) << "a new colour keeps it off";
  QTemporaryDir dir;
  const QString path = dir.filePath("layers.dxf");
  window->Save_As(path);
  window->Open_Dxf(path);
  // Taken after the reopen, when the active document is the one read from the file; the path check
  // below confirms that.
  const cadhost::Drawing& reopened = app.ActiveDocument().Data();
  ASSERT_EQ(app.ActiveDocument().Path(), path.toStdString());
  EXPECT_EQ(reopened.Find_Layer("zk")->color, -30);
  EXPECT_EQ(reopened.Find_Layer("1")->color, 3);
  EXPECT_EQ(Row("zk")->checkState(0), Qt::Unchecked);
  Row("zk")->setCheckState(0, Qt::Checked);
  EXPECT_EQ(reopened.Find_Layer("zk")->color, 30);
}

TEST(LayerSwitch, RefusesWhatTheDrawingLacks) {
  cadhost::Drawing drawing;
  EXPECT_FALSE(Set_Layer_On(drawing, "missing", false));
  // 0 has no sign, so it could not carry the off state; 256 is refused at the other end.
  EXPECT_FALSE(Set_Layer_Color(drawing, "0", 0));
  EXPECT_FALSE(Set_Layer_Color(drawing, "0", 256));
  EXPECT_TRUE(Set_Layer_On(drawing, "0", false));
  // Layer "0" starts with colour 7, so off gives -7; the refused calls above left it untouched.
  EXPECT_EQ(drawing.layers.front().color, -7);
}

}  // namespace
}  // namespace vever::hostgui
