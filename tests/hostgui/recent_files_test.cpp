/*
 * Checks the list of recent files and the view remembered for each, first on RecentFiles alone and
 * then through DrawingWindow. Both write to a settings store, and a second object or window on the
 * same store stands for the next run of the program. The last test sends drag and drop events to
 * the window and watches the application's document list.
 */
#include "hostgui/recent_files.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "base/settings_store.h"
#include "cadhost/dxf/dxf_writer.h"
#include "common/temp_folder.h"
#include "hostgui/drawing_view.h"
#include "hostgui/drawing_window.h"
#include "hostgui_fixture.h"

namespace vever::hostgui {
namespace {

std::vector<std::string> Paths(const RecentFiles& recent) {
  std::vector<std::string> paths;
  for (const RecentFile& file : recent.List()) paths.push_back(file.path);
  return paths;
}

class Recent : public ::testing::Test {
 protected:
  void SetUp() override { testing::Ensure_Widget_Application(); }

  // A DXF file with the two lines.
  std::string Drawing_File(const std::string& name) {
    const std::string path = scratch.Path() + "/" + name;
    // EXPECT, because ASSERT returns without a value and cannot be used in a function that returns
    // a string.
    EXPECT_TRUE(cadhost::Save_Dxf(lines.app.ActiveDocument().Data(), path));
    return path;
  }

  vever::testing::TempFolder scratch{"vever-recent"};
  // The path comes from scratch, so scratch has to be declared first.
  base::SettingsStore store{scratch.Path() + "/settings.ini"};
  testing::TwoLines lines;
};

TEST_F(Recent, NewestFirstOnceEachAtMostEightKeptInTheStore) {
  RecentFiles recent(&store);
  // Ten additions leave 9 down to 2; adding 5 again moves it to the front without pushing another
  // file out.
  for (int i = 0; i < 10; ++i) recent.Add("/d/" + std::to_string(i) + ".dxf");
  recent.Add("/d/5.dxf");
  const std::vector<std::string> expected{"/d/5.dxf", "/d/9.dxf", "/d/8.dxf", "/d/7.dxf",
                                          "/d/6.dxf", "/d/4.dxf", "/d/3.dxf", "/d/2.dxf"};
  EXPECT_EQ(Paths(recent), expected);
  recent.Remember_View("/d/9.dxf", {{1.5, -2.25}, 3.75});
  // Moves 9.dxf from second place to first. Its view has to move with it, since the store numbers
  // its entries.
  recent.Remove("/d/5.dxf");
  const RecentFiles again(&store);  // as the next run reads it
  EXPECT_EQ(Paths(again).front(), "/d/9.dxf");
  EXPECT_EQ(again.List().size(), 7U);
  EXPECT_EQ(again.View_Of("/d/9.dxf"), (SavedView{{1.5, -2.25}, 3.75}));
  EXPECT_FALSE(again.View_Of("/d/8.dxf"));
}

TEST_F(Recent, AViewThatDoesNotReadBackIsNone) {
  // A view is centre x, centre y and scale. These are one number short, have a scale of zero or
  // below, are not numbers, or hold a NaN.
  for (const char* bad : {"1 2", "1 2 0", "1 2 -4", "x y z", "1 nan 2"}) {
    ASSERT_TRUE(store.Set_Value("RecentFiles", "File1", "/d/a.dxf"));
    ASSERT_TRUE(store.Set_Value("RecentFiles", "View1", bad));
    EXPECT_FALSE(RecentFiles(&store).View_Of("/d/a.dxf")) << bad;
  }
}

TEST_F(Recent, TheWindowListsOpenedFilesAndShowsThemAsLastSeen) {
  const std::string path = Drawing_File("two.dxf");
  SavedView seen;
  {
    // The inner scope destroys the first window before the second one reads the store.
    DrawingWindow window(lines.app);
    window.Use_Settings(&store);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Open_Dxf(QString::fromStdString(path));
    EXPECT_EQ(Paths(window.Recent()), std::vector<std::string>{path});
    // An angle delta of 240 is two wheel notches. The zoom makes the view differ from the one the
    // file opens with, so a view that was not restored would show up below.
    QWheelEvent wheel(QPointF(50, 50), window.View().mapToGlobal(QPointF(50, 50)), {}, {0, 240}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window.View(), &wheel);
    seen = {window.View().View().Center(), window.View().View().Scale()};
    window.close();
  }
  EXPECT_TRUE(RecentFiles(&store).View_Of(path));
  // A new application shares only the store with the first, so the view can come from nowhere
  // else.
  cadhost::Application next_run;  // the next start of the program
  next_run.Documents().Add("acad.dwt");
  DrawingWindow window(next_run);
  window.Use_Settings(&store);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.Open_Dxf(QString::fromStdString(path));
  EXPECT_NEAR(window.View().View().Scale(), seen.scale, 1e-9);
  EXPECT_NEAR(window.View().View().Center().x, seen.center.x, 1e-9);
  EXPECT_FALSE(store.Get_Value("DrawingWindow", "Geometry").empty());
}

TEST_F(Recent, ADxfDroppedOnTheWindowOpensOtherFilesDoNot) {
  const std::string path = Drawing_File("dropped.DXF");
  DrawingWindow window(lines.app);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Sends the drop even when the drag was refused, so a refused file must also be ignored by the
  // drop itself. Returns whether the drag was accepted.
  const auto drop = [&](const QString& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
    return enter.isAccepted();
  };
  const std::size_t before = lines.app.Document_List().size();
  EXPECT_FALSE(drop(QString::fromStdString(scratch.Path() + "/notes.txt")));
  EXPECT_EQ(lines.app.Document_List().size(), before);
  // The extension is in capitals here, so letter case must not matter.
  EXPECT_TRUE(drop(QString::fromStdString(path)));
  EXPECT_EQ(lines.app.Document_List().size(), before + 1);
  EXPECT_EQ(lines.app.ActiveDocument().Path(), path);
}

}  // namespace
}  // namespace vever::hostgui
