/*
 * Builds the work list of a batch from a folder tree or a CSV manifest, and tells which files an
 * entry depends on. Both sources fill the same records: a profile path, a borehole folder and an
 * output name without extension. When no borehole folder is named, one is chosen by counting the
 * header files of the holes the profile lists. Failures come back as text in the set's error,
 * which the caller has to check before using the profiles. No state is kept between calls, so each
 * one looks at the disk again.
 */
#include "batch/profile_set.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "base/atomic_file.h"
#include "base/text_codec.h"
#include "data/borehole_set.h"
#include "data/hole_folder.h"
#include "data/profile_file.h"
#include "workbook/csv_reader.h"

namespace vever::batch {

namespace {

namespace fs = std::filesystem;

// Changes ASCII letters alone and ignores the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return text;
}

bool Is_Profile_File(const fs::path& path) { return Lower(path.extension().string()) == ".pm"; }

// A bare file name has an empty parent path; "." keeps the result usable for listing and for
// joining with "/". So "a.pm" gives "." and "p/a.pm" gives "p".
std::string Folder_Of(const std::string& file) {
  const fs::path parent = fs::path(file).parent_path();
  return parent.empty() ? "." : parent.string();
}

// A missing list file and one that cannot be read both give an empty vector, which the callers
// take as "no holes known".
std::vector<std::string> Hole_Names(const std::string& profile) {
  const auto list_file = data::Find_Data_File(data::Profile_Base(profile) + ".-k");
  if (!list_file) return {};
  const auto list = data::Read_Hole_List(*list_file);
  return list ? list->names : std::vector<std::string>{};
}

// A hole listed twice counts twice, so a complete folder reaches exactly holes.size().
int Count_Hole_Headers(const std::string& folder, const std::vector<std::string>& holes) {
  int found = 0;
  for (const std::string& hole : holes) found += data::Find_Data_File(folder + "/" + hole + ".ZK") ? 1 : 0;
  return found;
}

// Directory iteration has no defined order; sorting makes the choice between equally good folders
// repeatable. A folder that cannot be opened gives an empty list.
std::vector<std::string> Sorted_Subfolders(const std::string& folder) {
  std::vector<std::string> folders;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_directory(error)) folders.push_back(entry.path().string());
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

// The output name of a profile found below `root`: its relative place, without extension.
std::string Relative_Output(const std::string& profile, const std::string& root) {
  // Both paths are normalized first because the comparison is purely textual and does not consult
  // the disk. With root "data", the profile "data/north/p1.pm" becomes "north/p1".
  fs::path relative =
      fs::path(profile).lexically_normal().lexically_relative(fs::path(root).lexically_normal());
  return relative.replace_extension().generic_string();
}

// Looks at whole path components, so "a..b" passes while "../b" and "a/../../b" do not.
bool Escapes(const std::string& relative) {
  const fs::path path(relative);
  if (relative.empty() || path.is_absolute()) return true;
  return std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

// An empty path stays empty so the caller can still tell that the cell was blank. With folder "m",
// "../x/a.pm" becomes "x/a.pm".
std::string Resolved(const std::string& folder, const std::string& path) {
  if (path.empty() || fs::path(path).is_absolute()) return path;
  return (fs::path(folder) / path).lexically_normal().string();
}

}  // namespace

// The first candidate holding every listed header wins at once; otherwise the highest count does.
// With four holes, two headers in the own folder and three in each of two siblings, the first
// sibling is returned. If no candidate has a header, the own folder remains.
std::string Find_Borehole_Folder(const std::string& profile) {
  std::string own = Folder_Of(profile);
  const std::vector<std::string> holes = Hole_Names(profile);
  if (holes.empty()) return own;
  std::vector<std::string> candidates{own};
  // A relative folder such as "data" has an empty parent path; made absolute, its neighbours can
  // be listed and compared with it.
  const fs::path own_path = fs::absolute(own).lexically_normal();
  for (const std::string& sibling : Sorted_Subfolders(own_path.parent_path().string())) {
    if (fs::path(sibling).lexically_normal() != own_path) candidates.push_back(sibling);
  }
  std::string best = own;
  int best_count = 0;
  for (const std::string& folder : candidates) {
    const int count = Count_Hole_Headers(folder, holes);
    if (count == static_cast<int>(holes.size())) return folder;
    // The strict comparison keeps the earlier candidate on a tie, so the own folder is preferred,
    // then name order.
    if (count > best_count) best = folder, best_count = count;
  }
  return best;
}

// Walks the tree with the error-code form of increment, so a failing step ends the loop instead of
// throwing. The profiles found up to then are returned together with the error.
ProfileSet Find_Folder_Profiles(const std::string& folder, const std::optional<std::string>& boreholes) {
  ProfileSet set;
  std::error_code error;
  for (auto it =
           fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file() || !Is_Profile_File(it->path())) continue;
    BatchProfile profile;
    profile.profile = it->path().string();
    profile.output = Relative_Output(profile.profile, folder);
    profile.boreholes = boreholes.value_or(Find_Borehole_Folder(profile.profile));
    set.profiles.push_back(std::move(profile));
  }
  if (error) set.error = folder + ": " + error.message();
  // The walk order is not defined, while Take_Shard picks by position; sorting lets separate runs
  // over the same tree agree on who draws what.
  std::sort(set.profiles.begin(), set.profiles.end(),
            [](const BatchProfile& a, const BatchProfile& b) { return a.output < b.output; });
  return set;
}

// Reads the header into a name-to-column map, then turns each row into a profile. The first bad
// row abandons the manifest with an error and no profiles, so half a list is not returned.
ProfileSet Read_Manifest(const std::string& path, const std::optional<std::string>& boreholes) {
  ProfileSet set;
  const auto bytes = base::Read_File_Bytes(path);
  if (!bytes) return {{}, path + ": cannot be read"};
  const workbook::BookRead read = workbook::Parse_Csv(base::Decode_Text(*bytes), "manifest");
  if (!read.book) return {{}, path + ": " + read.error};
  const std::vector<workbook::Row>& rows = read.book->sheets.at(0).rows;
  if (rows.empty()) return {{}, path + ": no header line"};
  std::map<std::string, std::size_t> columns;
  // Header names match in either letter case; when a name occurs twice, the rightmost column is
  // used.
  for (std::size_t i = 0; i < rows[0].cells.size(); ++i) columns[Lower(rows[0].cells[i])] = i;
  for (const char* needed : {"profile", "boreholes"}) {
    if (!columns.contains(needed))
      return {{}, path + ":" + std::to_string(rows[0].number) + ": no column " + needed};
  }
  const std::string folder = Folder_Of(path);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const workbook::Row& row = rows[r];
    // A column absent from the header and a row too short to reach it both read as an empty cell.
    const auto cell = [&](const char* name) -> std::string {
      const auto column = columns.find(name);
      return column == columns.end() || column->second >= row.cells.size() ? "" : row.cells[column->second];
    };
    const std::string where = path + ":" + std::to_string(row.number) + ": ";
    if (std::all_of(row.cells.begin(), row.cells.end(), [](const std::string& c) { return c.empty(); }))
      continue;
    BatchProfile profile;
    profile.profile = Resolved(folder, cell("profile"));
    if (profile.profile.empty()) return {{}, where + "no profile"};
    const std::string holes = cell("boreholes");
    // The row's own cell comes first, then the folder given for the whole batch, then the search.
    profile.boreholes =
        !holes.empty() ? Resolved(folder, holes) : boreholes.value_or(Find_Borehole_Folder(profile.profile));
    if (const std::string title = cell("title"); !title.empty()) profile.title = title;
    if (const std::string number = cell("number"); !number.empty()) profile.number = number;
    profile.output = cell("output");
    if (!profile.output.empty()) {
      profile.output = fs::path(profile.output).lexically_normal().replace_extension().generic_string();
    } else {
      profile.output = Relative_Output(profile.profile, folder);
    }
    // Checks default names as well: a profile outside the manifest's folder yields something like
    // "../x/p1" and therefore needs an output cell.
    if (Escapes(profile.output))
      return {{},
              where + "the output '" + profile.output +
                  "' is not a place below the output folder (give one in the output column)"};
    set.profiles.push_back(std::move(profile));
  }
  // Names are compared after normalizing and dropping the extension, so "a/./p1" and "a/p1.pdf"
  // count as the same output, where one drawing would replace the other.
  std::set<std::string> outputs;
  for (const BatchProfile& profile : set.profiles) {
    if (!outputs.insert(profile.output).second)
      return {{}, path + ": two rows write the output " + profile.output};
  }
  return set;
}

// With seven profiles, index 1 of count 3 takes positions 1 and 4. The count must be at least 1,
// since it is the step of the loop; an index past the end gives an empty share.
std::vector<BatchProfile> Take_Shard(const std::vector<BatchProfile>& profiles, int index, int count) {
  std::vector<BatchProfile> share;
  for (std::size_t i = static_cast<std::size_t>(index); i < profiles.size();
       i += static_cast<std::size_t>(count))
    share.push_back(profiles[i]);
  return share;
}

std::vector<std::string> Input_Files(const BatchProfile& profile) {
  std::vector<std::string> files;
  std::error_code error;
  // The dot belongs to the prefix so that "p1." does not also match the files of "p10".
  const std::string stem = Lower(fs::path(profile.profile).stem().string()) + ".";
  for (const auto& entry : fs::directory_iterator(Folder_Of(profile.profile), error)) {
    if (entry.is_regular_file(error) && Lower(entry.path().filename().string()).starts_with(stem))
      files.push_back(entry.path().string());
  }
  std::set<std::string> holes;
  for (const std::string& hole : Hole_Names(profile.profile)) holes.insert(Lower(hole) + ".");
  if (holes.empty()) return files;
  for (const auto& entry : fs::directory_iterator(profile.boreholes, error)) {
    const std::string name = Lower(entry.path().filename().string());
    // Cutting each name after its first dot turns "ZK1.ZK" into the key "zk1.", so a single pass
    // over the folder serves all holes.
    const auto dot = name.find('.');
    if (dot != std::string::npos && holes.contains(name.substr(0, dot + 1)) && entry.is_regular_file(error))
      files.push_back(entry.path().string());
  }
  return files;
}

}  // namespace vever::batch
