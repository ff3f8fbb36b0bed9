/*
 * Checks when closing the window asks about unsaved changes and what each answer does. The fixture
 * replaces the question with a callback that records the drawing names and returns a preset
 * answer, so no dialog opens. The last test uses UnsavedChanges directly: it compares a document
 * with the state it first noticed or last saved.
 */
#include "hostgui/unsaved_changes.h"

#include <QTest>
#include <filesystem>

#include "common/temp_folder.h"
#include "hostgui/drawing_window.h"
#include "hostgui_fixture.h"

namespace vever::hostgui {
namespace {

class Unsaved : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Ensure_Widget_Application();
    window = std::make_unique<DrawingWindow>(lines.app);
    // The answer is read when the question comes, so a test can change it between two closes.
    window->ask_unsaved = [this](const QStringList& names) {
      asked << names;
      return answer;
    };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // Edits the document behind the window's back, so the window has to find the change by itself.
  void Change() { lines.app.ActiveDocument().ModelSpace().AddLightWeightPolyline({0, 0, 10, 10}); }

  testing::TwoLines lines;
  std::unique_ptr<DrawingWindow> window;
  QStringList asked;
  QMessageBox::StandardButton answer = QMessageBox::Cancel;
};

TEST_F(Unsaved, ADrawingAsFirstShownClosesWithoutAsking) {
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(asked.isEmpty());
}

TEST_F(Unsaved, CancelKeepsTheWindowDiscardClosesIt) {
  Change();
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(asked, QStringList{QString::fromStdString(lines.app.ActiveDocument().Name())});
  answer = QMessageBox::Discard;
  EXPECT_TRUE(window->close());
}

TEST_F(Unsaved, WhileAnotherWindowIsOpenClosingOnlyHidesAndDoesNotAsk) {
  Change();
  // With another window visible the program goes on and the drawing stays in memory, so nothing
  // would be lost.
  QWidget main_window;
  main_window.show();
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_TRUE(window->Has_Unsaved_Changes()) << "the drawing stays as it is";
}

TEST_F(Unsaved, SaveWritesTheDrawingAndASavedDrawingDoesNotAskAgain) {
  const vever::testing::TempFolder scratch("vever-unsaved");
  const QString path = QString::fromStdString(scratch.Path() + "/kept.dxf");
  // Gives the drawing a file first, so that the Save answer has a path to write to.
  window->Save_As(path);
  Change();
  EXPECT_TRUE(window->Has_Unsaved_Changes());
  answer = QMessageBox::Save;
  EXPECT_TRUE(window->close());
  EXPECT_EQ(asked.size(), 1);
  EXPECT_FALSE(window->Has_Unsaved_Changes());
  window->Open_Dxf(path);
  // The two lines of the fixture and the one from Change().
  EXPECT_EQ(lines.app.ActiveDocument().Data().model_space.size(), 3U) << "the change was saved";
  window->show();
  EXPECT_TRUE(window->close());
  EXPECT_EQ(asked.size(), 1);
}

TEST(UnsavedChanges, ComparesWithTheDrawingAsSaved) {
  testing::TwoLines lines;
  cadhost::Document& doc = lines.app.ActiveDocument();
  UnsavedChanges changes;
  EXPECT_FALSE(changes.Has_Changes(doc)) << "not seen yet";
  changes.Notice(doc);
  doc.Data().layers.front().color = -7;  // a layer switched off is a change
  EXPECT_TRUE(changes.Has_Changes(doc));
  // A second Notice must not take the changed drawing as the new baseline, or the change would be
  // forgotten.
  changes.Notice(doc);
  EXPECT_TRUE(changes.Has_Changes(doc)) << "seen once is enough";
  changes.Mark_Saved(doc);
  EXPECT_FALSE(changes.Has_Changes(doc));
}

}  // namespace
}  // namespace vever::hostgui
