/*
 * Checks how FindingLog reads a field as a number and notes in the caller's list, with file, line
 * and code, whatever kept the text from being a plain number.
 */
#include "data/findings.h"

#include <gtest/gtest.h>

namespace vever::data {
namespace {

// Blanks around a number are accepted silently, but one inside is skipped with a note, so "1 2"
// gives 12. "0m" and "abc" both give 0; only the code and severity tell a real zero from a failed
// read.
TEST(FindingLog, LenientFieldsSayHowTheyWereBent) {
  struct Case {
    const char* text;
    double value;
    const char* code;  // nullptr: no finding
    base::Severity severity;
  } cases[] = {
      {"7", 7, nullptr, {}},
      {" -2.5 ", -2.5, nullptr, {}},
      {"12.5m", 12.5, kBentNumber, base::Severity::Note},
      {"1,5", 1, kBentNumber, base::Severity::Note},
      {"0m", 0, kBentNumber, base::Severity::Note},
      {"1 2", 12, kBentNumber, base::Severity::Note},
      {"abc", 0, kNotNumber, base::Severity::Warning},
      {"-x", 0, kNotNumber, base::Severity::Warning},
      {"", 0, kEmptyField, base::Severity::Warning},
  };
  for (const auto& c : cases) {
    // The log appends to this list, so each case needs a new one.
    base::Findings findings;
    FindingLog log(findings, "zk/ZK1.-c");
    EXPECT_DOUBLE_EQ(log.Lenient(4, "深度", c.text), c.value) << c.text;
    if (!c.code) {
      EXPECT_TRUE(findings.empty()) << c.text;
      continue;
    }
    ASSERT_EQ(findings.size(), 1u) << c.text;
    EXPECT_EQ(findings[0].file, "zk/ZK1.-c");
    EXPECT_EQ(findings[0].line, 4);
    EXPECT_EQ(findings[0].code, c.code) << c.text;
    EXPECT_EQ(findings[0].severity, c.severity) << c.text;
  }
}

TEST(FindingLog, MessagesNameTheFieldTheTextAndTheOutcome) {
  base::Findings findings;
  FindingLog log(findings, "f");
  log.Lenient(1, "孔深", "30米");
  log.Lenient(2, "孔深", "约");
  // Strict takes the outcome from its caller and puts it at the end of the message.
  log.Strict(3, "高程", "x", "，该行不读");
  log.Empty_Skipped(4, "代号");
  ASSERT_EQ(findings.size(), 4u);
  EXPECT_EQ(findings[0].message, "孔深“30米”按 30 读取");
  EXPECT_EQ(findings[1].message, "孔深“约”不是数字，按 0 读取");
  EXPECT_EQ(findings[2].message, "高程“x”不是数字，该行不读");
  EXPECT_EQ(findings[3].message, "代号为空，该行不读");
}

}  // namespace
}  // namespace vever::data
