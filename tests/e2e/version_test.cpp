// The version the program reports: the project's version and the commit it was configured from,
// on `vever --version` and at the top of every DXF file it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "base/atomic_file.h"
#include "cadhost/dxf/dxf_writer.h"
#include "common/temp_folder.h"
#include "vever_version.h"

namespace vever {
namespace {

// std::system returns a wait status, not the exit code, so it has to be unpacked. A program ended
// by a signal has no exit code and gives -1, which no normal exit can equal.
int Exit_Status_Of(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(Version, VersionOptionNamesTheProjectVersionAndCommit) {
  const testing::TempFolder scratch("vever-version");
  ASSERT_EQ(Exit_Status_Of("'" VEVER_BINARY "' --version >'" + scratch.File("out") + "'"), 0);
  EXPECT_EQ(scratch.Read("out"), std::string(kVersionText) + "\n");
  // The text needs a name of its own because the match below keeps iterators into it. An
  // unreadable file becomes empty text and fails the search.
  const std::string lists = base::Read_File_Bytes(VEVER_SOURCE_DIR "/CMakeLists.txt").value_or("");
  std::smatch project;
  // The expected version is taken from the project line of the build script, so raising it there
  // needs no change here.
  ASSERT_TRUE(std::regex_search(lists, project, std::regex(R"(project\(Vever VERSION ([0-9.]+))")));
  EXPECT_EQ(kVersion, project[1].str());
  EXPECT_TRUE(std::regex_match(kCommit, std::regex("[0-9a-f]{7,}|unknown"))) << kCommit;
}

TEST(Version, DrawingsTheProgramWritesStartWithTheVersionComment) {
  const testing::TempFolder scratch("vever-version");
  ASSERT_TRUE(cadhost::Save_Dxf(cadhost::Drawing{}, scratch.File("in.dxf"), {.comment = ""}).ok);
  ASSERT_EQ(Exit_Status_Of("cd '" + scratch.Path() +
                           "' && '" VEVER_BINARY "' run --settings s.ini --in in.dxf --out out.dxf"),
            0);
  const std::string written = scratch.Read("out.dxf");
  // 999 is the DXF group code of a comment. The text is compared byte for byte with CRLF line
  // ends, so the comment must come directly after the HEADER section's name.
  const std::string header =
      "  0\r\nSECTION\r\n  2\r\nHEADER\r\n999\r\n" + std::string(kVersionText) + "\r\n";
  EXPECT_EQ(written.substr(0, header.size()), header);
}

}  // namespace
}  // namespace vever
