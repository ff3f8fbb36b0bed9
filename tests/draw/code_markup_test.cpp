/*
 * Checks the cut of a text at a delimiter and the parse of a code whose ^ and $ marks set off its
 * superscript and subscript.
 */
#include "draw/code_markup.h"

#include <gtest/gtest.h>

#include <string>

namespace vever::draw {
namespace {

TEST(SplitFieldTest, CutsAtTheFirstDelimiterOnly) {
  const struct {
    std::string text, delimiter, first, second;
  } cases[] = {
      {"12.5", ",", "12.5", ""},   {",7", ",", "", "7"},         {"3,", ",", "3", ""},
      {"", ",", "", ""},           {"a,b,c", ",", "a", "b,c"},   {"1.5E3", "E", "1.5", "3"},
      {"1.5e3", "E", "1.5e3", ""}, {"粉土,2", ",", "粉土", "2"}, {"a,b", "", "a,b", ""},
  };
  for (const auto& c : cases) {
    // The match is case-sensitive, so "E" cuts "1.5E3" but not "1.5e3". An empty delimiter cuts
    // nothing.
    const SplitFields fields = Split_Field(c.text, c.delimiter);
    EXPECT_EQ(fields[0], c.first) << c.text;
    EXPECT_EQ(fields[1], c.second) << c.text;
  }
}

TEST(ParseCodeMarkupTest, SplitsMainSuperscriptAndSubscript) {
  const struct {
    std::string text;
    CodeParts parts;
  } cases[] = {
      {"q", {"Q", "", ""}},         {"Q", {"Q", "", ""}},    {"Q$4^al", {"Q", "al", "4"}},
      {"Q^al$4", {"Q", "al", "4"}}, {"Q$4", {"Q", "", "4"}}, {"qal", {"QAL", "", ""}},
      {"Q4$x", {"Q4$X", "", ""}},   {"", {"", "", ""}},      {"砂$2", {"砂", "", "2"}},
      {"q^pl", {"Q", "pl", ""}},
  };
  // The marks may come in either order, and only the main part is upper-cased. "Q4$x" is not split
  // at all and becomes "Q4$X".
  for (const auto& c : cases) EXPECT_EQ(Parse_Code_Markup(c.text), c.parts) << c.text;
}

}  // namespace
}  // namespace vever::draw
