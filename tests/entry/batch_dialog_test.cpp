// The batch dialog draws a folder of profiles in worker processes, shows the progress, and its
// cancel stops the workers.
#include "entry/batch_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <filesystem>

#include "common/temp_folder.h"
#include "entry/entry_fixture.h"

namespace vever::entry {
namespace {

namespace fs = std::filesystem;

// Sets up a batch dialog that reads from col and writes to out in the scratch folder. The scratch
// folder must outlive it, so the tests declare it first.
struct Dialog {
  explicit Dialog(const vever::testing::TempFolder& scratch) {
    // The workers inherit the environment: their settings stay in the scratch folder.
    setenv("VEVER_SETTINGS", scratch.File("settings.ini").c_str(), 1);
    fs::create_directories(scratch.File("col"));
    // The running executable is the test itself, so the dialog is told which program to start as a
    // worker.
    dialog.Set_Program(VEVER_BINARY);
    dialog.findChild<QLineEdit*>("BatchDialog.Folder")->setText(QString::fromStdString(scratch.File("col")));
    dialog.findChild<QLineEdit*>("BatchDialog.Out")->setText(QString::fromStdString(scratch.File("out")));
  }
  // Members are initialised in the order they are declared, and a widget can't be built without a
  // QApplication. The comma expression makes the application first and then yields true; moving
  // this below the dialog would abort the test.
  bool application = (testing::Ensure_Widget_Application(), true);
  BatchDialog dialog;
};

TEST(BatchDialogTest, StartDrawsEveryProfileAndFillsTheBar) {
  vever::testing::TempFolder scratch("vever_batch_dialog");
  Dialog d(scratch);
  vever::testing::Copy_Examples(scratch, "col/a");
  // The spy is connected before the click so that an early end of the batch can't slip past it.
  QSignalSpy finished(&d.dialog, &BatchDialog::Batch_Finished);
  d.dialog.findChild<QPushButton*>("BatchDialog.Start")->click();
  ASSERT_TRUE(finished.wait(60000));
  EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
  // The folder holds one profile, so the bar ends at 1. Its PDF keeps the path below the input
  // folder: col/a/profile/ZB1-1.PM becomes out/a/profile/ZB1-1.pdf.
  EXPECT_EQ(d.dialog.findChild<QProgressBar*>("BatchDialog.Progress")->value(), 1);
  EXPECT_TRUE(fs::exists(scratch.File("out/a/profile/ZB1-1.pdf")));
  EXPECT_TRUE(fs::exists(scratch.File("out/summary.csv")));
}

TEST(BatchDialogTest, CancelStopsTheWorkers) {
  vever::testing::TempFolder scratch("vever_batch_dialog");
  Dialog d(scratch);
  // Forty copies leave plenty of work undone at the moment of the cancel.
  for (int i = 0; i < 40; ++i) vever::testing::Copy_Examples(scratch, "col/p" + std::to_string(i));
  QSignalSpy finished(&d.dialog, &BatchDialog::Batch_Finished);
  d.dialog.findChild<QPushButton*>("BatchDialog.Start")->click();
  // The test runs no event loop between the two clicks, so the cancel follows the start at once.
  d.dialog.findChild<QPushButton*>("BatchDialog.Cancel")->click();
  ASSERT_TRUE(finished.wait(60000));
  const std::string summary = scratch.Read("out/summary.csv");
  // The summary is written for a cancelled batch too: no row may say drawn, and at least one must
  // say cancelled.
  EXPECT_EQ(summary.find(",drawn,"), std::string::npos) << summary;
  EXPECT_NE(summary.find(",cancelled,"), std::string::npos);
}

}  // namespace
}  // namespace vever::entry
