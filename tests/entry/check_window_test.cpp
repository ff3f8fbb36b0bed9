// The data check in the main window: the button fills the findings list, a double-click opens the
// file, and the one-pass drawing asks before drawing data with errors.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "check/check_fixture.h"
#include "entry/control_binding.h"
#include "entry/entry_fixture.h"
#include "entry/findings_window.h"

namespace vever::entry::testing {
namespace {

// Adds a data set without findings to the window fixture. Each test spoils some borehole files
// before opening the window, so the findings listed come from those files alone.
class CheckWindowTest : public EntryTest {
 protected:
  void Open_On_Data() {
    Open();
    auto& controls = component->Ctx().controls;
    controls.Set_Text("txt_zppath", set.Path("profile/pm.PM"));
    controls.Set_Text("txt_zkpath", set.Path("zk"));
    // The paths were set in the control model, not typed into the boxes, so the widgets have to be
    // brought up to date from it.
    Window().Binding().Show_Model();
  }
  // Finds the findings window by its object name, and gives null as long as no check has created
  // it.
  FindingsWindow* Findings() { return Window().findChild<FindingsWindow*>("frm_jc"); }

  check::testing::CleanDataSet set;
};

TEST_F(CheckWindowTest, ButtonFillsTheListAndDoubleClickOpensTheFile) {
  set.Write("zk/ZK1.-c", {"4,qb01", "1O,qb02"});
  // The depth falls from 4 to 3 on the second line, which is the depth-order error.
  set.Write("zk/ZK2.-c", {"4,qb01", "3,qb02", "10,qb02"});
  Open_On_Data();
  EXPECT_EQ(Widget<QPushButton>("cmd_jc")->text(), QString::fromUtf8("数据检查"));
  QTest::mouseClick(Widget<QPushButton>("cmd_jc"), Qt::LeftButton);

  FindingsWindow* findings = Findings();
  ASSERT_NE(findings, nullptr);
  EXPECT_TRUE(findings->isVisible());
  QTreeWidget* list = findings->List();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  const auto row = [&](int i, int column) { return list->topLevelItem(i)->text(column); };
  EXPECT_EQ(row(0, FindingsWindow::kFile), "zk/ZK1.-c");
  EXPECT_EQ(row(0, FindingsWindow::kLine), "2");
  EXPECT_EQ(row(0, FindingsWindow::kSeverity), QString::fromUtf8("警告"));
  EXPECT_EQ(row(1, FindingsWindow::kFile), "zk/ZK2.-c");
  EXPECT_TRUE(row(1, FindingsWindow::kMessage).endsWith("[depth-order]"));
  EXPECT_FALSE(list->topLevelItem(1)->icon(FindingsWindow::kSeverity).isNull());
  // The warning is not counted here: two rows, but one error.
  EXPECT_TRUE(findings->Summary()->text().contains(QString::fromUtf8("1 个错误")));

  QString opened;
  int opened_line = 0;
  // The callback replaces what a double click would otherwise open, and notes the request. It
  // refers to local variables, which is fine as the signal is emitted within this test.
  findings->open_file = [&](const QString& path, int line) {
    opened = path;
    opened_line = line;
  };
  QTreeWidgetItem* item = list->topLevelItem(1);
  emit list->itemDoubleClicked(item, FindingsWindow::kMessage);
  // The list shows the path relative to the data set, while the callback gets the full path.
  EXPECT_EQ(opened.toStdString(), set.Path("zk/ZK2.-c"));
  EXPECT_EQ(opened_line, 2);
}

TEST_F(CheckWindowTest, OnePassDrawingAsksBeforeDrawingDataWithErrors) {
  set.Write("zk/ZK2.-c", {"4,qb01", "3,qb02", "10,qb02"});
  Open_On_Data();
  EXPECT_TRUE(Widget<QCheckBox>("chk_jc")->isChecked());  // the window checks first
  QTest::mouseClick(Widget<QPushButton>("Command1"), Qt::LeftButton);
  // The fixture's answerer closes the box with Rejected, so the question is answered with no.
  // Exactly one box means that nothing further was asked after the refusal.
  ASSERT_EQ(answerer.boxes.size(), 1u);
  EXPECT_EQ(answerer.boxes[0].text, QString::fromUtf8("数据检查发现 1 个错误，仍然绘图吗？"));
  ASSERT_NE(Findings(), nullptr);
  // The findings are on view as well, so the user can see what the question is about.
  EXPECT_EQ(Findings()->List()->topLevelItemCount(), 1);
}

}  // namespace
}  // namespace vever::entry::testing
