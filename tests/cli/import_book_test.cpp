// 导入工作簿 (cmd_dr) through `vever run`, on a workbook kept as a folder of .csv files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "cli/run_command.h"
#include "common/temp_folder.h"

namespace vever::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The holes sheet shared by the tests; a layer row must name ZK1 or ZK2 to be accepted.
constexpr const char* kHoles = "孔号,距离(m),孔口高程(m),孔深(m)\nZK1,10,100.5,20\nZK2,30,98,15\n";

class ImportBookTest : public ::testing::Test {
 protected:
  struct Outcome {
    int status = -1;
    std::string err;
  };

  // A book of a holes sheet and a lithology sheet.
  std::string Book(const std::string& layers) const {
    scratch_.Write("book/钻孔.csv", kHoles);
    scratch_.Write("book/岩性.csv", layers);
    return scratch_.File("book");
  }
  // Imports the book into scratch/zk with the profile scratch/p.PM; `extra` answers the questions.
  Outcome Import(const std::string& book, Args extra = {}) const {
    // The settings file lies in the scratch folder too, so a run does not depend on the user's own
    // settings.
    Args args = {
        "--settings", scratch_.File("tbrxpath.ini"),         "--set",    "txt_zkpath=" + scratch_.File("zk"),
        "--set",      "txt_zppath=" + scratch_.File("p.PM"), "--answer", book};
    // The book's path is the first answer; extra answers follow it, and the command name comes
    // last.
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("import-book");
    std::ostringstream out, err;
    const int status = Run_Run_Command(args, out, err);
    return {status, err.str()};
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(scratch_.File(name)); }

  vever::testing::TempFolder scratch_{"vever-import-book"};
};

TEST_F(ImportBookTest, GoodBookWritesTheHoleFilesAndTheHoleListBesideTheProfile) {
  // The profile only has to exist: its presence decides whether the hole list p.-k is written.
  scratch_.Write("p.PM", "1\r\n");
  const Outcome run = Import(Book("孔号,层底深度,岩性\nZK1,2.5,qb01\nZK1,6,qf01\nZK2,4,sy01\n"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(scratch_.Read("zk/ZK1.-c"), "2.5,qb01\r\n6,qf01\r\n");
  EXPECT_TRUE(Exists("zk/ZK2.ZK"));
  // Each hole gives three lines: its name, its distance from the holes sheet (10 and 30) and an
  // empty one.
  EXPECT_EQ(scratch_.Read("p.-k"), "ZK1\r\n10\r\n\r\nZK2\r\n30\r\n\r\n");
  EXPECT_THAT(run.err, HasSubstr("已导入 2 个钻孔"));
}

TEST_F(ImportBookTest, WithoutTheProfileFileOnlyTheBoreholeFolderIsWritten) {
  const Outcome run = Import(Book("孔号,层底深度,岩性\nZK1,2.5,qb01\n"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Exists("zk/ZK1.-c"));
  EXPECT_FALSE(Exists("p.-k"));
}

TEST_F(ImportBookTest, BadCellWritesNothingAndIsNamed) {
  // Two cells are wrong: the depth in B2, the first row under the heading, and ZK9, which is not
  // in the holes sheet.
  const std::string book = Book("孔号,层底深度,岩性\nZK1,2..5,qb01\nZK9,3,qb01\n");
  const Outcome run = Import(book);
  // Even the folder is absent, so the cells are checked before anything is written.
  EXPECT_FALSE(Exists("zk"));
  EXPECT_THAT(run.err, HasSubstr(book + ":岩性!B2: '2..5' is not a number"));
  EXPECT_THAT(run.err, HasSubstr("共 2 个单元格有误，未写入任何文件"));
}

TEST_F(ImportBookTest, ExistingFilesAreReplacedOnlyWhenTheUserSaysYes) {
  scratch_.Write("zk/ZK1.-c", "old\r\n");
  const std::string book = Book("孔号,层底深度,岩性\nZK1,2.5,qb01\n");
  const Outcome declined = Import(book, {"--no"});
  EXPECT_EQ(scratch_.Read("zk/ZK1.-c"), "old\r\n");
  // A refusal holds for the whole import: ZK1.ZK did not exist and would overwrite nothing, yet it
  // is not written either.
  EXPECT_FALSE(Exists("zk/ZK1.ZK"));
  EXPECT_THAT(declined.err, Not(HasSubstr("已导入")));
  // The same book is imported again, so only the answer differs between the two runs.
  const Outcome accepted = Import(book, {"--yes"});
  EXPECT_EQ(accepted.status, 0) << accepted.err;
  EXPECT_EQ(scratch_.Read("zk/ZK1.-c"), "2.5,qb01\r\n");
}

TEST_F(ImportBookTest, UnreadableBookIsReported) {
  const Outcome run = Import(scratch_.File("missing.xlsx"));
  EXPECT_THAT(run.err, HasSubstr("missing.xlsx"));
  EXPECT_FALSE(Exists("zk"));
}

}  // namespace
}  // namespace vever::cli
