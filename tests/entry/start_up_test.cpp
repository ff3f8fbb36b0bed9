/*
 * Checks what the main window shows when it starts, given what the store holds. A test puts its
 * values in with Store().Set_Value first and calls Open() after that, because start-up is when the
 * store is read. It then compares the widgets, found by object name, with the expected texts and
 * selections, and for some controls also the model in Ctx().controls.
 */
#include <unistd.h>

#include <QCheckBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "context/main_window_state.h"
#include "entry_fixture.h"

namespace vever::entry {
namespace {

using testing::EntryTest;
namespace fs = std::filesystem;

class StartUpTest : public EntryTest {};

// With nothing stored, both paths come from the component folder: the profile path gets /PM1
// appended, the borehole path is the folder itself.
TEST_F(StartUpTest, FirstRunWithAnEmptyStore) {
  Open();
  const std::string folder = (root / "component").string();
  EXPECT_EQ(Text_Of("txt_zppath").toStdString(), folder + "/PM1");
  EXPECT_EQ(Text_Of("txt_zkpath").toStdString(), folder);
  EXPECT_EQ(component->Ctx().controls.Text("Dir1"), folder);
  EXPECT_TRUE(Files_Shown().isEmpty());
  EXPECT_EQ(Text_Of("Text7(0)"), QString::fromUtf8("请输入工程名称"));
  EXPECT_EQ(Text_Of("Text7(4)"), QString::fromUtf8("地-01"));
  EXPECT_EQ(component->Ctx().controls.paper_step, 52);
  EXPECT_EQ(Widget<QComboBox>("Combox")->count(), 27);
  EXPECT_EQ(Widget<QComboBox>("Combo3")->currentIndex(), 3);
  EXPECT_EQ(Widget<QTabWidget>("zptab(0)")->currentIndex(), 0);
  // Start-up reads the store and writes nothing to it.
  EXPECT_FALSE(fs::exists(settings_path));
}

TEST_F(StartUpTest, WindowFrameTabsAndEveryControlOfTheModel) {
  Open();
  MainWindow& window = Window();
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("工程地质剖面图    Velmora"));
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  auto* tabs = Widget<QTabWidget>("zptab(0)");
  const QStringList captions = {"文件选择", "常规选项", "钻孔绘制", "图框", "图例", "其它"};
  ASSERT_EQ(tabs->count(), captions.size());
  for (int i = 0; i < tabs->count(); ++i) EXPECT_EQ(tabs->tabText(i), captions[i]);

  const auto& controls = component->Ctx().controls;
  for (const std::string& name : controls.Names()) {
    // Names starting with WriteDc. belong to the code writer window, and Timer1 is a QTimer, which
    // a search for a QWidget cannot find; it is checked after the loop.
    if (name.rfind("WriteDc.", 0) == 0 || name == "Timer1") continue;
    QWidget* widget = Window().findChild<QWidget*>(QString::fromStdString(name));
    ASSERT_NE(widget, nullptr) << name;
    const int tab = controls.At(name).tab;
    // A negative tab means the control sits on no tab page, so only its existence is checked.
    if (tab >= 0) {
      EXPECT_TRUE(tabs->widget(tab)->isAncestorOf(widget)) << name << " not on tab " << tab;
    }
  }
  EXPECT_EQ(Window().findChild<QTimer*>("Timer1")->interval(), 100);
  EXPECT_TRUE(Window().findChild<QTimer*>("Timer1")->isActive());
  EXPECT_EQ(Widget<QCheckBox>("chk_zk(14)")->text(), QString::fromUtf8("写RQD"));
  EXPECT_FALSE(Widget<QCheckBox>("chk_zk(14)")->isChecked());
  EXPECT_TRUE(Widget<QCheckBox>("chk_zk(15)")->isChecked());
}

TEST_F(StartUpTest, StoredFileNameIsMatchedIgnoringCase) {
  const std::string folder = Folder("profiles");
  // The extension counts in any case and a leading dot does not hide a file, but "PM" without a
  // dot is no match.
  for (const char* name : {"b.pm", "ZB1-1.PM", "a.Pm", ".hidden.PM", "notes.txt", "PM"})
    Touch(folder + "/" + name);
  // A folder with a matching name must stay out of the file list.
  fs::create_directories(folder + "/dir.PM");
  struct Case {
    const char* stored;
    const char* selected;
  };
  // A stored name selects its file whatever the case, and the path then takes the spelling on
  // disk. A name that is not there falls back to the first entry, .hidden.PM.
  for (const Case& c : {Case{"zb1-1.pm", "ZB1-1.PM"}, Case{"missing.PM", ".hidden.PM"}}) {
    ASSERT_TRUE(Store().Set_Value("pmpath", "pmpath1", folder));
    ASSERT_TRUE(Store().Set_Value("pmpath", "pmname", c.stored));
    Open();
    // The order ignores case: by plain character codes ZB1-1.PM would come before a.Pm.
    EXPECT_EQ(Files_Shown(), (QStringList{".hidden.PM", "a.Pm", "b.pm", "ZB1-1.PM"})) << c.stored;
    auto* list = Widget<QListWidget>("File1");
    ASSERT_NE(list->currentItem(), nullptr) << c.stored;
    EXPECT_EQ(list->currentItem()->text(), c.selected);
    EXPECT_EQ(Text_Of("txt_zppath").toStdString(), folder + "/" + c.selected);
    EXPECT_EQ(Text_Of("txt_zkpath").toStdString(), folder);
  }
}

TEST_F(StartUpTest, StoredBoreholeFolderStaysOnlyWhenTheFolderListAlreadyShowedTheProfileFolder) {
  const std::string profiles = Folder("profiles");
  const std::string holes = Folder("holes");
  ASSERT_TRUE(Store().Set_Value("pmpath", "pmpath1", profiles));
  ASSERT_TRUE(Store().Set_Value("pmpath", "Zkpath1", holes));
  ASSERT_TRUE(Store().Set_Value("pmpath", "pmdrive", profiles));
  const fs::path start = fs::current_path();
  // Started elsewhere, the folder list has to move to the profile folder, and that move overwrites
  // the stored borehole folder. Started in the profile folder, nothing moves and the stored one
  // stays.
  for (const auto& [cwd, expected] : {std::pair{start.string(), profiles}, {profiles, holes}}) {
    fs::current_path(cwd);
    Open();
    // The working directory belongs to the whole process, so it is put back before anything is
    // checked.
    fs::current_path(start);
    EXPECT_EQ(Text_Of("txt_zkpath").toStdString(), expected) << "started in " << cwd;
    EXPECT_EQ(component->Ctx().controls.Text("Dir1"), profiles);
  }
}

TEST_F(StartUpTest, MissingFoldersInTheStoreLeaveTheListsWhereTheyWere) {
  const std::string gone = (root / "gone").string();
  ASSERT_TRUE(Store().Set_Value("pmpath", "pmpath1", gone));
  ASSERT_TRUE(Store().Set_Value("pmpath", "pmdrive", gone));
  Open();
  EXPECT_EQ(component->Ctx().controls.Text("Dir1"), fs::current_path().string());
  // The path box still takes the stored folder even though the folder list could not go there.
  EXPECT_EQ(Text_Of("txt_zppath").toStdString(), gone + "/PM1");
  EXPECT_EQ(Widget<QComboBox>("Combo3")->currentIndex(), 3);
}

TEST_F(StartUpTest, ASecondCallLeavesTheControlsAloneAndAClosedWindowStartsAnew) {
  ASSERT_TRUE(Store().Set_Value("YXMX", "gchname", "某水库"));
  Open();
  MainWindow* first = component->Main_Window();
  testing::Type_Committed(Widget<QLineEdit>("Text7(1)"), QString::fromUtf8("坝址"));
  QTest::mouseClick(Widget<QCheckBox>("Check1(3)"), Qt::LeftButton);
  Widget<QTabWidget>("zptab(0)")->setCurrentIndex(2);
  // The store changes behind the open window, so a second call that read it again would show up in
  // Text7(0).
  ASSERT_TRUE(Store().Set_Value("YXMX", "gchname", "另一个"));

  component->Show_Main_Window();
  EXPECT_EQ(component->Main_Window(), first);
  EXPECT_EQ(Text_Of("Text7(1)"), QString::fromUtf8("坝址"));
  EXPECT_EQ(Text_Of("Text7(0)"), QString::fromUtf8("某水库"));
  EXPECT_TRUE(Widget<QCheckBox>("Check1(3)")->isChecked());
  EXPECT_EQ(Widget<QTabWidget>("zptab(0)")->currentIndex(), 2);

  first->close();
  QTest::qWait(0);
  // A deferred delete is carried out only when its event is delivered, so it is sent here by hand.
  // From here on first must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(component->Main_Window(), nullptr);
  component->Show_Main_Window();
  EXPECT_EQ(Text_Of("Text7(1)"), "");
  EXPECT_EQ(Text_Of("Text7(0)"), QString::fromUtf8("另一个"));
  EXPECT_FALSE(Widget<QCheckBox>("Check1(3)")->isChecked());
  EXPECT_EQ(Widget<QTabWidget>("zptab(0)")->currentIndex(), 0);
}

}  // namespace
}  // namespace vever::entry
