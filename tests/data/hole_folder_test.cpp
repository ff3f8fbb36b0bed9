/*
 * Checks the lookup of data files whose names may differ in letter case from the name asked for.
 * Without a match Resolve_Data_File returns the path it was given and Find_Data_File returns
 * nothing. As a folder's listing can be kept between lookups, the later tests change the folder
 * after a first lookup and look again.
 */
#include "data/hole_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "data_fixture.h"

namespace vever::data {
namespace {

namespace fs = std::filesystem;

class HoleFolderTest : public testing::DataTest {
 protected:
  // Makes the folder look untouched for a minute, so its listing is kept.
  void Age_Folder(const fs::path& dir) {
    fs::last_write_time(dir, fs::file_time_type::clock::now() - std::chrono::minutes(1));
  }
  std::string In_Zk(const std::string& name) const { return (folder / "zk" / name).string(); }
};

TEST_F(HoleFolderTest, MatchesTheLastComponentIgnoringCase) {
  // The two names differ only in case, so this test needs a file system that keeps them apart.
  testing::Write_Gbk(folder / "zk" / "zk1.-G", {"3,f"});
  testing::Write_Gbk(folder / "zk" / "ZK1.-g", {"3,f"});

  EXPECT_EQ(Resolve_Data_File(In_Zk("ZK1.-g")), In_Zk("ZK1.-g"));
  // Neither file is spelled this way, so byte order decides: "Z" (0x5A) comes before "z" (0x7A).
  EXPECT_EQ(Resolve_Data_File(In_Zk("Zk1.-G")), In_Zk("ZK1.-g"));  // first in byte order
  EXPECT_EQ(Resolve_Data_File(In_Zk("ZK2.-g")), In_Zk("ZK2.-g"));
  EXPECT_FALSE(Find_Data_File(In_Zk("ZK2.-g")).has_value());
  // A folder differing in case goes through the general lookup, with the same rule.
  EXPECT_EQ(Find_Data_File(folder.string() + "\\ZK\\zk1.-g").value_or(""), In_Zk("ZK1.-g"));
}

TEST_F(HoleFolderTest, FolderNamedLikeAFileIsNoFile) {
  fs::create_directories(folder / "zk" / "ZK1.-c");
  EXPECT_FALSE(Find_Data_File(In_Zk("zk1.-C")).has_value());
}

TEST_F(HoleFolderTest, FileAddedAfterALookupIsFound) {
  testing::Write_Gbk(folder / "zk" / "ZK1.ZK", {"ZK1,2"});
  Age_Folder(folder / "zk");
  ASSERT_FALSE(Find_Data_File(In_Zk("zk2.zk")).has_value());

  // Adding a file renews the folder's modification time, which Age_Folder had set back.
  testing::Write_Gbk(folder / "zk" / "ZK2.ZK", {"ZK2,2"});

  EXPECT_EQ(Find_Data_File(In_Zk("zk2.zk")).value_or(""), In_Zk("ZK2.ZK"));
}

TEST_F(HoleFolderTest, FileRemovedAfterALookupIsGone) {
  testing::Write_Gbk(folder / "zk" / "ZK1.ZK", {"ZK1,2"});
  Age_Folder(folder / "zk");
  ASSERT_TRUE(Find_Data_File(In_Zk("zk1.zk")).has_value());

  fs::remove(folder / "zk" / "ZK1.ZK");

  EXPECT_FALSE(Find_Data_File(In_Zk("zk1.zk")).has_value());
}

}  // namespace
}  // namespace vever::data
