/*
 * Checks that Run_Guarded returns true when the step finishes and false when it throws, handing
 * the recorder the exception's own text, or "unknown failure" when the thrown value is no
 * std::exception.
 */
#include "base/guarded_call.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vever::base {
namespace {

TEST(GuardedCall, WhatAStepThrowsBecomesItsReason) {
  std::vector<std::string> reasons;
  auto record = [&](const char* reason) { reasons.push_back(reason); };
  int ran = 0;
  EXPECT_TRUE(Run_Guarded([&] { ++ran; }, record));
  EXPECT_FALSE(Run_Guarded([] { throw std::runtime_error("layer zk is missing"); }, record));
  EXPECT_FALSE(Run_Guarded([] { throw 42; }, record));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(reasons, (std::vector<std::string>{"layer zk is missing", "unknown failure"}));
}

}  // namespace
}  // namespace vever::base
