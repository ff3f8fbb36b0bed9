/*
 * Checks how a lithology code is turned into a hatch pattern name. A code whose pattern is found
 * comes back as it was given; an unknown one gives the placeholder and a single diagnostic,
 * however often it is asked for. The fixture writes its own pattern files and points the support
 * path at them, and Reports picks the diagnostics of this step out of the context.
 */
#include "draw/litho_pattern.h"

#include <gtest/gtest.h>

#include "common/drawing_fixture.h"

namespace vever::draw {
namespace {

using vever::testing::Write_Lines;

class LithoPatternTest : public vever::testing::DrawingFixture {
 protected:
  LithoPatternTest() : DrawingFixture("vever_litho_pattern") {}
  void SetUp() override {
    DrawingFixture::SetUp();
    const auto pat = dir / "sys" / "pat";
    Write_Lines(pat / "hy01.pat", {"*hy01,灰岩", "0, 0,0, 0,0.2"});
    // The file name matches the code ab12 but the pattern inside is called "other", which makes
    // ab12 an unknown code.
    Write_Lines(pat / "ab12.pat", {"*other,名字", "0, 0,0, 0,1"});
    ctx.session.acad_app->Preferences().support_paths = {pat.string()};
    // The tests pass an index into this list, so 1 is reported as hole ZK2.
    ctx.boreholes.hole_names = {"ZK1", "ZK2"};
  }
  std::vector<context::Diagnostic> Reports() const {
    std::vector<context::Diagnostic> found;
    for (const auto& d : ctx.diagnostics) {
      if (d.step == "lithology pattern") found.push_back(d);
    }
    return found;
  }
};

TEST_F(LithoPatternTest, KnownCodeKeepsItsPatternAndReportsNothing) {
  EXPECT_EQ(Litho_Pattern(ctx, "hy01", 0), "hy01");
  // The file is found in another letter case, yet the caller's spelling is returned.
  EXPECT_EQ(Litho_Pattern(ctx, "HY01", 1), "HY01");
  EXPECT_EQ(Litho_Pattern(ctx, "SOLID", 1), "SOLID");
  EXPECT_TRUE(ctx.diagnostics.empty());
}

TEST_F(LithoPatternTest, UnknownCodeTakesThePlaceholderAndIsReportedOnce) {
  EXPECT_EQ(Litho_Pattern(ctx, "xx99", 1, "ZK2.-c"), kPlaceholderPattern);
  ASSERT_EQ(Reports().size(), 1u);
  // Copied, because Reports returns a temporary list.
  const context::Diagnostic first = Reports()[0];
  EXPECT_NE(first.reason.find("xx99"), std::string::npos) << first.reason;
  EXPECT_NE(first.reason.find("hole ZK2"), std::string::npos) << first.reason;
  EXPECT_NE(first.reason.find(kPlaceholderPattern), std::string::npos) << first.reason;
  EXPECT_EQ(first.file, "ZK2.-c");

  // Further layers of the code, in any hole, letter case or in the legend, add nothing.
  EXPECT_EQ(Litho_Pattern(ctx, "XX99", 0), kPlaceholderPattern);
  EXPECT_EQ(Litho_Pattern(ctx, "xx99", kLegendSample), kPlaceholderPattern);
  EXPECT_EQ(Reports().size(), 1u);

  // Another code gets its own report; a file that defines another pattern counts as none.
  EXPECT_EQ(Litho_Pattern(ctx, "ab12", kLegendSample), kPlaceholderPattern);
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_NE(Reports()[1].reason.find("code ab12 (legend)"), std::string::npos) << Reports()[1].reason;
  // Looking for the code as a bare substring of earlier reports would find xx9 inside xx99 and
  // drop this report.
  EXPECT_EQ(Litho_Pattern(ctx, "xx9", 0), kPlaceholderPattern)
      << "a prefix of a reported code is its own code";
  EXPECT_EQ(Reports().size(), 3u);
}

}  // namespace
}  // namespace vever::draw
