// A lithology code without a pattern is hatched with the shipped placeholder, reported once.
#include <gtest/gtest.h>

#include "borehole/litho_fill.h"
#include "borehole_fixture.h"
#include "draw/litho_pattern.h"

namespace vever::borehole::testing {
namespace {

class LithoPlaceholder : public BoreholeFixture {
 protected:
  void SetUp() override {
    BoreholeFixture::SetUp();
    ctx.session.acad_app->Preferences().support_paths.push_back(VEVER_SOURCE_DIR "/support/pat");
    Set_Holes({HoleData{}, HoleData{.name = "ZK2", .x = 200}});
    Write_Hole_File("ZK1", ".-c", {"2,xx99", "4,qb01", "6,XX99"});
    Write_Hole_File("ZK2", ".-c", {"3,xx99"});
  }
};

TEST_F(LithoPlaceholder, UnknownCodeIsHatchedWithThePlaceholderAndReportedOncePerCode) {
  Draw_Litho_Hatch(ctx, 0, 0, 0);
  Draw_Litho_Hatch(ctx, 0, 0, 1);
  Draw_Edge_Fill(ctx, 0, 0, 1, false);
  std::vector<std::string> patterns;
  for (const cadhost::Hatch& h : Hatches()) {
    patterns.push_back(h.pattern_name);
    EXPECT_FALSE(h.pattern_lines.empty()) << h.pattern_name;
  }
  const std::string p = draw::kPlaceholderPattern;
  EXPECT_EQ(patterns, (std::vector<std::string>{p, "qb01", p, p, p}));

  // No hatch step failed: the one diagnostic is the report of the code.
  const auto& reports = ctx.diagnostics;
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].step, "lithology pattern");
  EXPECT_NE(reports[0].reason.find("code xx99 (hole ZK1)"), std::string::npos) << reports[0].reason;
  EXPECT_EQ(reports[0].file, (fs::path(ctx.zk_dir) / "ZK1.-c").string());
}

}  // namespace
}  // namespace vever::borehole::testing
