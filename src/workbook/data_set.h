#pragma once
// A borehole data set as files: the hole list beside the profile, every per-hole file of the
// borehole folder and the profile's point lines, each as its lines (UTF-8 in memory).
#include <map>
#include <string>
#include <vector>

#include "base/status.h"

namespace vever::workbook {

using Lines = std::vector<std::string>;

struct DataSet {
  std::vector<std::string> holes;              // hole names, in hole-list order
  Lines hole_list;                             // the ".-k" lines; empty when the set has none
  std::map<std::string, Lines> hole_files;     // file name ("ZK1.-c") -> lines
  std::map<std::string, Lines> profile_files;  // extension (".-d0") -> lines
};

// The extensions of the per-hole files, and of the profile's point lines, that a workbook holds.
const std::vector<std::string>& Hole_Extensions();
const std::vector<std::string>& Profile_Line_Extensions();

// "ZB1-1.PM" gives "ZB1-1." minus the extension: the base every sibling file name starts with.
std::string Profile_Base(const std::string& pm_path);

// Reads the data set of the profile's hole list (empty profile: every hole with a .ZK file in
// the folder, in name order) with the point lines of the profile.
DataSet Read_Data_Set(const std::string& pm_path, const std::string& hole_folder);

// Files of the folder (and beside the profile) that writing the set would replace or remove.
std::vector<std::string> Files_Replaced(const DataSet& set, const std::string& pm_path,
                                        const std::string& hole_folder);

// Writes the set: the borehole folder is built anew beside the target and swapped in whole (files
// of holes the set does not hold are carried over), then the profile's files. Every text is
// checked for GBK first; on any failure the files on disk stay as they were.
base::Status Write_Data_Set(const DataSet& set, const std::string& pm_path, const std::string& hole_folder);

}  // namespace vever::workbook
