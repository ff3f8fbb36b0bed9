// Pictures of every tab and of the drawing window with the example drawn, for looking at the
// layout: set VEVER_SCREENSHOT_DIR (and run on a real display, e.g. under xvfb-run).
#include <QPixmap>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>

#include "entry/control_binding.h"
#include "entry/write_dc_window.h"
#include "entry_fixture.h"
#include "hostgui/drawing_window.h"

namespace vever::entry {
namespace {

using testing::EntryTest;

TEST_F(EntryTest, Screenshots) {
  const char* folder = std::getenv("VEVER_SCREENSHOT_DIR");
  if (!folder) GTEST_SKIP() << "VEVER_SCREENSHOT_DIR not set";
  const std::string examples = ::vever::testing::Copy_Examples(scratch);
  ASSERT_TRUE(Store().Set_Value("pmpath", "pmpath1", examples + "/profile"));
  ASSERT_TRUE(Store().Set_Value("pmpath", "pmname", "zb1-1.pm"));
  Open();
  Window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
  auto* tabs = Widget<QTabWidget>("zptab(0)");
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    QTest::qWait(150);
    EXPECT_TRUE(Window().grab().save(QString("%1/tab%2.png").arg(folder).arg(i)));
  }
  tabs->setCurrentIndex(0);
  auto* holes = Widget<QLineEdit>("txt_zkpath");
  holes->selectAll();
  QTest::keyClicks(holes, QString::fromStdString(examples + "/boreholes"));
  Window().Binding().Run_Command("Command1");
  hostgui::DrawingWindow* drawing = component->Host().Window();
  ASSERT_NE(drawing, nullptr);
  drawing->resize(1400, 900);
  QTest::qWait(300);
  EXPECT_TRUE(drawing->grab().save(QString("%1/drawing.png").arg(folder)));
  Window().Binding().Run_Command("Command11");
  QTest::qWait(150);
  EXPECT_TRUE(Window().Write_Dc()->grab().save(QString("%1/writedc.png").arg(folder)));
}

}  // namespace
}  // namespace vever::entry
