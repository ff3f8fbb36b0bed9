#include "base/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/temp_folder.h"

namespace vever::base {
namespace {

using testing::TempFolder;

TEST(AtomicFile, WritesAndReplaces) {
  TempFolder folder;
  const std::string path = folder.File("a.txt");
  ASSERT_TRUE(Write_File_Atomic(path, "first"));
  ASSERT_TRUE(Write_File_Atomic(path, std::string("se\0cond", 7)));
  EXPECT_EQ(Read_File_Bytes(path), std::string("se\0cond", 7));
  ASSERT_TRUE(Write_File_Atomic(path, ""));
  EXPECT_EQ(Read_File_Bytes(path), "");
  EXPECT_EQ(folder.Count_Entries(), 1);
}

TEST(AtomicFile, KeepsPermissionsAndSymbolicLinks) {
  TempFolder folder;
  const std::string real = folder.Write("real.txt", "old");
  chmod(real.c_str(), 0640);
  const std::string link = folder.File("link.txt");
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_TRUE(Write_File_Atomic(link, "new"));
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(folder.Read("real.txt"), "new");
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(AtomicFile, UnwritableTargetsFailWithAReason) {
  TempFolder folder;
  folder.Write("sub/keep.txt", "x");
  const std::string cases[] = {
      folder.File("missing/a.txt"),   // folder does not exist
      folder.File("sub/keep.txt/a"),  // a file in the way of the folder
      folder.File("sub"),             // the target is a folder
      "",
  };
  for (const std::string& path : cases) {
    const Status status = Write_File_Atomic(path, "data");
    EXPECT_FALSE(status) << path;
    EXPECT_FALSE(status.message.empty()) << path;
  }
  EXPECT_EQ(folder.Read("sub/keep.txt"), "x");
  EXPECT_EQ(folder.Count_Entries(), 1);
}

// A full disk, imitated by a file size limit: the write fails half way, the old file stays whole
// and no temporary file is left behind.
TEST(AtomicFile, FailedWriteLeavesTheOldFileWhole) {
  TempFolder folder;
  const std::string old_bytes(100, 'o');
  const std::string path = folder.Write("legend.-TL", old_bytes);
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const Status status = Write_File_Atomic(path, std::string(100000, 'n'));
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(status);
  EXPECT_NE(status.message.find("legend.-TL"), std::string::npos) << status.message;
  EXPECT_EQ(folder.Read("legend.-TL"), old_bytes);
  EXPECT_EQ(folder.Count_Entries(), 1);
}

TEST(ReadFileBytes, MissingOrFolderIsNothing) {
  TempFolder folder;
  EXPECT_FALSE(Read_File_Bytes(folder.File("nope")));
  EXPECT_FALSE(Read_File_Bytes(folder.Path()));
}

}  // namespace
}  // namespace vever::base
