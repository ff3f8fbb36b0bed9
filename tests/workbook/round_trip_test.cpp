// export then import gives every file back byte for byte; the template opens in openpyxl.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "workbook/book_export.h"
#include "workbook/book_import.h"
#include "workbook/data_set.h"
#include "workbook/xlsx_reader.h"
#include "workbook/xlsx_writer.h"
#include "workbook_test_util.h"

namespace vever::workbook {
namespace {

// A small data set with every file kind, the awkward cases of each included.
void Write_Every_Kind(const std::string& profile, const std::string& holes) {
  // Round_Trip copies this file into the new profile folder itself, before the imported files are
  // written beside it.
  testing::Write_Bytes(profile + "/P.PM", "x\r\n");
  // Three lines for each hole: name, distance, note. A1 has an empty note, so its blank line has
  // to survive, or C2 would be read one line too early.
  testing::Write_Bytes(profile + "/P.-k", "A1\r\n12.5\r\n\r\nC2\r\n40\r\nnote\r\n");
  testing::Write_Bytes(profile + "/P.-d0", "0,100\r\n50,98.20\r\n");
  testing::Write_Bytes(profile + "/P.-xw", "135.00,0\r\n");
  // The \x bytes are not valid UTF-8, so the byte comparison also covers the text encoding in both
  // directions.
  testing::Write_Bytes(holes + "/A1.ZK",
                       "A1,6\r\n12.0,m\r\n81.30\r\nX=1.5,Y=2\r\n50,\xBE\xB2\xCC\xBD\r\nstart\r\nend\r\n");
  testing::Write_Bytes(holes + "/A1.-c", "1.5,qb05\r\n4,QF01\r\n");
  testing::Write_Bytes(holes + "/A1.-b", "4,Q$4^al\r\n");
  testing::Write_Bytes(holes + "/A1.-g", "2,f\r\n4,5\r\n");
  testing::Write_Bytes(holes + "/A1.-m", "1\r\n2\r\n0.05\r\n2\r\n3\r\n12\r\n");
  // The exponent form must come back as written; 0.000025 would be the same number but other
  // bytes.
  testing::Write_Bytes(holes + "/A1.-n", "1\r\n2\r\n2.5E-5\r\n");
  testing::Write_Bytes(holes + "/A1.-q", "1\r\n1.3\r\n11\r\n");
  // 007 has to stay text, since a number cell would drop its zeros, and the comma after it must
  // survive although nothing follows.
  testing::Write_Bytes(holes + "/A1.-o", "1\r\n1.2\r\nA1-1,D\r\n2\r\n2.2\r\n007,\r\n");
  // The closing zero of 2.10 must survive as well; 2.1 would fail the comparison.
  testing::Write_Bytes(holes + "/A1.-l", "2.10,2026-10-06\r\n");
  testing::Write_Bytes(holes + "/A1.-e", "T,T\r\n2,1.5\r\n4,1.9\r\n");
  testing::Write_Bytes(holes + "/A1.-f", "0,0\r\n4,45\r\n");
  testing::Write_Bytes(holes + "/A1.-j", "0.2,1.00\r\n0.4,1.11\r\n");
  testing::Write_Bytes(holes + "/A1.-j1", "0.2,25.9\r\n0.6,27\r\n");
  // Values missing after a comma and wholly blank lines both count as content here.
  testing::Write_Bytes(holes + "/C2.ZK", "C2,2\r\n30,\r\n120\r\n\r\n0,\r\n\r\n\r\n");
  testing::Write_Bytes(holes + "/C2.-c", "30,sy01\r\n");
}

// Export, read the workbook back, import into a fresh profile and folder.
void Round_Trip(const std::string& pm, const std::string& holes, const std::string& root,
                std::string& new_profile, std::string& new_holes) {
  // ASSERT_* can only be used in a function returning void, so the new paths go back through
  // reference parameters. A failure ends this function but not the calling test; paths not yet set
  // stay empty, and Snapshot then gives an empty map that cannot match a filled folder.
  const std::string book = root + "/book.xlsx";
  ASSERT_TRUE(Write_Xlsx(Book_From_Data_Set(Read_Data_Set(pm, holes)), book));
  const auto read = Read_Xlsx(book);
  ASSERT_TRUE(read.book) << read.error;
  const auto imported = Import_Book(*read.book);
  // The streamed message is evaluated only when the assertion fails, so front() is never called on
  // an empty list.
  ASSERT_TRUE(imported.findings.empty())
      << imported.findings.front().place << imported.findings.front().message;
  new_profile = root + "/new-profile";
  new_holes = root + "/new-holes";
  std::filesystem::create_directories(new_profile);
  // copy_file does not create folders, so the profile folder has to exist first. The file keeps
  // its name because the snapshots compare names too.
  std::filesystem::copy_file(pm, new_profile + "/" + std::filesystem::path(pm).filename().string());
  ASSERT_TRUE(Write_Data_Set(imported.set, new_profile + "/" + std::filesystem::path(pm).filename().string(),
                             new_holes));
}

TEST(RoundTripTest, EveryFileKindComesBackByteForByte) {
  const std::string root = testing::Fresh_Folder("round-trip-kinds");
  Write_Every_Kind(root + "/profile", root + "/holes");
  std::string profile, holes;
  Round_Trip(root + "/profile/P.PM", root + "/holes", root, profile, holes);
  // Map equality covers names and bytes, so a lost, additional or altered file fails the test.
  EXPECT_EQ(testing::Snapshot(holes), testing::Snapshot(root + "/holes"));
  EXPECT_EQ(testing::Snapshot(profile), testing::Snapshot(root + "/profile"));
}

TEST(RoundTripTest, TheBundledExampleComesBackByteForByte) {
  const std::string root = testing::Fresh_Folder("round-trip-example");
  std::string profile, holes;
  Round_Trip(VEVER_SOURCE_DIR "/examples/profile/ZB1-1.PM", VEVER_SOURCE_DIR "/examples/boreholes", root,
             profile, holes);
  EXPECT_EQ(testing::Snapshot(holes), testing::Snapshot(VEVER_SOURCE_DIR "/examples/boreholes"));
  // The unit list is the geologist's interpretation, not survey data: the workbook does not carry it.
  auto bundled = testing::Snapshot(VEVER_SOURCE_DIR "/examples/profile");
  // The count returned by erase proves the file was in the bundled folder; without it a renamed
  // example would go unnoticed here.
  ASSERT_EQ(bundled.erase("ZB1-1.-cu"), 1u);
  EXPECT_EQ(testing::Snapshot(profile), bundled);
}

TEST(RoundTripTest, TheCheckedInExampleWorkbookHoldsTheBundledExample) {
  const auto read = Read_Xlsx(VEVER_SOURCE_DIR "/examples/workbook/ZB1-1.xlsx");
  ASSERT_TRUE(read.book) << read.error;
  const auto imported = Import_Book(*read.book);
  ASSERT_TRUE(imported.findings.empty());
  // Both sides are compared in memory, so nothing is written to disk.
  const auto bundled =
      Read_Data_Set(VEVER_SOURCE_DIR "/examples/profile/ZB1-1.PM", VEVER_SOURCE_DIR "/examples/boreholes");
  EXPECT_EQ(imported.set.hole_files, bundled.hole_files);
  EXPECT_EQ(imported.set.hole_list, bundled.hole_list);
  EXPECT_EQ(imported.set.profile_files, bundled.profile_files);
}

TEST(RoundTripTest, TheTemplateOpensInOpenpyxlWithHeadersAndDropDowns) {
  const std::string root = testing::Fresh_Folder("template");
  ASSERT_EQ(testing::Run_Vever("book-template '" + root + "/t.xlsx'"), 0);
  // A failed Python assert ends the script with a nonzero status, which is all the C++ side sees.
  // lists() maps the first cell of each validated range to its choices, so a range D2:D9 would
  // appear under D2; the inner double quotes belong to the formula.
  const std::string script =
      "import openpyxl,sys\n"
      "wb=openpyxl.load_workbook(sys.argv[1])\n"
      "assert wb.sheetnames[0]=='钻孔' and wb.sheetnames[-1]=='说明', wb.sheetnames\n"
      "h=[c.value for c in wb['钻孔'][1]]\n"
      "assert h[:4]==['孔号','距离(m)','孔表备注','孔型'], h\n"
      "assert [c.value for c in wb['岩性'][1]]==['孔号','层底深度(m)','岩性代码']\n"
      "def lists(ws): return {str(d.sqref).split(':')[0]: d.formula1 for d in "
      "ws.data_validations.dataValidation}\n"
      "assert lists(wb['钻孔'])=={'D2':'\"1,2,6\"'}, lists(wb['钻孔'])\n"
      "assert lists(wb['取样'])=={'E2':'\"1,2,A,B,D,E\"'}, lists(wb['取样'])\n"
      "assert lists(wb['风化'])=={'C2':'\"f,5,4,3,2,1,0\"'}, lists(wb['风化'])\n"
      "assert wb['说明'].max_row > 40\n";
  testing::Write_Bytes(root + "/check.py", script);
  // A missing interpreter or openpyxl module also gives a nonzero status, so the test fails then
  // instead of being skipped.
  EXPECT_EQ(std::system(("/usr/bin/python3 '" + root + "/check.py' '" + root + "/t.xlsx'").c_str()), 0);
}

}  // namespace
}  // namespace vever::workbook
