/*
 * Drives the folder, file and drive lists of the main window with simulated mouse, keyboard and
 * focus events, then compares the text boxes with the settings file. The fixture stores a profile
 * folder and file name before the window opens, because the window takes its first selection from
 * them. Settings are read through a fresh store on the same file, so the checks see what was saved
 * and not what the window holds in memory. The last two tests call the path helpers directly,
 * without a window.
 */
#include <QTest>

#include "entry_fixture.h"

namespace vever::entry {
namespace {

using testing::EntryTest;

class BrowserTest : public EntryTest {
 protected:
  void SetUp() override {
    profiles = Folder("data");
    Folder("data/zk");
    // The two extensions differ in case on purpose: the file list has to show both .PM and .pm.
    Touch(profiles + "/ZB1-1.PM");
    Touch(profiles + "/zk/inner.pm");
    ASSERT_TRUE(Store().Set_Value("pmpath", "pmpath1", profiles));
    ASSERT_TRUE(Store().Set_Value("pmpath", "pmname", "ZB1-1.PM"));
    Open();
    Window().show();
    // Focus and mouse events need a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
  }

  // Looks an item up by the full path in its user data, not by the text shown. If there is none it
  // records a failure and returns null, which the caller must check before using it.
  QListWidgetItem* Folder_Item(const std::string& path) {
    auto* list = Widget<QListWidget>("Dir1");
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->data(Qt::UserRole).toString().toStdString() == path) return list->item(i);
    ADD_FAILURE() << "no folder item " << path;
    return nullptr;
  }
  // Gives the point to click in viewport coordinates. Without the scroll an item out of view would
  // have its centre outside the viewport, and the click would miss it.
  QPoint Spot(QListWidget* list, QListWidgetItem* item) {
    list->scrollToItem(item);
    return list->visualItemRect(item).center();
  }

  std::string profiles;
};

TEST_F(BrowserTest, BoreholeFolderFollowsTheFolderListAndTheFileListItsFiles) {
  auto* folders = Widget<QListWidget>("Dir1");
  QListWidgetItem* zk = Folder_Item(profiles + "/zk");
  ASSERT_NE(zk, nullptr);
  // A double click: the first press reaches the list before the folder changes.
  QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, Spot(folders, zk));
  // The single click saved the folder the list was standing in, not the zk item under the mouse;
  // it takes the double click to enter zk.
  EXPECT_EQ(Setting("pmpath", "Zkpath1"), profiles);
  QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, Spot(folders, zk));
  EXPECT_EQ(Text_Of("txt_zkpath").toStdString(), profiles + "/zk");
  EXPECT_EQ(Files_Shown(), QStringList{"inner.pm"});
  // The profile box keeps the chosen file until a file is clicked.
  EXPECT_EQ(Text_Of("txt_zppath").toStdString(), profiles + "/ZB1-1.PM");

  // The user types another borehole folder: used as typed, not saved.
  auto* box = Widget<QLineEdit>("txt_zkpath");
  box->clear();
  QTest::keyClicks(box, "/srv/holes");
  // The typed folder reaches the control model at once, while the list still stands in zk.
  EXPECT_EQ(component->Ctx().controls.Text("txt_zkpath"), "/srv/holes");

  // Pressing a mouse button on the folder list brings it back and saves it.
  const QPoint top = Spot(folders, folders->item(0));
  QTest::mousePress(folders->viewport(), Qt::LeftButton, {}, top);
  QTest::mouseRelease(folders->viewport(), Qt::LeftButton, {}, top);
  EXPECT_EQ(Text_Of("txt_zkpath").toStdString(), profiles + "/zk");
  EXPECT_EQ(Setting("pmpath", "Zkpath1"), profiles + "/zk");
}

TEST_F(BrowserTest, FileListClicksAndFocusChangesSaveTheListedSettings) {
  auto* files = Widget<QListWidget>("File1");
  auto* box = Widget<QLineEdit>("txt_zppath");
  // Both stored values are spoiled so that the checks can tell a fresh save from a value left by
  // SetUp.
  ASSERT_TRUE(Store().Set_Value("pmpath", "pmpath1", "elsewhere"));
  ASSERT_TRUE(Store().Set_Value("pmpath", "pmName", "other"));
  box->setFocus();
  box->setText("typed");
  files->setFocus();
  EXPECT_EQ(Setting("pmpath", "pmpath1"), profiles);
  // Moving the focus from the box to the file list wrote the folder back but left the name alone.
  // The name is saved after a file has been clicked and the focus has gone back to the box.
  EXPECT_EQ(Setting("pmpath", "pmName"), "other");
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
  EXPECT_EQ(Text_Of("txt_zppath").toStdString(), profiles + "/ZB1-1.PM");
  box->setFocus();
  // Written above as pmName and read here as pmname: the keys ignore case.
  EXPECT_EQ(Setting("pmpath", "pmname"), "ZB1-1.PM");

  auto* drives = Widget<QComboBox>("Drive1");
  drives->setFocus();
  box->setFocus();
  EXPECT_EQ(Setting("pmpath", "pmdrive"), drives->currentData().toString().toStdString());
  // Without this the comparison above would also hold if neither side had a value.
  EXPECT_FALSE(Setting("pmpath", "pmdrive").empty());

  auto* title = Widget<QLineEdit>("Text7(0)");
  title->setFocus();
  QTest::keyClicks(title, "X");
  Widget<QLineEdit>("Text7(3)")->setFocus();
  // The X lands behind the text already in the box, and leaving the box saves the whole.
  EXPECT_EQ(Setting("YXMX", "gchname"), "请输入工程名称X");
  EXPECT_EQ(Setting("yxmx", "th"), "地-01");
}

TEST_F(BrowserTest, RefreshAskedByAnotherProgramShowsNewFilesWithinATick) {
  Touch(profiles + "/new.PM");
  Window().Tick();
  Window().Tick();
  // A new file alone changes nothing in the list, even after two ticks; the refresh has to be
  // requested through the settings.
  EXPECT_FALSE(Files_Shown().contains("new.PM"));  // nobody asked

  // A second store on the same file plays the other program.
  base::SettingsStore other(settings_path);
  ASSERT_TRUE(other.Set_Value("PMpath", "PM_Refresh", "1"));
  Window().Tick();
  EXPECT_TRUE(Files_Shown().contains("new.PM"));
  // The tick sets the flag back to 0, so one request gives one refresh.
  EXPECT_EQ(Setting("pmpath", "pm_refresh"), "0");
  // The selection survives the refresh.
  ASSERT_NE(Widget<QListWidget>("File1")->currentItem(), nullptr);
  EXPECT_EQ(Widget<QListWidget>("File1")->currentItem()->text(), "ZB1-1.PM");

  // The same through the running timer.
  Touch(profiles + "/later.PM");
  ASSERT_TRUE(other.Set_Value("PMpath", "PM_Refresh", "1"));
  // No Tick call here: qWaitFor runs the event loop, and the window's own timer has to see the
  // request within a second.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Files_Shown().contains("later.PM"); }, 1000));
}

// `vever FILE.PM`: the file's folder in the lists and the file selected, whatever was stored.
TEST_F(BrowserTest, OpeningAProfileShowsItsFolderAndSelectsIt) {
  const std::string other = Folder("other");
  Touch(other + "/a.PM");
  Touch(other + "/ZK2.pm");
  ASSERT_TRUE(Window().Open_Profile(other + "/ZK2.pm"));
  EXPECT_EQ(Text_Of("txt_zppath").toStdString(), other + "/ZK2.pm");
  EXPECT_EQ(component->Ctx().controls.Text("Dir1"), other);
  EXPECT_EQ(Files_Shown(), (QStringList{"a.PM", "ZK2.pm"}));
  EXPECT_EQ(Widget<QListWidget>("File1")->currentItem()->text(), "ZK2.pm");
  // A profile in a folder that doesn't exist is refused, and the box keeps the one opened before.
  EXPECT_FALSE(Window().Open_Profile(root.string() + "/gone/x.PM"));
  EXPECT_EQ(Text_Of("txt_zppath").toStdString(), other + "/ZK2.pm");
}

TEST(BrowserHelpersTest, DriveOfAPathIsTheLongestRootHoldingIt) {
  const std::vector<std::string> roots = {"/home/geo", "/", "/media/geo/USB"};
  // A root holds a path only up to a whole folder name: /home/geologist begins with the letters of
  // /home/geo but belongs to /. For /home/geo/data both roots fit and the longer wins, wherever it
  // stands in the list. Backslashes count as separators.
  const std::pair<const char*, const char*> cases[] = {{"/home/geo/data", "/home/geo"},
                                                       {"/home/geologist", "/"},
                                                       {"/media/geo/USB/pm", "/media/geo/USB"},
                                                       {"/media/geo/USB", "/media/geo/USB"},
                                                       {"/srv", "/"},
                                                       {"\\home\\geo\\x", "/home/geo"}};
  for (const auto& [path, drive] : cases) EXPECT_EQ(Drive_Of(path, roots), drive) << path;
  // With no root holding the path the answer is empty, not the first drive.
  EXPECT_EQ(Drive_Of("/srv", {"/home/geo"}), "");
}

TEST(BrowserHelpersTest, StoredFileIndex) {
  const std::vector<std::string> files = {"a.PM", "ZB1-1.PM"};
  // The stored name is matched without regard to case. A name not in the list falls back to the
  // first file, and an empty list gives -1, which Qt list widgets take as no row.
  EXPECT_EQ(Stored_File_Index(files, "zb1-1.pm"), 1);
  EXPECT_EQ(Stored_File_Index(files, "PM1"), 0);
  EXPECT_EQ(Stored_File_Index({}, "PM1"), -1);
}

}  // namespace
}  // namespace vever::entry
