/*
 * Tests the .xlsx reader from single cells up to a finished drawing. Small XML strings go straight
 * to Parse_Sheet_Xml, files on disk go through the readers to check their refusals, and the last
 * test runs the built program to import and draw the example workbook.
 */
#include "workbook/xlsx_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include "workbook/xls_reader.h"
#include "workbook_test_util.h"

namespace vever::workbook {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Row 4 is the second entry in the list but keeps its number 4, and skipped columns become empty
// texts. 18.600000000000001 comes back as 18.6. The cell without a reference follows D4 and so
// lands in E, where shared index 1 gives "rich". The empty H4 adds nothing, so the row ends at G
// with seven cells.
TEST(XlsxReaderTest, CellsOfEveryTypeLandInTheirColumns) {
  const std::vector<std::string> shared = {"孔号", "rich"};
  const char* xml =
      "<x:worksheet xmlns:x='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><x:sheetData>"
      "<x:row r='1'><x:c r='A1' t='s'><x:v>0</x:v></x:c><x:c r='C1' "
      "t='inlineStr'><x:is><x:t>in</x:t></x:is></x:c></x:row>"
      "<x:row r='4'><x:c r='B4'><x:v>18.600000000000001</x:v></x:c><x:c r='D4' t='b'><x:v>1</x:v></x:c>"
      "<x:c t='s'><x:v>1</x:v></x:c><x:c r='G4'><x:v>45292</x:v></x:c><x:c r='H4'/></x:row>"
      "</x:sheetData></x:worksheet>";
  const auto read = Parse_Sheet_Xml(xml, shared, "s");
  ASSERT_TRUE(read.book) << read.error;
  const auto& rows = read.book->sheets[0].rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_THAT(rows[0].cells, ElementsAre("孔号", "", "in"));
  EXPECT_EQ(rows[1].number, 4);
  EXPECT_THAT(rows[1].cells, ElementsAre("", "18.6", "", "TRUE", "rich", "", "45292"));
}

// ZZZ is column 18278 and the row number is 2000000, both beyond the 16384 columns and 1048576
// rows an .xlsx sheet can have. The last input breaks off inside a tag.
TEST(XlsxReaderTest, AbsurdSheetsAndDamagedXmlAreRefused) {
  EXPECT_THAT(
      Parse_Sheet_Xml(
          "<worksheet><sheetData><row r='1'><c r='ZZZ1'><v>1</v></c></row></sheetData></worksheet>", {}, "s")
          .error,
      HasSubstr("past column"));
  EXPECT_THAT(
      Parse_Sheet_Xml("<worksheet><sheetData><row r='2000000'/></sheetData></worksheet>", {}, "s").error,
      HasSubstr("past row"));
  EXPECT_THAT(Parse_Sheet_Xml("<worksheet><sheetData><row", {}, "s").error, HasSubstr("damaged"));
}

TEST(XlsxReaderTest, AZipBombIsRefusedBeforeUnpacking) {
  const std::string path = testing::Fresh_Folder("bomb") + "/bomb.xlsx";
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // libzip does not copy this buffer and reads it only in zip_close, so it must live until then.
  // Eight megabytes of zeros pack into a tiny archive.
  static const std::string zeros(8 * 1024 * 1024, '\0');
  zip_source_t* source = zip_source_buffer(archive, zeros.data(), zeros.size(), 0);
  zip_file_add(archive, "xl/workbook.xml", source, 0);
  ASSERT_EQ(zip_close(archive), 0);
  EXPECT_THAT(Read_Xlsx(path).error, HasSubstr("refused"));
}

TEST(XlsxReaderTest, FilesOfAnotherKindGetAClearError) {
  const std::string folder = testing::Fresh_Folder("not-a-book");
  // Both files hold the same plain text, so only the content, not the extension, can give them
  // away.
  testing::Write_Bytes(folder + "/a.xlsx", "hole,depth\n");
  testing::Write_Bytes(folder + "/a.xls", "hole,depth\n");
  EXPECT_THAT(Read_Xlsx(folder + "/a.xlsx").error, HasSubstr("not an .xlsx workbook"));
  EXPECT_THAT(Read_Xls(folder + "/a.xls").error, HasSubstr("not an .xls workbook"));
  EXPECT_THAT(Read_Book(folder + "/none.xlsx").error, HasSubstr("no such file"));
}

TEST(DrawingFromWorkbookTest, TheImportedExampleDrawsTheSameDrawing) {
  const std::string root = testing::Fresh_Folder("drawing");
  std::filesystem::create_directories(root + "/profile");
  // Only the .PM file is copied; the other profile files and the boreholes have to come from the
  // workbook.
  std::filesystem::copy_file(VEVER_SOURCE_DIR "/examples/profile/ZB1-1.PM", root + "/profile/ZB1-1.PM");
  std::string errors;
  ASSERT_EQ(testing::Run_Vever("import '" VEVER_SOURCE_DIR "/examples/workbook/ZB1-1.xlsx' --profile '" +
                                   root + "/profile/ZB1-1.PM' --boreholes '" + root + "/zk'",
                               &errors),
            0)
      << errors;
  const std::string bundled = testing::Fresh_Folder("drawing-bundled");
  // This copy also holds the unit list ZB1-1.-cu, which the workbook does not carry, and the two
  // drawings must match all the same.
  std::filesystem::copy(VEVER_SOURCE_DIR "/examples", bundled, std::filesystem::copy_options::recursive);
  ASSERT_EQ(testing::Run_Vever("run --profile '" + bundled + "/profile/ZB1-1.PM' --boreholes '" + bundled +
                               "/boreholes' draw --out '" + root + "/bundled.dxf'"),
            0);
  ASSERT_EQ(testing::Run_Vever("run --profile '" + root + "/profile/ZB1-1.PM' --boreholes '" + root +
                               "/zk' draw --out '" + root + "/imported.dxf'"),
            0);
  const auto drawings = testing::Snapshot(root);
  // The size floor keeps two equally empty drawings from passing.
  EXPECT_GT(drawings.at("bundled.dxf").size(), 100000u);
  // A plain == inside EXPECT_TRUE keeps a mismatch from printing both drawings in full.
  EXPECT_TRUE(drawings.at("bundled.dxf") == drawings.at("imported.dxf"));
}

}  // namespace
}  // namespace vever::workbook
