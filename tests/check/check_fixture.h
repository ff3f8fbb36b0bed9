/*
 * Builds a complete data set on disk, lets a test overwrite, remove or rename its files by
 * relative name, and runs the check over the result. The set must give no finding as built,
 * because tests count findings from zero after spoiling one place. Options points the check at the
 * scratch folder, and Check runs it with those options.
 */
#pragma once
// A small clean data set in a scratch folder (profile/pm.PM, zk/ with two holes, sup/pat with the
// hatch patterns it uses) that each test spoils in one place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/data_check.h"
#include "common/temp_folder.h"

namespace vever::check::testing {

class CleanDataSet {
 public:
  CleanDataSet() {
    Write("profile/pm.PM",
          {"剖面", "图名", "", "", "", "", "1000", "500", "120", "60", "0,0", "100,0,1", "", "20", "", ""});
    Write("profile/pm.-k", {"ZK1", "20", "", "ZK2", "60", ""});
    Write("profile/pm.-d0", {"0,100", "100,100"});
    for (const char* hole : {"ZK1", "ZK2"}) {
      // The values have to agree across files: the depth of 10 matches the last layer's 10, and
      // the collar at 100 lies on the terrain, which is level at 100.
      Write(std::string("zk/") + hole + ".ZK", {std::string(hole) + ",1", "10", "100", "", "0", "", ""});
      Write(std::string("zk/") + hole + ".-c", {"4,qb01", "10,qb02"});
    }
    for (const char* pattern : {"qb01", "qb02"})
      Write(std::string("sup/pat/") + pattern + ".pat",
            {std::string("*") + pattern + ",test", "45, 0,0, 0,1"});
  }

  void Write(const std::string& name, const std::vector<std::string>& lines) const {
    vever::testing::Write_Lines(Path(name), lines);
  }
  void Write_Bytes(const std::string& name, const std::string& bytes) const { folder.Write(name, bytes); }
  void Remove(const std::string& name) const { std::filesystem::remove(Path(name)); }
  void Rename(const std::string& from, const std::string& to) const {
    std::filesystem::rename(Path(from), Path(to));
  }
  std::string Path(const std::string& name) const { return folder.File(name); }

  CheckOptions Options() const {
    CheckOptions options;
    options.profile = Path("profile/pm.PM");
    options.boreholes = Path("zk");
    options.support_path = {Path("sup/pat")};
    return options;
  }
  Report Check() const { return Check_Data_Set(Options()); }

  vever::testing::TempFolder folder{"vever_check"};
};

}  // namespace vever::check::testing
