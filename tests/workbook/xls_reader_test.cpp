/*
 * Checks the .xls reader against a fixture workbook in two ways. One test imports the fixture and
 * a CSV folder with the same content through Import_Book_File and compares the written files; the
 * other looks at the cell texts straight from Read_Xls.
 */
#include "workbook/xls_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "workbook/book_file_import.h"
#include "workbook_test_util.h"

namespace vever::workbook {
namespace {

constexpr const char* kFixture = VEVER_SOURCE_DIR "/tests/workbook/data/two_holes.xls";
// The fixture's sheets 钻孔 and 岩性 below, numbers stored as number cells.
constexpr const char* kHoles = "孔号,距离(m),孔口高程(m),孔深(m)\nZK1,10,100.5,20\nZK2,30,98,15\n";
constexpr const char* kLayers = "孔号,层底深度,岩性\nZK1,2.5,qb01\nZK1,6,qf01\nZK2,4,sy01\n";

// EXPECT is used because ASSERT cannot appear in a function that returns a value; a failed import
// still returns whatever was written.
std::map<std::string, std::string> Imported(const std::string& book, const std::string& root) {
  const auto done = Import_Book_File(book, root + "/p.PM", root + "/zk", [](const auto&) { return false; });
  EXPECT_EQ(done.outcome, BookFileImport::Outcome::Written) << done.error;
  return testing::Snapshot(root);
}

TEST(XlsReaderTest, OldWorkbookImportsAsItsCsvTwin) {
  const std::string csv = testing::Fresh_Folder("xls-twin-csv");
  testing::Write_Bytes(csv + "/钻孔.csv", kHoles);
  testing::Write_Bytes(csv + "/岩性.csv", kLayers);
  const auto from_csv = Imported(csv, testing::Fresh_Folder("xls-twin-from-csv"));
  const auto from_xls = Imported(kFixture, testing::Fresh_Folder("xls-twin-from-xls"));
  EXPECT_EQ(from_xls, from_csv);
  // Equal results could both be wrong, so one file is pinned: the two ZK1 rows of kLayers become
  // two lines, and the ZK2 row stays out.
  EXPECT_EQ(from_xls.at("zk/ZK1.-c"), "2.5,qb01\r\n6,qf01\r\n");
  EXPECT_TRUE(from_xls.contains("p.-k"));
}

TEST(XlsReaderTest, NumberCellsComeBackInTheirGeneralForm) {
  const BookRead read = Read_Xls(kFixture);
  ASSERT_TRUE(read.book) << read.error;
  ASSERT_EQ(read.book->sheets.size(), 2u);
  EXPECT_EQ(read.book->sheets[0].name, "钻孔");
  // Row 0 is the header. A whole number comes back as 20, not 20.0, while 100.5 keeps its
  // fraction.
  EXPECT_THAT(read.book->sheets[0].rows.at(1).cells, ::testing::ElementsAre("ZK1", "10", "100.5", "20"));
}

}  // namespace
}  // namespace vever::workbook
