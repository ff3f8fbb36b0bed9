#pragma once
// A recipe: the commands and answers of one drawing kept in a text file, one command or option per
// line in the words `vever run` takes, so a user copies them between the two.
#include <string>
#include <string_view>
#include <vector>

namespace vever::batch {

struct Recipe {
  std::vector<std::string> args;  // as `vever run` takes them: "draw", "--set", "Check1(3)=1", ...
  std::string error;              // "FILE:LINE: why" when the recipe is unusable
};

// UTF-8 text; blank lines and lines starting with # are skipped. A line holds one command, or one
// of --set, --pick, --answer with its value (after a blank or "="; one pair of surrounding quotes
// is taken off, as a shell would), or --yes / --no.
Recipe Parse_Recipe(std::string_view bytes, const std::string& file);
Recipe Read_Recipe(const std::string& path);

// Whether the run argument names the command that fills the title boxes from the profile.
bool Is_Title_Init(std::string_view arg);

}  // namespace vever::batch
