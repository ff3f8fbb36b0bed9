// Qt's writers through the device into an atomic file.
#include "render/file_device.h"

#include <gtest/gtest.h>

#include "common/child_process.h"
#include "common/temp_folder.h"

namespace vever::render {
namespace {

using vever::testing::TempFolder;

// The text to change is found wherever the writes happen to cut it.
TEST(FileDevice, ReplacesAcrossWrites) {
  const QByteArray text = "%PDF\n/MediaBox [0 0 2384 1684]\nrest /MediaBox [0 0 2384 1684]";
  const QByteArray want = "%PDF\n/MediaBox [0 0 2383 1683]\nrest /MediaBox [0 0 2383 1683]";
  TempFolder folder;
  for (qsizetype cut = 0; cut <= text.size(); ++cut) {
    base::AtomicFile file(folder.File("page.pdf"));
    FileDevice device(file);
    device.Replace_On_The_Way("/MediaBox [0 0 2384 1684]", "/MediaBox [0 0 2383 1683]");
    ASSERT_EQ(device.write(text.left(cut)), cut);
    ASSERT_EQ(device.write(text.mid(cut)), text.size() - cut);
    ASSERT_TRUE(device.Commit());
    EXPECT_EQ(folder.Read("page.pdf"), want.toStdString()) << "cut at " << cut;
  }
}

// A failing file fails the device: write() says so with the reason, and so does Commit.
TEST(FileDevice, FailedWritesAreReported) {
  TempFolder folder;
  const std::string path = folder.Write("out.png", "old");
  const int code = vever::testing::Run_With_File_Size_Limit(1000, [&] {
    base::AtomicFile file(path);
    FileDevice device(file);
    if (device.write(QByteArray(100000, 'x')) != -1) return 1;
    if (!device.errorString().contains("out.png: File too large")) return 2;
    return device.Commit() ? 3 : 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(folder.Read("out.png"), "old");
  EXPECT_EQ(folder.Count_Entries(), 1);
}

}  // namespace
}  // namespace vever::render
