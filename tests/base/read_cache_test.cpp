#include "base/read_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/file_lookup.h"
#include "base/line_file.h"
#include "common/temp_folder.h"

namespace vever::base {
namespace {

using testing::TempFolder;

// Another program's change: written in place, not through our atomic writer.
void Write_From_Outside(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(ReadCache, WithinACommandAFileIsReadOnceAndTheNextCommandReadsItAgain) {
  TempFolder folder;
  const std::string file = folder.Write("ZK1.-c", "old");
  ReadCache cache;
  {
    const ReadCacheScope command(cache);
    EXPECT_EQ(Read_Data_File(file), "old");
    Write_From_Outside(file, "edited");
    EXPECT_EQ(Read_Data_File(file), "old");  // the same bytes for every step of the command
  }
  EXPECT_EQ(Read_Data_File(file), "edited");  // outside a command nothing is kept
  const ReadCacheScope next(cache);
  EXPECT_EQ(Read_Data_File(file), "edited");
}

// Files are read straight into the cache's blocks: an empty one, one larger than a block (a block
// of its own) and the small ones around it come back whole, and again on the second read; the next
// command, in the blocks the first one released, reads them in the other order.
TEST(ReadCache, FilesOfEverySizeComeBackWhole) {
  TempFolder folder;
  const std::string sizes[] = {"", "7", std::string(std::size_t{1} << 20, 'x') + "end", "after",
                               std::string(std::size_t{1} << 19, 'y')};
  std::vector<std::string> files;
  for (std::size_t i = 0; i < std::size(sizes); ++i)
    files.push_back(folder.Write("f" + std::to_string(i), sizes[i]));
  ReadCache cache;
  for (int command_number = 0; command_number < 2; ++command_number) {
    const ReadCacheScope command(cache);
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t k = 0; k < files.size(); ++k) {
        const std::size_t i = command_number == 0 ? k : files.size() - 1 - k;
        std::string scratch;
        EXPECT_EQ(View_Data_File(files[i], scratch), sizes[i]) << files[i] << " pass " << pass;
      }
    }
  }
}

TEST(ReadCache, OurOwnWriteIsSeenByTheRestOfTheCommand) {
  TempFolder folder;
  const std::string list = folder.File("P.-t");
  ReadCache cache;
  const ReadCacheScope command(cache);
  EXPECT_FALSE(File_Exists(folder.File("p.-T")));    // lists the folder
  ASSERT_TRUE(Write_Line_File(list, {"粉质黏土"}));  // the legend list saved ...
  EXPECT_EQ(Find_File(folder.File("p.-T")), list);   // ... and opened again
  EXPECT_EQ(Read_Line_File(list), std::vector<std::string>{"粉质黏土"});
  ASSERT_TRUE(Write_Line_File(list, {"砂岩"}));
  EXPECT_EQ(Read_Line_File(list), std::vector<std::string>{"砂岩"});
}

TEST(ReadCache, ARefusedFileKeepsItsReason) {
  TempFolder folder;
  ReadCache cache;
  const ReadCacheScope command(cache);
  for (int pass = 0; pass < 2; ++pass) {
    std::string why;
    EXPECT_FALSE(Read_Data_File(folder.Path(), &why));
    EXPECT_EQ(why, "是文件夹，不是数据文件");
  }
}

// Paths sharing their folder and differing in a letter or two, past several growths of the table:
// each is found with its own value where it was made, a missing one is not found, a second
// Emplace keeps the first value.
TEST(FlatTable, KeysOfOneFolderFoundWhereTheyWereMade) {
  BlockStorage storage;
  FlatTable<std::string_view, int> table(&storage);
  std::vector<std::string> keys = {""};
  for (int i = 0; i < 3000; ++i) keys.push_back("/data/zk/ZK" + std::to_string(i) + (i % 2 ? ".-c" : ".-C"));
  std::vector<int*> made;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto [value, added] = table.Emplace(keys[i], static_cast<int>(i));
    ASSERT_TRUE(added) << keys[i];
    made.push_back(value);
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(table.Find(keys[i]), made[i]) << keys[i];
    EXPECT_EQ(*made[i], static_cast<int>(i));
  }
  EXPECT_EQ(table.Emplace(keys[7], -1), std::make_pair(made[7], false));
  EXPECT_EQ(*made[7], 7);
  EXPECT_FALSE(table.Contains("/data/zk/ZK3000.-C"));
  EXPECT_FALSE(table.Contains("/data/zk/ZK1.-C"));
  EXPECT_EQ(table.size(), keys.size());
}

// Once the folder is listed its files are opened by name in it: every answer is the one a read
// without a cache gives, for a file named after the listing too.
TEST(ReadCache, FilesOfAListedFolderReadAsWithoutTheCache) {
  TempFolder folder;
  folder.Write("ZK1.-c", "1.5,qb0\r\n");
  std::filesystem::create_directory(folder.File("sub"));
  ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
  const std::vector<std::string> names = {"ZK1.-c", "sub", "pipe", "missing", "later"};
  const auto read_all = [&] {
    std::vector<std::string> answers;
    for (const auto& name : names) {
      std::string why;
      answers.push_back(Read_Data_File(folder.File(name), &why).value_or("refused: " + why));
    }
    return answers;
  };
  ReadCache cache;
  std::vector<std::string> cached;
  {
    const ReadCacheScope command(cache);
    EXPECT_FALSE(File_Exists(folder.File("zk2.-c")));  // lists the folder
    Write_From_Outside(folder.File("later"), "after the listing");
    cached = read_all();
  }
  EXPECT_EQ(cached, read_all());
  EXPECT_EQ(cached[0], "1.5,qb0\r\n");
  EXPECT_EQ(cached[4], "after the listing");
}

// A command that lists more folders than it keeps open reads the files of every one of them.
TEST(ReadCache, EveryListedFolderReadsItsFilesPastTheOpenOnes) {
  TempFolder root;
  ReadCache cache;
  const ReadCacheScope command(cache);
  for (int i = 0; i < 40; ++i) {
    const std::string folder = root.File("d" + std::to_string(i));
    std::filesystem::create_directory(folder);
    Write_From_Outside(folder + "/ZK1.-c", "hole " + std::to_string(i));
  }
  for (int i = 0; i < 40; ++i) {
    const std::string folder = root.File("d" + std::to_string(i));
    ASSERT_FALSE(File_Exists(folder + "/zk2.-c"));  // lists the folder
    EXPECT_EQ(Read_Data_File(folder + "/ZK1.-c"), "hole " + std::to_string(i));
  }
}

// Files read ahead on the reader threads (enough of them that they are) give what a read without
// the cache gives, refusals with their reasons, and are not read again when asked: a change from
// outside after the read ahead is seen by the next command only. Among them an empty file, one
// larger than a block and the folder's odd entries; a path given twice is read once.
TEST(ReadCache, FilesReadAheadAreWhatAReadFindsAndAreNotReadAgain) {
  TempFolder folder;
  std::vector<std::string> paths;
  const auto write = [&](const std::string& name, const std::string& bytes) {
    paths.push_back(folder.File(name));
    Write_From_Outside(paths.back(), bytes);
  };
  for (int i = 0; i < 200; ++i) write("ZK" + std::to_string(i) + ".-c", std::string(i * 37, 'a' + i % 26));
  write("big", std::string(std::size_t{3} << 20, 'b') + "end");
  write("empty", "");
  std::filesystem::create_directory(folder.File("sub"));
  ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
  for (const char* odd : {"sub", "pipe", "missing"}) paths.push_back(folder.File(odd));
  paths.push_back(paths[5]);
  const auto read_all = [&] {
    std::vector<std::string> answers;
    for (const auto& path : paths) {
      std::string why;
      answers.push_back(Read_Data_File(path, &why).value_or("refused: " + why));
    }
    return answers;
  };
  const std::vector<std::string> before = read_all();
  ReadCache cache;
  for (int listed = 0; listed < 2; ++listed) {
    {
      const ReadCacheScope command(cache);
      if (listed) {
        EXPECT_FALSE(File_Exists(folder.File("zk1.-X")));  // opened by name in the listing
      }
      Read_Ahead(paths);
      for (int i = 0; i < 200; ++i) Write_From_Outside(paths[i], "changed");
      EXPECT_EQ(read_all(), before);
    }
    for (int i = 0; i < 200; ++i) Write_From_Outside(paths[i], before[i]);
  }
  EXPECT_EQ(before[200].size(), (std::size_t{3} << 20) + 3);
  EXPECT_EQ(before[202], "refused: 是文件夹，不是数据文件");
  EXPECT_EQ(before[203], "refused: 不是普通文件（管道或设备），不读");
  EXPECT_EQ(before[204].rfind("refused: 不能打开", 0), 0u);
}

TEST(ReadCache, ACommandInsideACommandKeepsTheOuterReads) {
  TempFolder folder;
  const std::string file = folder.Write("a.-k", "first");
  ReadCache cache;
  const ReadCacheScope outer(cache);
  EXPECT_EQ(Read_Data_File(file), "first");
  Write_From_Outside(file, "second");
  {
    const ReadCacheScope inner(cache);
    EXPECT_EQ(Read_Data_File(file), "first");
  }
  EXPECT_EQ(Current_Read_Cache(), &cache);
  EXPECT_EQ(Read_Data_File(file), "first");
}

// A part drawn on another thread reads beside the command's cache: what the command read comes
// from there (even when the file changed since), what it did not is read and kept by the part
// alone, and the command's cache is left as it was.
TEST(ReadCache, ACacheBesideAnotherReadsItsFilesAndKeepsItsOwn) {
  TempFolder folder;
  const std::string read_before = folder.Write("ZK1.-c", "command");
  const std::string read_by_part = folder.Write("ZK2.-c", "part");
  ReadCache command;
  const ReadCacheScope scope(command);
  EXPECT_EQ(Read_Data_File(read_before), "command");
  EXPECT_EQ(Find_File(folder.File("zk1.-C")), read_before);  // the folder listed
  command.Share_With_Readers();
  Write_From_Outside(read_before, "edited");
  {
    ReadCache part;
    part.Read_Beside(&command);
    const ReadCacheScope part_scope(part);
    EXPECT_EQ(Read_Data_File(read_before), "command");
    EXPECT_EQ(Find_File(folder.File("zk2.-C")), read_by_part);
    EXPECT_EQ(Read_Data_File(read_by_part), "part");
    EXPECT_NE(part.Find_Bytes(read_by_part), nullptr);
  }
  EXPECT_EQ(command.Find_Bytes(read_by_part), nullptr);
  EXPECT_EQ(Read_Data_File(read_before), "command");
}

}  // namespace
}  // namespace vever::base
