// vever render through the executable, on our own DXF and on one written by another program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "cadhost/dxf/dxf_reader.h"
#include "cadhost/dxf/dxf_writer.h"
#include "render_fixture.h"

namespace vever::render {
namespace {

// The exit code stays -1 when the program does not start or finish in time, so such a run matches
// neither success (0) nor a reported error (2).
struct CommandResult {
  int exit_code = -1;
  std::string err;
};

// `file_limit`: the largest file the run may write, imitating a disk that fills up.
CommandResult Run_Vever(const QStringList& args, rlim_t file_limit = RLIM_INFINITY) {
  QProcess process;
  if (file_limit != RLIM_INFINITY) {
    // The modifier runs in the child before the program is loaded, so the test process keeps its
    // own limits. Ignoring SIGXFSZ survives the exec; without it the signal would kill the program
    // instead of letting write() fail with "File too large".
    process.setChildProcessModifier([file_limit] {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit limit;
      ::getrlimit(RLIMIT_FSIZE, &limit);
      // Only the soft limit is lowered. The hard limit read just before is passed back unchanged.
      limit.rlim_cur = file_limit;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
  }
  process.setProgram(QStringLiteral(VEVER_BINARY));
  process.setArguments(QStringList{"render"} + args);
  process.start();
  CommandResult run;
  // Allows 60 seconds; leaving here destroys the QProcess, which kills a program still running.
  if (!process.waitForFinished(60000)) return run;
  run.exit_code = process.exitCode();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

class RenderCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also skips the test body, so a build without the executable does not
    // report failures.
    if (!QFile::exists(QStringLiteral(VEVER_BINARY))) GTEST_SKIP() << "vever is not built";
    cadhost::Drawing d;
    d.model_space.push_back(testing::Polyline({{0, 0}, {50, 0}}, 4, 4));
    ASSERT_TRUE(cadhost::Save_Dxf(d, Path("bar.dxf").toStdString()).ok);
    // Ten levels of ten references expand to 10^10 entities from a small file, far beyond the
    // limit of 20000000 that the error message names.
    ASSERT_TRUE(cadhost::Save_Dxf(testing::Multiplying_Blocks(10, 10), Path("blocks.dxf").toStdString()).ok);
    QFile empty(Path("empty.dxf"));
    // Opening for writing creates the file, and nothing is put in it: a DXF of zero bytes.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  }
  QString Path(const char* name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

TEST_F(RenderCommand, WritesAllThreeFiles) {
  const CommandResult run = Run_Vever({Path("bar.dxf"), "--png", Path("bar.png"), "--dpi", "254", "--svg",
                                       Path("bar.svg"), "--pdf", Path("bar.pdf")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const QImage png(Path("bar.png"));
  EXPECT_NEAR(png.width(), 600, 2);  // 50 mm plus two 5 mm margins at 10 px per mm
  // The bar is 4 mm high: 4 + 2 * 5 = 14 mm, or 140 pixels.
  EXPECT_NEAR(png.height(), 140, 2);
  EXPECT_TRUE(QFile::exists(Path("bar.svg")));
  EXPECT_TRUE(QFile::exists(Path("bar.pdf")));
}

TEST_F(RenderCommand, MonochromeDrawsTheBandLightGrey) {
  const CommandResult run =
      Run_Vever({Path("bar.dxf"), "--png", Path("bar.png"), "--plot-style", "monochrome"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const QImage png(Path("bar.png"));
  // The bar is centred on the page and 4 mm high, so the middle pixel lies well inside it, away
  // from smoothed edges.
  EXPECT_EQ(png.pixel(png.width() / 2, png.height() / 2), kMonochromeFill);
}

TEST_F(RenderCommand, SavedSheetIsThePdfPage) {
  cadhost::Drawing d;
  // The drawing's only line is much smaller than these limits, so a page taken from the extents
  // would have another size.
  d.limits = cadhost::Limits{{0, 0}, {841, 594}};
  d.model_space.push_back(testing::Polyline({{100, 100}, {300, 200}}));
  ASSERT_TRUE(cadhost::Save_Dxf(d, Path("sheet.dxf").toStdString()).ok);
  const CommandResult run = Run_Vever({Path("sheet.dxf"), "--pdf", Path("sheet.pdf")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  QFile pdf(Path("sheet.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // 841 / 25.4 * 72 = 2383.937008 points. The text is matched digit for digit, so a page rounded
  // to whole points fails.
  EXPECT_TRUE(pdf.readAll().contains("/MediaBox [0 0 2383.937008 1683.779528]"));  // 841 x 594 mm
}

TEST_F(RenderCommand, BadArgumentsAndFilesExitTwoWithAMessage) {
  struct Case {
    QStringList args;
    const char* says;
  };
  // The cases cover the command line, the input file, the output path and the size of the drawing.
  // They share exit code 2, so the message fragment is what tells them apart.
  const Case cases[] = {
      {{}, "no drawing"},
      {{Path("bar.dxf")}, "nothing to write"},
      {{Path("bar.dxf"), "--png"}, "--png needs a value"},
      {{Path("bar.dxf"), "--png", Path("x.png"), "--dpi", "fast"}, "--dpi"},
      {{Path("bar.dxf"), "--png", Path("x.png"), "--dpi", "0"}, "--dpi"},
      {{Path("bar.dxf"), "--jpg", Path("x.jpg")}, "unknown option"},
      {{Path("bar.dxf"), "--png", Path("x.png"), "--plot-style", "grey"}, "--plot-style"},
      {{Path("missing.dxf"), "--png", Path("x.png")}, "cannot read"},
      {{Path("bar.dxf"), "--png", Path("no/folder/x.png")}, "cannot write"},
      {{Path("bar.dxf"), "--png", dir.path()}, "it is a folder"},
      {{Path("empty.dxf"), "--png", Path("x.png")}, "no EOF record"},
      {{Path("blocks.dxf"), "--png", Path("x.png")}, "expand to more than 20000000 entities"},
  };
  for (const Case& c : cases) {
    const CommandResult run = Run_Vever(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // Most cases name x.png as their output; it must not appear even when the failure comes after
  // the arguments were accepted.
  EXPECT_FALSE(QFile::exists(Path("x.png")));
}

// Each output on a disk that fills up: exit 2 with the system's reason, the old file whole.
TEST_F(RenderCommand, FullDiskExitsTwoAndKeepsTheOldFile) {
  for (const char* option : {"--png", "--svg", "--pdf"}) {
    {
      QFile old(Path("out"));
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    // 512 bytes is less than any of the three outputs needs. The limit applies to files only, so
    // the error text still comes through the pipe.
    const CommandResult run = Run_Vever({Path("bar.dxf"), option, Path("out")}, 512);
    EXPECT_EQ(run.exit_code, 2) << option;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    QFile old(Path("out"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old") << option;
  }
}

TEST(OtherProgramDxf, ReadAndDrawn) {
  const cadhost::DxfReadResult read =
      cadhost::Read_Dxf_File(VEVER_SOURCE_DIR "/tests/render/data/other_program.dxf");
  ASSERT_TRUE(read.drawing) << read.error;
  testing::View view;
  // The view shows x from -5 to 65 and y from -5 to 35, so the points probed below lie inside it.
  view.min_x = -5;
  view.min_y = -5;
  view.width = 70;
  view.height = 40;
  const QImage image = testing::Render(*read.drawing, view);
  using testing::Box_Of;
  // A pattern leaves gaps between its lines, so ink is counted over a box; a single probe could
  // hit a gap. The solid and the wide segment fill their surroundings and can be probed at one
  // point.
  EXPECT_GT(testing::Ink_Count(image, view, Box_Of(41, 9, 54, 19)), 100) << "pattern hatch";
  const QRgb circle = testing::Pixel_At(image, view, 30, 7.05);  // a thin line, so nearly full green
  EXPECT_TRUE(qGreen(circle) > 230 && qRed(circle) < 80 && qBlue(circle) < 80) << std::hex << circle;
  EXPECT_EQ(testing::Pixel_At(image, view, 5, 27.5), qRgb(255, 0, 255)) << "magenta solid";
  EXPECT_EQ(testing::Pixel_At(image, view, 60, 15), qRgb(0, 0, 0)) << "wide segment";
}

}  // namespace
}  // namespace vever::render
