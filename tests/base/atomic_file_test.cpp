#include "base/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "common/child_process.h"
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

bool Is_Regular_File(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file of a data set never writes through a link: the link becomes a file of the set, and
// what it pointed to is left alone. A new file gets the usual mode, whatever mkstemp made.
TEST(AtomicFile, DataSetFilesReplaceLinks) {
  TempFolder folder;
  const std::string outside = folder.Write("outside/legend.-TL", "theirs");
  const std::string link = folder.File("legend.-TL");
  ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
  ASSERT_TRUE(Write_File_Atomic(link, "ours", FileRole::kInDataSet));
  EXPECT_TRUE(Is_Regular_File(link));
  EXPECT_EQ(folder.Read("legend.-TL"), "ours");
  EXPECT_EQ(folder.Read("outside/legend.-TL"), "theirs");
  const mode_t mask = umask(022);
  ASSERT_TRUE(Write_File_Atomic(folder.File("new.txt"), "x", FileRole::kInDataSet));
  umask(mask);
  struct stat st;
  ASSERT_EQ(stat(folder.File("new.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A link the user named whose target does not exist yet: the target is made, the link kept.
TEST(AtomicFile, UserNamedDanglingLinkMakesItsTarget) {
  TempFolder folder;
  ASSERT_EQ(symlink("real.pdf", folder.File("latest.pdf").c_str()), 0);
  ASSERT_TRUE(Write_File_Atomic(folder.File("latest.pdf"), "pdf"));
  EXPECT_EQ(folder.Read("real.pdf"), "pdf");
  EXPECT_FALSE(Is_Regular_File(folder.File("latest.pdf")));
}

std::string Read_All(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return bytes;
}

// Outputs that are not regular files are written into, never replaced, and their write errors
// still count: a FIFO, /dev/stdout on a pipe, a FIFO whose reader went away.
TEST(AtomicFile, NonRegularFilesAreWrittenThrough) {
  TempFolder folder;
  const std::string fifo = folder.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto write_to = [](const std::string& path, const std::string& bytes) {
    AtomicFile file(path);
    file.Stream() << bytes;
    const Status committed = file.Commit();
    return committed ? 0 : committed.message.find("Broken pipe") != std::string::npos ? 3 : 1;
  };
  const pid_t writer = testing::Start_Child([&] { return write_to(fifo, "through the pipe"); });
  EXPECT_EQ(Read_All(open(fifo.c_str(), O_RDONLY)), "through the pipe");
  EXPECT_EQ(testing::Wait_Child(writer), 0);

  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const pid_t to_stdout = testing::Start_Child([&] {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    return write_to("/dev/stdout", "on stdout");
  });
  close(pipe_fds[1]);
  EXPECT_EQ(Read_All(pipe_fds[0]), "on stdout");
  EXPECT_EQ(testing::Wait_Child(to_stdout), 0);

  const pid_t failing = testing::Start_Child([&] {
    signal(SIGPIPE, SIG_IGN);
    return write_to(fifo, std::string(1 << 20, 'x'));
  });
  close(open(fifo.c_str(), O_RDONLY));  // the reader leaves at once: the writer gets EPIPE
  EXPECT_EQ(testing::Wait_Child(failing), 3);

  struct stat st;
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(folder.Count_Entries(), 1);
}

// The temporary's name does not grow with the target's: a name of the longest legal length saves.
TEST(AtomicFile, LongestNameSaves) {
  TempFolder folder;
  const std::string path = folder.File(std::string(250, 'n') + ".dxf");
  ASSERT_TRUE(Write_File_Atomic(path, "0\nEOF\n"));
  ASSERT_TRUE(Write_File_Atomic(path, "again"));
  EXPECT_EQ(Read_File_Bytes(path), "again");
}

// Streamed, then dropped, then committed: nothing is in place before Commit, and an object that
// never commits leaves the old file and no temporary.
TEST(AtomicFile, OnlyCommitPutsTheFileInPlace) {
  TempFolder folder;
  const std::string path = folder.Write("drawing.dxf", "old");
  {
    AtomicFile file(path);
    ASSERT_TRUE(file.Opened());
    file.Stream() << "new";
    EXPECT_EQ(folder.Read("drawing.dxf"), "old");
  }
  EXPECT_EQ(folder.Read("drawing.dxf"), "old");
  EXPECT_EQ(folder.Count_Entries(), 1);
  AtomicFile file(path);
  file.Stream() << "new";
  ASSERT_TRUE(file.Commit());
  EXPECT_TRUE(file.Commit());
  EXPECT_EQ(folder.Read("drawing.dxf"), "new");
}

// A library that writes by file name gets the temporary; Commit puts what it wrote in place.
TEST(AtomicFile, HandedOverNameIsCommitted) {
  TempFolder folder;
  const std::string path = folder.Write("book.xlsx", "old");
  AtomicFile file(path);
  const std::string name = file.Hand_Over();
  EXPECT_NE(name, path);
  EXPECT_EQ(std::filesystem::path(name).parent_path(), std::filesystem::path(path).parent_path());
  std::FILE* out = std::fopen(name.c_str(), "wb");
  ASSERT_TRUE(out);
  std::fputs("by the library", out);
  std::fclose(out);
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(folder.Read("book.xlsx"), "by the library");
  EXPECT_EQ(folder.Count_Entries(), 1);
}

// Streamed writes on a full disk: the first failure is kept with the system's reason, and the
// old file stays whole.
TEST(AtomicFile, StreamOnAFullDiskFailsWithTheReason) {
  TempFolder folder;
  const std::string path = folder.Write("big.dxf", "old");
  const int code = testing::Run_With_File_Size_Limit(100000, [&] {
    AtomicFile file(path);
    for (int i = 0; i < 10000 && file.Ok(); ++i) file.Stream() << std::string(100, 'x') << '\n';
    const Status committed = file.Commit();
    if (committed) return 1;
    return committed.message.find("big.dxf: File too large") != std::string::npos ? 0 : 2;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(folder.Read("big.dxf"), "old");
  EXPECT_EQ(folder.Count_Entries(), 1);
}

// A temporary whose writer is gone and that nobody touched for a while is removed by the next
// save into its folder; one of a live writer, or a fresh one, is kept.
TEST(AtomicFile, NextSaveRemovesTemporariesOfDeadWriters) {
  TempFolder folder;
  const pid_t dead = testing::Start_Child([] { return 0; });
  testing::Wait_Child(dead);
  auto temporary = [&](pid_t pid, const char* tail, bool old) {
    // Made directly: a save into the folder would look at it now, and then not again for a minute.
    const std::string path = folder.File(".vever-" + std::to_string(pid) + "-" + tail + ".tmp");
    close(open(path.c_str(), O_WRONLY | O_CREAT, 0600));
    const timeval two_minutes_ago[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
    if (old) utimes(path.c_str(), two_minutes_ago);
    return path;
  };
  const std::string stale = temporary(dead, "aaaaaa", true);
  const std::string fresh = temporary(dead, "bbbbbb", false);
  const std::string live = temporary(getppid(), "cccccc", true);
  ASSERT_TRUE(Write_File_Atomic(folder.File("profile.dxf"), "new"));
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(fresh));
  EXPECT_TRUE(std::filesystem::exists(live));
}

TEST(ReadFileBytes, MissingOrFolderIsNothing) {
  TempFolder folder;
  EXPECT_FALSE(Read_File_Bytes(folder.File("nope")));
  EXPECT_FALSE(Read_File_Bytes(folder.Path()));
}

}  // namespace
}  // namespace vever::base
