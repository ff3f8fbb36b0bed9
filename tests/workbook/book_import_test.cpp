/*
 * Checks the way from spreadsheet text to borehole files, first in memory and then through the
 * command line. Parse_Csv makes sheets, Import_Book turns them into file lines or findings that
 * name the offending cell, and the import command writes the result over a folder. The command
 * tests compare snapshots of that folder, since a refused import must leave it unchanged.
 */
#include "workbook/book_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text_codec.h"
#include "workbook/csv_reader.h"
#include "workbook_test_util.h"

namespace vever::workbook {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

Sheet Csv_Sheet(const std::string& name, const std::string& text) {
  return Parse_Csv(text, name).book->sheets.front();
}

// Two valid holes with a lithology sheet supplied by the caller, header included. ZK2 has no hole
// type, so an empty optional cell is covered as well.
Book Small_Book(const std::string& layers) {
  Book book;
  book.sheets.push_back(
      Csv_Sheet("Holes", "孔号,距离(m),孔口高程(m),孔深(m),孔型\nZK1,10,100.5,20,1\nZK2,30,98,15,\n"));
  book.sheets.push_back(Csv_Sheet("岩性", layers));
  return book;
}

TEST(BookImportTest, ColumnsInAnyOrderBecomeTheFileLines) {
  // The blank line and the row of empty cells are skipped without a finding, and zk2 is matched to
  // ZK2 regardless of case.
  const auto result =
      Import_Book(Small_Book("岩性代码,孔号,层底深度（m）\nqb01,ZK1,2.5\n\n,,\nqf01,ZK1,6\nsy01,zk2,4\n"));
  ASSERT_TRUE(result.findings.empty())
      << result.findings.front().place << " " << result.findings.front().message;
  EXPECT_THAT(result.set.hole_files.at("ZK1.-c"), ElementsAre("2.5,qb01", "6,qf01"));
  EXPECT_THAT(result.set.hole_files.at("ZK2.-c"), ElementsAre("4,sy01"));
  EXPECT_THAT(result.set.hole_files.at("ZK1.ZK"), ElementsAre("ZK1,1", "20,", "100.5", "", ",", "", ""));
  // Each hole takes three entries: name, distance and one left empty here.
  EXPECT_THAT(result.set.hole_list, ElementsAre("ZK1", "10", "", "ZK2", "30", ""));
}

struct BadCell {
  const char* layers;  // the lithology sheet
  const char* place;
  const char* message;
};

TEST(BookImportTest, EveryBadCellIsNamed) {
  // A place is sheet, column letter and row, with the header as row 1, so the first data cell is
  // A2. A missing column has no cell to point at and gives only the header row. The last lithology
  // code is an emoji, which GBK cannot encode.
  const BadCell cases[] = {
      {"孔号,层底深度,岩性\n,2,qb01\n", "岩性!A2", "missing 孔号"},
      {"孔号,层底深度,岩性\nZK1,2..5,qb01\n", "岩性!B2", "'2..5' is not a number"},
      {"孔号,层底深度,岩性\nZK1,5,qb01\nZK1,3,qb02\n", "岩性!B3", "goes backwards"},
      {"孔号,层底深度,岩性\nZK9,5,qb01\n", "岩性!A2", "unknown hole 'ZK9'"},
      {"孔号,层底深度,岩性\nZK1,5,\n", "岩性!C2", "missing 岩性代码"},
      {"孔号,岩性\nZK1,qb01\n", "岩性!1", "no column 层底深度"},
      {"孔号,层底深度,岩性\nZK1,5,\"a\nb\"\n", "岩性!C2", "line break"},
      {"孔号,层底深度,岩性\n../x,5,qb01\n", "岩性!A2", "path separator"},
      {"孔号,层底深度,岩性\n..,5,qb01\n", "岩性!A2", "\"..\""},
      {"孔号,层底深度,岩性\nZK1,5,\xF0\x9F\x98\x80\n", "岩性!C2", "GBK"},
  };
  for (const auto& c : cases) {
    const auto result = Import_Book(Small_Book(c.layers));
    ASSERT_FALSE(result.findings.empty()) << c.layers;
    EXPECT_EQ(result.findings.front().place, c.place) << c.layers;
    EXPECT_THAT(result.findings.front().message, HasSubstr(c.message)) << c.layers;
  }
}

TEST(BookImportTest, HoleNamesThatCannotBeFileNamesAreRefused) {
  for (const char* name : {"a/b", "a\\b", "..", "a\x01", "a,b"}) {
    Book book;
    // The quotes keep "a,b" in one cell; without them the comma would split the name into two
    // columns.
    book.sheets.push_back(Csv_Sheet("钻孔", std::string("孔号,孔深\n\"") + name + "\",3\n"));
    const auto result = Import_Book(book);
    ASSERT_EQ(result.findings.size(), 1u) << name;
    EXPECT_EQ(result.findings[0].place, "钻孔!A2") << name;
  }
}

TEST(BookImportTest, CoreRunsTakeTheirModeFromTheFirstRow) {
  Book book = Small_Book("孔号,层底深度,岩性\n");
  // The mode is kept per hole. ZK1 states m in its first row and the blank below inherits it,
  // giving T,T; ZK2 states none and gets 0,0.
  book.sheets.push_back(Csv_Sheet("RQD", "孔号,计量方式,回次底深,RQD\nZK1,m,3,1.2\nZK1,,6,2\nZK2,,4,80\n"));
  const auto result = Import_Book(book);
  ASSERT_TRUE(result.findings.empty());
  EXPECT_THAT(result.set.hole_files.at("ZK1.-f"), ElementsAre("T,T", "3,1.2", "6,2"));
  EXPECT_THAT(result.set.hole_files.at("ZK2.-f"), ElementsAre("0,0", "4,80"));
}

TEST(BookImportTest, CsvReadsQuotesTabsGbkAndBom) {
  // A tab in the text makes tab the separator, so the comma in "b,c" is plain content, and a
  // doubled quote stands for one.
  const auto tabbed = Parse_Csv("a\tb,c\t\"x\"\"y\"\n", "s").book->sheets.front();
  EXPECT_THAT(tabbed.rows[0].cells, ElementsAre("a", "b,c", "x\"y"));
  const auto bom = Parse_Csv("\xEF\xBB\xBF孔号,x\r\n\r\n1,2\r\n", "s").book->sheets.front();
  ASSERT_EQ(bom.rows.size(), 2u);
  EXPECT_EQ(bom.rows[0].cells[0], "孔号");
  // Blank lines yield no row but still count, so reported places match the line seen in the
  // source.
  EXPECT_EQ(bom.rows[1].number, 3);

  const std::string folder = testing::Fresh_Folder("csv-gbk");
  // The sheet takes its name from the file stem, and GBK bytes come back as UTF-8.
  testing::Write_Bytes(folder + "/钻孔.csv", *base::Encode_Gbk("孔号,孔深\r\nZK1,3\r\n"));
  const auto read = Read_Csv_Folder(folder);
  ASSERT_TRUE(read.book);
  EXPECT_EQ(read.book->sheets[0].name, "钻孔");
  EXPECT_EQ(read.book->sheets[0].rows[0].cells[0], "孔号");
}

// The command line: a bad cell writes nothing; existing files need --yes; files of other holes stay.
class ImportCommandTest : public ::testing::Test {
 protected:
  std::string root = testing::Fresh_Folder("import-command");
  std::string book = root + "/book";
  std::string holes = root + "/zk";

  void SetUp() override {
    testing::Write_Bytes(book + "/钻孔.csv", "孔号,孔深,孔口高程\nZK1,20,100\n");
    testing::Write_Bytes(book + "/lithology.csv", "hole,bottom,code\nZK1,2,qb01\nZK1,5,qb02\n");
    testing::Write_Bytes(holes + "/ZK1.-c", "1,old\r\n");
    // A second file of ZK1 that the new book does not supply, to show whether stale files survive
    // a replacement.
    testing::Write_Bytes(holes + "/ZK1.-q", "1\r\n2\r\n3\r\n");
    testing::Write_Bytes(holes + "/ZK7.-c", "9,other\r\n");
  }
};

TEST_F(ImportCommandTest, ABadCellChangesNothingAndIsNamed) {
  testing::Write_Bytes(book + "/lithology.csv", "hole,bottom,code\nZK1,2,qb01\nZK1,x1,qb02\n");
  const auto before = testing::Snapshot(holes);
  std::string errors;
  // With --yes given, the bad cell is the only reason left to refuse. Exit code 1 stands for bad
  // data, 2 for a call that cannot go ahead as given.
  EXPECT_EQ(testing::Run_Vever("import '" + book + "' --boreholes '" + holes + "' --yes", &errors), 1);
  EXPECT_THAT(errors, HasSubstr(book + ":lithology!B3: 'x1' is not a number"));
  EXPECT_EQ(testing::Snapshot(holes), before);
}

TEST_F(ImportCommandTest, ReplacingAsksFirstThenSwapsTheWholeSet) {
  const auto before = testing::Snapshot(holes);
  std::string errors;
  EXPECT_EQ(testing::Run_Vever("import '" + book + "' --boreholes '" + holes + "'", &errors), 2);
  EXPECT_THAT(errors, HasSubstr("--yes"));
  EXPECT_EQ(testing::Snapshot(holes), before);

  ASSERT_EQ(testing::Run_Vever("import '" + book + "' --boreholes '" + holes + "' --yes", &errors), 0)
      << errors;
  const auto after = testing::Snapshot(holes);
  EXPECT_EQ(after.at("ZK1.-c"), "2,qb01\r\n5,qb02\r\n");
  EXPECT_EQ(after.count("ZK1.-q"), 0u);  // the old set of ZK1 is replaced whole
  EXPECT_EQ(after.at("ZK7.-c"), "9,other\r\n");
  // The book has no hole type, so nothing follows the comma after the name; the depth and collar
  // elevation come next.
  EXPECT_EQ(after.at("ZK1.ZK"), "ZK1,\r\n20,\r\n100\r\n\r\n,\r\n\r\n\r\n");
  // The swap works through entries marked ".vever-" beside the target, and none may remain after
  // success.
  for (const auto& entry : std::filesystem::directory_iterator(root))
    EXPECT_EQ(entry.path().filename().string().find(".vever-"), std::string::npos) << entry.path();
}

TEST_F(ImportCommandTest, UnusableArgumentsExitTwo) {
  // In turn: no target folder, a workbook that does not exist, and a profile argument with an
  // unsuitable extension.
  EXPECT_EQ(testing::Run_Vever("import '" + book + "'"), 2);
  EXPECT_EQ(testing::Run_Vever("import '" + root + "/none.xlsx' --boreholes '" + holes + "'"), 2);
  EXPECT_EQ(testing::Run_Vever("import '" + book + "' --boreholes '" + holes + "' --profile x.txt"), 2);
}

}  // namespace
}  // namespace vever::workbook
