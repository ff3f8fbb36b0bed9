/*
 * Runs the data check on scratch data sets and compares the findings with what each fault should
 * give. The main part is a table in which each row spoils a fresh clean set and names the file,
 * line, severity and code of the single finding expected. Separate tests cover the tolerance
 * setting, the order of findings, a missing profile, a pipe in place of a file and the bundled
 * example. The last two check the text and JSON forms of a finding on their own.
 */
#include "check/data_check.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <ostream>

#include "check/check_fixture.h"
#include "check/finding_text.h"

namespace vever::check {
namespace {

using base::Severity;
using testing::CleanDataSet;

// Writes the findings out as lines, so that a failed count shows what was found instead.
std::string Listing(const Report& report) {
  std::string text;
  for (const auto& finding : report.findings) text += Format_Finding_Line(report.root, finding) + "\n";
  return text;
}

TEST(DataCheck, CleanDataSetHasNoFinding) {
  CleanDataSet set;
  const Report report = set.Check();
  EXPECT_TRUE(report.findings.empty()) << Listing(report);
  EXPECT_EQ(report.files, 7);  // .PM, .-k, .-d0 and two files per hole; patterns are not data
}

struct FaultCase {
  const char* name;
  std::function<void(const CleanDataSet&)> spoil;
  std::string file;
  // It is 0 when the finding concerns the file as a whole and not one of its lines.
  int line;
  Severity severity;
  std::string code;
};

// Lets the test framework print a case by its name when it reports a failure.
std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

class OneFault : public ::testing::TestWithParam<FaultCase> {};

// Each spoiled data set gives exactly its one finding, at the right file and line.
TEST_P(OneFault, GivesItsFinding) {
  const FaultCase& c = GetParam();
  CleanDataSet set;
  c.spoil(set);
  const Report report = set.Check();
  // Stops the test here when the count is wrong, since front() on an empty list would be
  // undefined.
  ASSERT_EQ(report.findings.size(), 1u) << Listing(report);
  const auto& finding = report.findings.front();
  EXPECT_EQ(finding.file, c.file) << Listing(report);
  EXPECT_EQ(finding.line, c.line) << Listing(report);
  EXPECT_EQ(finding.severity, c.severity) << Listing(report);
  EXPECT_EQ(finding.code, c.code) << Listing(report);
  EXPECT_FALSE(finding.message.empty());
}

using Set = const CleanDataSet&;

// Writing a file replaces all of it, so each row repeats the good lines around its fault. A row
// that broke a second rule would give two findings and fail.
const FaultCase kFaults[] = {
    // files
    {"HoleWithoutHeader", [](Set s) { s.Remove("zk/ZK2.ZK"); }, "profile/pm.-k", 4, Severity::Warning,
     "missing-file"},
    {"FileInOtherLetterCase", [](Set s) { s.Rename("zk/ZK1.-c", "zk/ZK1.-C"); }, "zk/ZK1.-C", 0,
     Severity::Note, "letter-case"},
    {"UndecodableText", [](Set s) { s.Write_Bytes("zk/ZK1.-l", "3,x\r\n4,\x81\x20\r\n"); }, "zk/ZK1.-l", 2,
     Severity::Warning, "encoding"},
    {"DuplicateHole",
     [](Set s) {
       s.Write("profile/pm.-k", {"ZK1", "20", "", "ZK2", "60", "", "zk1", "80", ""});
     },
     "profile/pm.-k", 7, Severity::Error, "duplicate-hole"},
    {"MisspeltHoleFile", [](Set s) { s.Rename("zk/ZK2.-c", "zk/ZX2.-c"); }, "zk/ZX2.-c", 0, Severity::Warning,
     "stray-file"},
    {"FileOfNoHole", [](Set s) { s.Write("zk/QT77.-l", {"3,x"}); }, "zk/QT77.-l", 0, Severity::Note,
     "stray-file"},
    {"FilesDifferingInCase",
     [](Set s) {
       // Needs a file system that tells letter case apart, as this file has to exist beside
       // ZK1.-c.
       s.Write("zk/zk1.-C", {"4,qb01", "10,qb02"});
     },
     "zk/zk1.-C", 0, Severity::Warning, "case-twin"},
    // numbers
    {"DepthWithUnit",
     [](Set s) {
       s.Write("zk/ZK1.-c", {"4m,qb01", "10,qb02"});
     },
     "zk/ZK1.-c", 1, Severity::Warning, "bent-number"},
    {"DecimalComma",
     [](Set s) {
       s.Write("zk/ZK1.-q", {"1,5", "1.8", "12"});
     },
     "zk/ZK1.-q", 1, Severity::Warning, "bent-number"},
    {"FullWidthDigits",
     [](Set s) {
       // Full-width digits do not count as a number at all, hence an error, while 4m and 1,5 above
       // give only warnings.
       s.Write("zk/ZK1.ZK", {"ZK1,1", "１０", "100", "", "0", "", ""});
     },
     "zk/ZK1.ZK", 2, Severity::Error, "not-number"},
    {"LugeonNotNumber",
     [](Set s) {
       s.Write("zk/ZK1.-m", {"2", "5", "abc"});
     },
     "zk/ZK1.-m", 3, Severity::Error, "not-number"},
    {"PermeabilityNotENotation",
     [](Set s) {
       s.Write("zk/ZK1.-n", {"2", "5", "2.5x10-5"});
     },
     "zk/ZK1.-n", 3, Severity::Error, "not-number"},
    {"NegativeDepth",
     [](Set s) {
       s.Write("zk/ZK1.ZK", {"ZK1,1", "-10", "100", "", "0", "", ""});
     },
     "zk/ZK1.ZK", 2, Severity::Error, "bad-value"},
    {"ScaleOfZero",
     [](Set s) {
       s.Write("profile/pm.PM", {"剖面", "图名", "", "", "", "", "1000", "0", "120", "60", "0,0", "100,0,1",
                                 "", "20", "", ""});
     },
     "profile/pm.PM", 8, Severity::Error, "bad-value"},
    // order and ranges
    {"LayerDepthBackwards",
     [](Set s) {
       s.Write("zk/ZK1.-c", {"4,qb01", "3,qb02", "10,qb02"});
     },
     "zk/ZK1.-c", 2, Severity::Error, "depth-order"},
    {"LastLayerShortOfDepth",
     [](Set s) {
       // The last layer ends at 9 but the hole is 10 deep.
       s.Write("zk/ZK1.-c", {"4,qb01", "9,qb02"});
     },
     "zk/ZK1.-c", 2, Severity::Warning, "depth-end"},
    {"TestBelowHole",
     [](Set s) {
       s.Write("zk/ZK1.-m", {"8", "12", "3.2"});
     },
     "zk/ZK1.-m", 2, Severity::Warning, "outside-hole"},
    {"TestEndsAboveStart",
     [](Set s) {
       s.Write("zk/ZK1.-q", {"5", "4.7", "12"});
     },
     "zk/ZK1.-q", 2, Severity::Error, "depth-order"},
    {"SamplesGoingBack",
     [](Set s) {
       s.Write("zk/ZK1.-o", {"5", "5.2", "S1,1", "3", "3.2", "S2,2"});
     },
     "zk/ZK1.-o", 4, Severity::Warning, "order"},
    {"OverlappingTests",
     [](Set s) {
       s.Write("zk/ZK1.-m", {"1", "3", "2", "2", "4", "5"});
     },
     "zk/ZK1.-m", 4, Severity::Warning, "overlap"},
    {"WaterBelowHole", [](Set s) { s.Write("zk/ZK1.-l", {"12,2024-05-01"}); }, "zk/ZK1.-l", 1,
     Severity::Warning, "outside-hole"},
    {"CptDepthBackwards",
     [](Set s) {
       s.Write("zk/ZK1.ZK", {"ZK1,6", "10", "100", "", "20", "", ""});
       s.Write("zk/ZK1.-j", {"0.2,1.5", "0.4,1.6", "0.3,1.7"});
     },
     "zk/ZK1.-j", 3, Severity::Warning, "order"},
    {"HoleOutsideProfile",
     [](Set s) {
       // The profile is 100 long, so 160 lies past its end.
       s.Write("profile/pm.-k", {"ZK1", "20", "", "ZK2", "160", ""});
     },
     "profile/pm.-k", 5, Severity::Warning, "outside-profile"},
    {"TwoHolesOnePlace",
     [](Set s) {
       s.Write("profile/pm.-k", {"ZK1", "20", "", "ZK2", "20", ""});
     },
     "profile/pm.-k", 5, Severity::Warning, "same-position"},
    {"CollarOffTerrain",
     [](Set s) {
       // The terrain is at 100, so the collar is off by 0.8, more than the default tolerance
       // allows.
       s.Write("zk/ZK2.ZK", {"ZK2,1", "10", "100.8", "", "0", "", ""});
     },
     "zk/ZK2.ZK", 3, Severity::Warning, "collar-terrain"},
    {"HoleBelowProfileBottom",
     [](Set s) {
       // From a collar at 100, a depth of 50 puts the bottom at 50, under the profile's lower
       // limit of 60. The layers are taken down to 50 as well, or their end would be a second
       // finding.
       s.Write("zk/ZK2.ZK", {"ZK2,1", "50", "100", "", "0", "", ""});
       s.Write("zk/ZK2.-c", {"4,qb01", "50,qb02"});
     },
     "zk/ZK2.ZK", 2, Severity::Warning, "below-profile"},
    {"ProfileLengthMistyped",
     [](Set s) {
       s.Write("profile/pm.PM", {"剖面", "图名", "", "", "", "", "1000", "500", "120", "60", "0,0",
                                 "1000,0,1", "", "20", "", ""});
     },
     "profile/pm.PM", 12, Severity::Warning, "long-profile"},
    {"HorizontalScaleMistyped",
     [](Set s) {
       s.Write("profile/pm.PM",
               {"剖面", "图名", "", "", "", "", "2", "500", "120", "60", "0,0", "100,0,1", "", "20", "", ""});
     },
     "profile/pm.PM", 7, Severity::Warning, "long-profile"},
    {"PointOutsideProfile",
     [](Set s) {
       // Only the middle point is outside: 130 is above the upper limit of 120.
       s.Write("profile/pm.-f2", {"0,90", "50,130", "100,90"});
     },
     "profile/pm.-f2", 2, Severity::Warning, "outside-profile"},
    {"WeatheringOutOfOrder",
     [](Set s) {
       s.Write("zk/ZK1.-g", {"2,f", "5,1", "10,3"});
     },
     "zk/ZK1.-g", 3, Severity::Warning, "weathering-order"},
    // codes
    {"LithologyWithoutPattern",
     [](Set s) {
       // The clean set has pattern files for qb01 and qb02 only.
       s.Write("zk/ZK1.-c", {"4,qb01", "10,qz99"});
     },
     "zk/ZK1.-c", 2, Severity::Warning, "no-pattern"},
    {"UnknownWeatheringCode",
     [](Set s) {
       s.Write("zk/ZK1.-g", {"2,f", "10,x"});
     },
     "zk/ZK1.-g", 2, Severity::Warning, "unknown-code"},
    {"UnknownSampleKind",
     [](Set s) {
       s.Write("zk/ZK1.-o", {"5", "5.2", "S1,Z"});
     },
     "zk/ZK1.-o", 3, Severity::Warning, "unknown-code"},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Faults, OneFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataCheck, ToleranceIsASetting) {
  CleanDataSet set;
  set.Write("zk/ZK2.ZK", {"ZK2,1", "10", "100.8", "", "0", "", ""});
  CheckOptions options = set.Options();
  // The collar is 0.8 off the terrain, which a tolerance of 1 accepts.
  options.collar_tolerance = 1;
  EXPECT_TRUE(Check_Data_Set(options).findings.empty());
}

TEST(DataCheck, FilesAreNamedRelativeToTheDataSetAndOrderedByLine) {
  CleanDataSet set;
  set.Write("zk/ZK1.-c", {"4,qb01", "3,qz99", "9x,qb02"});
  const Report report = set.Check();
  EXPECT_EQ(report.root, set.folder.Path());
  std::vector<std::pair<std::string, int>> at;
  for (const auto& f : report.findings) at.emplace_back(f.file + " " + f.code, f.line);
  EXPECT_THAT(at, ::testing::ElementsAre(std::pair<std::string, int>{"zk/ZK1.-c depth-order", 2},
                                         std::pair<std::string, int>{"zk/ZK1.-c no-pattern", 2},
                                         std::pair<std::string, int>{"zk/ZK1.-c bent-number", 3}));
}

TEST(DataCheck, MissingProfileFileIsAnError) {
  CleanDataSet set;
  set.Remove("profile/pm.PM");
  const Report report = set.Check();
  // Without the profile there is this one finding and none about the remaining files.
  ASSERT_EQ(report.findings.size(), 1u) << Listing(report);
  EXPECT_EQ(report.findings[0].code, "missing-file");
  EXPECT_EQ(report.findings[0].severity, Severity::Error);
}

// A hole file that is a FIFO is reported, not waited on; after 5 s a writer releases a blocked
// reader so that a regression fails instead of hanging the suite.
TEST(DataCheck, AFifoIsUnreadableNotWaitedOn) {
  CleanDataSet set;
  // The regular file has to go first, because mkfifo fails when the name is taken.
  set.Remove("zk/ZK1.-c");
  ASSERT_EQ(mkfifo(set.Path("zk/ZK1.-c").c_str(), 0600), 0);
  auto checking = std::async(std::launch::async, [&] { return set.Check(); });
  if (checking.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Records the failure without leaving the test: the future from std::async would wait in its
    // destructor, so a blocked reader has to be released first.
    ADD_FAILURE() << "the check blocks on a FIFO";
    // Opening without blocking fails if nobody is reading the pipe, which is why fd is tested.
    // Otherwise the open and close give the reader an end of file.
    const int fd = open(set.Path("zk/ZK1.-c").c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  }
  const Report report = checking.get();
  ASSERT_EQ(report.findings.size(), 1u) << Listing(report);
  EXPECT_EQ(report.findings[0].code, "unreadable");
  EXPECT_EQ(report.findings[0].message, "文件不能读取：不是普通文件（管道或设备），不读");
}

TEST(DataCheck, BundledExampleHasNoFinding) {
  CheckOptions options;
  options.profile = std::string(VEVER_SOURCE_DIR) + "/examples/profile/ZB1-1.PM";
  options.boreholes = std::string(VEVER_SOURCE_DIR) + "/examples/boreholes";
  options.support_path = {std::string(VEVER_SOURCE_DIR) + "/support/pat"};
  const Report report = Check_Data_Set(options);
  EXPECT_TRUE(report.findings.empty()) << Listing(report);
  // Guards against passing because hardly any file was checked.
  EXPECT_GT(report.files, 70);
}

TEST(FindingText, JsonEscapesEverythingThatNeedsIt) {
  EXPECT_EQ(Json_String("a\"b\\c\nd\te\x01"), "\"a\\\"b\\\\c\\nd\\te\\u0001\"");
  // The stray byte becomes U+FFFD, whose UTF-8 form is EF BF BD, so the output stays valid text.
  EXPECT_EQ(Json_String("深度\xff"), "\"深度\xEF\xBF\xBD\"");  // a byte that is no UTF-8
}

TEST(FindingText, LinesInCompilerForm) {
  const base::Finding at_line{"zk/ZK1.-c", 3, Severity::Error, "depth-order", "深度倒退"};
  const base::Finding whole{"zk/ZX1.-c", 0, Severity::Note, "stray-file", "不属于"};
  EXPECT_EQ(Format_Finding_Line("data", at_line), "data/zk/ZK1.-c:3: error: 深度倒退 [depth-order]");
  EXPECT_EQ(Format_Finding_Line(".", whole), "zk/ZX1.-c: note: 不属于 [stray-file]");
}

}  // namespace
}  // namespace vever::check
