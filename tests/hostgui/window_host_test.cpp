/*
 * Checks the host that owns the drawing window and hands its application to sessions, then the
 * functions that save, open and export documents. Start opens or shows the window, while Attach
 * only works when it is already visible. A session reaches the same window through its host
 * pointer, draws into the model space and calls Refresh to have it shown.
 */
#include "hostgui/window_host.h"

#include <QTest>
#include <filesystem>

#include "base/ui.h"
#include "cadhost/model/cad_error.h"
#include "cadhost/session.h"
#include "common/temp_folder.h"
#include "hostgui/document_files.h"
#include "hostgui/drawing_view.h"
#include "hostgui_fixture.h"

namespace vever::hostgui {
namespace {

namespace fs = std::filesystem;

class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::Ensure_Widget_Application(); }
  WindowHost host;
};

TEST_F(WindowHostTest, AttachNeedsTheOpenWindowAndStartOpensIt) {
  EXPECT_THROW(host.Attach(), cadhost::Cad_Error);
  // Set before Start, and expected in the application's preferences afterwards.
  host.Set_Support_Paths({"/nowhere/pat"});
  cadhost::Application& app = host.Start();
  ASSERT_NE(host.Window(), nullptr);
  EXPECT_TRUE(host.Window()->isVisible());
  // Compared by address: attaching must give the same application, not another one.
  EXPECT_EQ(&host.Attach(), &app);
  EXPECT_EQ(app.Documents().Count(), 1);
  EXPECT_EQ(app.Pick_Source(), host.Window());
  EXPECT_EQ(app.Preferences().support_paths, std::vector<std::string>{"/nowhere/pat"});

  // Closing the window hides it: attaching fails, starting shows the same drawings again.
  app.ActiveDocument().ModelSpace().AddText("留下", {0, 0}, 3);
  // The added text is an unsaved change; Discard lets the window close without saving it.
  host.Window()->ask_unsaved = [](const QStringList&) { return QMessageBox::Discard; };  // the last window
  host.Window()->close();
  EXPECT_THROW(host.Attach(), cadhost::Cad_Error);
  EXPECT_EQ(&host.Start(), &app);
  // The text added before closing is still there, so Discard did not empty the drawing.
  EXPECT_EQ(app.ActiveDocument().Data().model_space.size(), 1u);
}

TEST_F(WindowHostTest, SessionOpensTheWindowAndTheViewShowsWhatWasDrawn) {
  base::RecordingUi ui;
  cadhost::CadSession session;
  session.host = &host;
  cadhost::Open_Session(session, ui);
  ASSERT_NE(session.acad_doc, nullptr);
  EXPECT_TRUE(ui.Messages().empty());
  ASSERT_TRUE(host.Window() && host.Window()->isVisible());
  session.model_space.AddLightWeightPolyline({1000, 1000, 1400, 1100});
  // The line lies far from the origin, so it is in sight only if the view moves to it.
  host.Refresh();
  // The first thing drawn is zoomed to, so the user sees it.
  const QPointF middle = host.Window()->View().To_Device({1200, 1050});
  EXPECT_TRUE(host.Window()->View().rect().contains(middle.toPoint()));
}

TEST(DocumentFilesTest, SaveAsNamesTheDocumentAndOpenReadsItBack) {
  cadhost::Application app;
  cadhost::Document& doc = app.Documents().Add("acad.dwt");
  doc.ModelSpace().AddText("剖面", {5, 5}, 2.5);
  // A new document has no file yet, so a plain save fails until Save_Document_As gives it one.
  EXPECT_TRUE(Needs_File_Name(doc));
  EXPECT_FALSE(Save_Document(doc));

  const ::vever::testing::TempFolder scratch("vever-hostgui");
  const fs::path folder = scratch.Path();
  const std::string path = (folder / "profile.dxf").string();
  ASSERT_TRUE(Save_Document_As(doc, path));
  EXPECT_EQ(doc.Name(), "profile.dxf");
  EXPECT_FALSE(Needs_File_Name(doc));
  EXPECT_TRUE(Save_Document(doc));

  ASSERT_TRUE(Open_Dxf_Document(app, path));
  EXPECT_EQ(app.Documents().Count(), 2);
  EXPECT_EQ(app.ActiveDocument().Path(), path);
  ASSERT_EQ(app.ActiveDocument().Data().model_space.size(), 1u);
  // A failed open must not leave an empty document behind; the count stays at 2.
  EXPECT_FALSE(Open_Dxf_Document(app, (folder / "missing.dxf").string()));
  EXPECT_EQ(app.Documents().Count(), 2);

  // Saving and opening above work without a QApplication; drawing text with Qt fonts needs one.
  testing::Ensure_Widget_Application();
  for (const auto& [name, format] :
       {std::pair{"p.png", ExportFormat::Png}, {"p.svg", ExportFormat::Svg}, {"p.pdf", ExportFormat::Pdf}}) {
    EXPECT_TRUE(Export_Document(doc, (folder / name).string(), format)) << name;
    EXPECT_GT(fs::file_size(folder / name), 0u) << name;
  }
  // Missing folders are not created for an export; it reports failure instead.
  EXPECT_FALSE(Export_Document(doc, (folder / "no" / "such" / "p.png").string(), ExportFormat::Png));
}

}  // namespace
}  // namespace vever::hostgui
