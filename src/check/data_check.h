#pragma once
// The data check before drawing: reads a whole profile data set through the drawing's own readers
// and lists every problem with its file and line, so a typing mistake in one of many small files
// is found before it becomes a wrong drawing.
#include <string>
#include <vector>

#include "base/finding.h"

namespace vever::check {

struct CheckOptions {
  std::string profile;                    // the .PM file, as typed (txt_zppath)
  std::string boreholes;                  // the borehole folder, as typed (txt_zkpath)
  std::vector<std::string> support_path;  // folders searched for hatch patterns, as the host does
  double collar_tolerance = 0.5;          // m between a collar and terrain line 0 before a warning
};

// Findings name files relative to root, the folder that holds the profile and the borehole
// folder (as given, so root + "/" + file reaches the file from where the check ran).
struct Report {
  std::string root;
  base::Findings findings;
  int files = 0;  // files read
};

Report Check_Data_Set(const CheckOptions& options);

struct SeverityCounts {
  int errors = 0;
  int warnings = 0;
  int notes = 0;
};
SeverityCounts Count_Severities(const base::Findings& findings);

// The path of a finding's file as the user reaches it: root + "/" + file.
std::string Finding_Path(const std::string& root, const base::Finding& finding);

}  // namespace vever::check
