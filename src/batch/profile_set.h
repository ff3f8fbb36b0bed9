#pragma once
// The profiles of a batch: every .PM below a folder or the rows of a manifest, each with its
// borehole folder and the place of its outputs; the share of one shard; the files a drawing
// reads, for deciding whether its outputs are still current.
#include <optional>
#include <string>
#include <vector>

namespace vever::batch {

struct BatchProfile {
  std::string profile;                // the .PM file
  std::string boreholes;              // its borehole folder
  std::string output;                 // outputs without extension, relative to the output folder
  std::optional<std::string> title;   // the drawing title (图名), replacing the profile's
  std::optional<std::string> number;  // the drawing number (图号)
};

struct ProfileSet {
  std::vector<BatchProfile> profiles;
  std::string error;  // why the folder or manifest is unusable, naming the file and line
};

// Every .PM (any letter case) below the folder, in the order of their output names. The borehole
// folder is `boreholes` when given, else the nearest folder holding the .ZK files of the
// profile's hole list: the profile's own, then the folders beside it, in name order.
ProfileSet Find_Folder_Profiles(const std::string& folder, const std::optional<std::string>& boreholes);

// A CSV manifest with the header profile,boreholes[,title][,number][,output] (any column order),
// paths relative to the manifest's folder, in the manifest's order. `output` is relative to the
// output folder; by default the profile's place below the manifest's folder.
ProfileSet Read_Manifest(const std::string& path, const std::optional<std::string>& boreholes);

// The borehole folder of a profile when none is named (see Find_Folder_Profiles).
std::string Find_Borehole_Folder(const std::string& profile);

// Every count-th profile from the index-th; two shards never share a profile and all shards
// together are the whole list.
std::vector<BatchProfile> Take_Shard(const std::vector<BatchProfile>& profiles, int index, int count);

// What drawing the profile reads: the .PM and its sibling files (the same stem, any extension),
// and the files of every listed hole in the borehole folder.
std::vector<std::string> Input_Files(const BatchProfile& profile);

}  // namespace vever::batch
