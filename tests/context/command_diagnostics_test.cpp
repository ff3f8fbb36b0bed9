// A failure that repeats for every record within one command is one diagnostic with a count.
#include <gtest/gtest.h>

#include "context_fixture.h"

namespace vever::context {
namespace {

class CommandDiagnosticsTest : public ContextTest {};

TEST_F(CommandDiagnosticsTest, RepeatsWithinACommandCountOnTheFirst) {
  registry.Add("CommandX", "x", "test", [](Context& c) {
    for (const char* hole : {"ZK1.-q", "ZK2.-q", "ZK3.-q"}) {
      c.Record_Diagnostic("penetration blow count", "The layer \"BG\" does not exist in the drawing", hole);
    }
    c.Record_Diagnostic("penetration blow count", "another reason", "ZK1.-q");
  });
  registry.Find("x")->run(ctx);
  ASSERT_EQ(ctx.diagnostics.size(), 2u);
  EXPECT_EQ(ctx.diagnostics[0], (Diagnostic{"penetration blow count",
                                            "The layer \"BG\" does not exist in the drawing", "ZK1.-q", 3}));
  EXPECT_EQ(ctx.diagnostics[1].count, 1);

  // The next command reports its own failures afresh.
  registry.Find("x")->run(ctx);
  ASSERT_EQ(ctx.diagnostics.size(), 4u);
  EXPECT_EQ(ctx.diagnostics[2].count, 3);
}

TEST_F(CommandDiagnosticsTest, OutsideACommandEachFailureIsListed) {
  ctx.Record_Diagnostic("step", "reason");
  ctx.Record_Diagnostic("step", "reason");
  EXPECT_EQ(ctx.diagnostics.size(), 2u);
}

}  // namespace
}  // namespace vever::context
