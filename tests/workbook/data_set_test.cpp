// Writing a data set over what an import killed part-way left beside the borehole folder.
#include "workbook/data_set.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "workbook_test_util.h"

namespace vever::workbook {
namespace {

namespace fs = std::filesystem;

// The id of a process that has exited.
pid_t Dead_Pid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

void Age(const fs::path& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(2));
}

DataSet One_Hole() {
  DataSet set;
  set.holes = {"A1"};
  set.hole_files["A1.ZK"] = {"A1,1", "12.0", "81.30", "", "0", "", ""};
  return set;
}

TEST(DataSetTest, WhatKilledWritersLeftBesideTheFolderIsCleanedUpByTheNextWrite) {
  struct Case {
    const char* left;  // beside "holes"
    bool target_there;
    bool abandoned;  // the writer is gone and the folder untouched for two minutes
    bool left_stays;
    bool note_kept;  // the old folder's own file "note.txt" ends up in the new folder
  };
  const Case cases[] = {
      {"new", true, true, false, true},   // a folder being built, or the old one being removed
      {"old", true, true, false, true},   // the old folder moved aside after the new one went in
      {"old", false, true, false, true},  // died between the two: the old folder goes back first
      {"new", true, false, true, true},   // a writer that may be alive is left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + (c.target_there ? " beside the folder" : " without the folder") +
                 (c.abandoned ? "" : ", writer maybe alive"));
    const fs::path root = testing::Fresh_Folder("dead-swaps");
    const fs::path target = root / "holes";
    const pid_t pid = c.abandoned ? Dead_Pid() : ::getpid() + 1;
    const fs::path left = root / ("holes.vever-" + std::string(c.left) + "-" + std::to_string(pid));
    const fs::path with_note = c.target_there ? target : left;
    testing::Write_Bytes((left / "A1.ZK").string(), "half\r\n");
    testing::Write_Bytes((with_note / "note.txt").string(), "mine\r\n");
    if (c.target_there) testing::Write_Bytes((target / "A1.ZK").string(), "old\r\n");
    if (c.abandoned) Age(left);

    ASSERT_TRUE(Write_Data_Set(One_Hole(), "", target.string()));
    EXPECT_EQ(fs::exists(left), c.left_stays);
    const auto files = testing::Snapshot(target.string());
    EXPECT_EQ(files.count("A1.ZK") ? files.at("A1.ZK").substr(0, 5) : "", "A1,1\r");
    EXPECT_EQ(files.count("note.txt") == 1, c.note_kept);
    for (const auto& entry : fs::directory_iterator(root)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "holes" || entry.path() == left) << name << " left beside the folder";
    }
  }
}

}  // namespace
}  // namespace vever::workbook
