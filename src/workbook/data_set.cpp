/*
 * Reads a data set from its hole folder and profile files, lists the files a write would replace,
 * and writes a set back. Writing encodes all text to GBK before touching the disk, builds a
 * complete new folder beside the old one, stages the profile files, swaps the folders and then
 * commits the staged files. The temporary folders carry the process id in their names, by which a
 * later write finds and clears what a dead writer left. The two extension lists decide which files
 * belong to a set, for reading, replacing and carrying over alike.
 */
#include "workbook/data_set.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/atomic_file.h"
#include "base/file_lookup.h"
#include "base/line_file.h"
#include "base/text_codec.h"

namespace fs = std::filesystem;

namespace vever::workbook {

// Files with these endings are replaced as a group for the holes of a set. An ending missing here
// would not be read, and its old file would be carried over as foreign.
const std::vector<std::string>& Hole_Extensions() {
  static const std::vector<std::string> extensions = {".ZK", ".-c", ".-b", ".-g", ".-m", ".-n", ".-q",
                                                      ".-o", ".-l", ".-e", ".-f", ".-j", ".-j1"};
  return extensions;
}

// Nineteen endings: ten .-d, five .-f and four others. The hole list .-k is not among them because
// DataSet keeps it apart, in hole_list.
const std::vector<std::string>& Profile_Line_Extensions() {
  static const std::vector<std::string> extensions = [] {
    std::vector<std::string> list;
    for (int n = 0; n <= 9; ++n) list.push_back(".-d" + std::to_string(n));
    for (int n = 0; n <= 4; ++n) list.push_back(".-f" + std::to_string(n));
    for (const char* ext : {".-kw", ".-j", ".-g", ".-xw"}) list.push_back(ext);
    return list;
  }();
  return extensions;
}

// Cuts the last three characters without looking at them, so "a/site.pm" gives "a/site", to which
// the extensions are appended.
std::string Profile_Base(const std::string& pm_path) {
  const std::string path = base::Normalize_Separators(pm_path);
  return path.size() >= 3 ? path.substr(0, path.size() - 3) : path;
}

namespace {

// The ending is matched in either letter case, but the hole keeps the case of its file name. A
// file called just ".ZK" is skipped, as it would give an empty hole name. A folder that cannot be
// opened gives an empty list.
std::vector<std::string> Holes_With_Headers(const std::string& folder) {
  std::vector<std::string> holes;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 3 && base::To_Upper_Ascii(name.substr(name.size() - 3)) == ".ZK")
      holes.push_back(name.substr(0, name.size() - 3));
  }
  std::sort(holes.begin(), holes.end());
  return holes;
}

// Compares whole names, so hole "A" owns "a.-F" but not "A.-f0" or "A1.-f".
bool Is_Hole_File_Of(const std::string& file_name, const std::vector<std::string>& holes) {
  for (const auto& hole : holes)
    for (const auto& ext : Hole_Extensions())
      if (base::Equal_Ignoring_Case(file_name, hole + ext)) return true;
  return false;
}

// An empty result can also mean a file without lines, so callers must test error, which is set on
// failure and left untouched on success. The last line gets its CR LF too.
std::string Gbk_File(const Lines& lines, const std::string& name, std::string& error) {
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string why;
    const auto encoded = base::Encode_Gbk(lines[i], &why);
    if (!encoded) {
      error = name + " line " + std::to_string(i + 1) + ": " + why;
      return {};
    }
    bytes += *encoded;
    bytes += "\r\n";
  }
  return bytes;
}

// A sibling lies in the same parent folder, so it can normally be renamed into place without
// copying. For "data" and process 4321 the new folder is "data.vever-new-4321", a pattern
// Remove_Dead_Swaps parses and must stay in step with.
std::string Unique_Sibling(const fs::path& target, const char* what) {
  return target.string() + ".vever-" + what + "-" + std::to_string(::getpid());
}

// The new folder beside the target: the set's files, then what of the old folder is not theirs.
base::Status Build_Folder(const std::map<std::string, std::string>& files, const DataSet& set,
                          const fs::path& target, const fs::path& fresh) {
  std::error_code ec;
  // create_directories returns false for a folder that already exists, so a leftover of the same
  // name has to go first.
  fs::remove_all(fresh, ec);
  if (!fs::create_directories(fresh, ec)) return base::Status::Failure(fresh.string() + ": " + ec.message());
  for (const auto& [name, bytes] : files) {
    auto written = base::Write_File_Atomic((fresh / name).string(), bytes, base::FileRole::kInDataSet);
    if (!written) return written;
  }
  if (!fs::is_directory(target, ec)) return base::Status::Success();
  for (const auto& entry : fs::directory_iterator(target, ec)) {
    const std::string name = entry.path().filename().string();
    // Old files of these holes are left behind even when the set has no replacement, so a table
    // removed from the set also disappears from the folder.
    if (Is_Hole_File_Of(name, set.holes)) continue;
    fs::copy(entry.path(), fresh / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) return base::Status::Failure(entry.path().string() + ": " + ec.message());
  }
  // An iterator that cannot open the folder is simply empty, so without this test the foreign
  // files would be silently lost in the swap.
  if (ec) return base::Status::Failure(target.string() + ": " + ec.message());
  return base::Status::Success();
}

// What writers that died left beside the target: a folder being built (or, after the swap, the
// old one being removed) goes; an old folder moved aside goes back in place when the writer died
// before the new one took its place, else it goes too.
void Remove_Dead_Swaps(const fs::path& target) {
  const std::string prefix = target.filename().string() + ".vever-";
  // A bare relative name such as "data" has an empty parent path, which cannot be listed.
  const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // Collected first and handled after the scan, because renaming and deleting while iterating
  // makes the listing unreliable.
  std::vector<std::pair<fs::path, bool>> left;  // path, whether it is an old folder
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(parent, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string kind = name.substr(prefix.size(), 4);
    if (kind != "new-" && kind != "old-") continue;
    const char* digits = name.c_str() + prefix.size() + 4;
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    // The number must run to the end of the name, so "data.vever-old-12x" is not touched.
    if (end != digits && *end == '\0' && base::Is_Left_By_Dead_Writer(entry.path().string(), pid))
      left.emplace_back(entry.path(), kind == "old-");
  }
  for (const auto& [path, old] : left) {
    // With several old folders, the first to be put back makes the target exist, and the rest are
    // removed. After a successful rename the path is gone and the next test finds nothing to
    // delete.
    if (old && !fs::exists(target, ec)) fs::rename(path, target, ec);
    if (fs::exists(path, ec)) fs::remove_all(path, ec);
  }
}

base::Status Swap_In(const fs::path& fresh, const fs::path& target) {
  std::error_code ec;
  const fs::path old = Unique_Sibling(target, "old");
  const bool had_old = fs::exists(target, ec);
  // Where the system can, both folders trade places in one step, so that a kill at any moment
  // leaves the old or the new folder in place; the old one is then where the new one was.
  if (had_old && ::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    // After the exchange this path holds the old folder.
    fs::remove_all(fresh, ec);
    return base::Status::Success();
  }
  // Without the exchange it takes two renames, as a folder cannot be renamed over a non-empty one.
  // Between them the target does not exist, the gap Remove_Dead_Swaps repairs if the writer dies
  // there.
  if (had_old) {
    fs::remove_all(old, ec);
    fs::rename(target, old, ec);
    if (ec) return base::Status::Failure(target.string() + ": cannot be moved aside: " + ec.message());
  }
  fs::rename(fresh, target, ec);
  if (ec) {
    // Saved now because the rename that puts the old folder back overwrites ec.
    const std::string why = ec.message();
    if (had_old) fs::rename(old, target, ec);
    return base::Status::Failure(target.string() + ": cannot be replaced: " + why);
  }
  if (had_old) fs::remove_all(old, ec);
  return base::Status::Success();
}

}  // namespace

DataSet Read_Data_Set(const std::string& pm_path, const std::string& hole_folder) {
  DataSet set;
  const std::string pm_base = pm_path.empty() ? std::string() : Profile_Base(pm_path);
  if (!pm_base.empty()) {
    if (auto list = base::Read_Line_File(pm_base + ".-k")) set.hole_list = std::move(*list);
    // The list holds three lines per hole, the name first. Seven lines give two holes, and the
    // resize below drops the incomplete seventh. Writing the test as i + 3 avoids wrapping below
    // zero on a short list.
    for (std::size_t i = 0; i + 3 <= set.hole_list.size(); i += 3) set.holes.push_back(set.hole_list[i]);
    set.hole_list.resize(set.holes.size() * 3);
    for (const auto& ext : Profile_Line_Extensions())
      if (auto lines = base::Read_Line_File(pm_base + ext)) set.profile_files[ext] = std::move(*lines);
  }
  // Without a usable hole list, the holes are those with a .ZK file in the folder.
  if (pm_base.empty() || set.holes.empty()) set.holes = Holes_With_Headers(hole_folder);
  for (const auto& hole : set.holes)
    for (const auto& ext : Hole_Extensions())
      if (auto lines = base::Read_Line_File(hole_folder + "/" + hole + ext))
        set.hole_files[hole + ext] = std::move(*lines);
  return set;
}

// Uses the same tests as the write: hole files by Is_Hole_File_Of, including those that vanish
// without a successor, and profile files only where the set has content for them.
std::vector<std::string> Files_Replaced(const DataSet& set, const std::string& pm_path,
                                        const std::string& hole_folder) {
  std::vector<std::string> files;
  std::error_code ec;
  if (fs::is_directory(hole_folder, ec)) {
    for (const auto& entry : fs::directory_iterator(hole_folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (Is_Hole_File_Of(name, set.holes)) files.push_back(entry.path().string());
    }
  }
  if (!pm_path.empty()) {
    const std::string pm_base = Profile_Base(pm_path);
    if (!set.hole_list.empty() && base::Find_File(pm_base + ".-k")) files.push_back(pm_base + ".-k");
    for (const auto& [ext, lines] : set.profile_files)
      if (base::Find_File(pm_base + ext)) files.push_back(pm_base + ext);
  }
  std::sort(files.begin(), files.end());
  return files;
}

base::Status Write_Data_Set(const DataSet& set, const std::string& pm_path, const std::string& hole_folder) {
  std::string error;
  std::map<std::string, std::string> hole_bytes;
  // Encoding comes before any disk work, so a character GBK cannot hold stops the write with
  // nothing changed.
  for (const auto& [name, lines] : set.hole_files) {
    hole_bytes[name] = Gbk_File(lines, name, error);
    if (!error.empty()) return base::Status::Failure(error);
  }
  std::map<std::string, std::string> profile_bytes;
  const std::string pm_base = pm_path.empty() ? std::string() : Profile_Base(pm_path);
  if (!pm_base.empty()) {
    if (!set.hole_list.empty()) profile_bytes[pm_base + ".-k"] = Gbk_File(set.hole_list, ".-k", error);
    // The test keeps the first error; encoding further files could overwrite it.
    for (const auto& [ext, lines] : set.profile_files)
      if (error.empty()) profile_bytes[pm_base + ext] = Gbk_File(lines, ext, error);
    if (!error.empty()) return base::Status::Failure(error);
  }
  const fs::path target = fs::path(base::Normalize_Separators(hole_folder)).lexically_normal();
  // "data/" has an empty file name, and a suffix added to it would name something inside the
  // folder instead of beside it.
  const fs::path clean_target = target.filename().empty() ? target.parent_path() : target;
  const fs::path fresh = Unique_Sibling(clean_target, "new");
  std::error_code ec;
  // Must precede Build_Folder: it may put an old folder back at the target, whose foreign files
  // then have to be copied into the new one.
  Remove_Dead_Swaps(clean_target);
  auto built = Build_Folder(hole_bytes, set, clean_target, fresh);
  // Profile files are written out first, and put in place only after the folder: a failure
  // anywhere leaves everything as it was.
  std::vector<std::unique_ptr<base::AtomicFile>> staged;
  for (const auto& [path, bytes] : profile_bytes) {
    // Stops staging after a failed build or flush, so built keeps the first failure.
    if (!built) break;
    auto& file = staged.emplace_back(
        std::make_unique<base::AtomicFile>(base::Find_File(path).value_or(path), base::FileRole::kInDataSet));
    file->Write(bytes.data(), bytes.size());
    built = file->Flush();
  }
  if (built) built = Swap_In(fresh, clean_target);
  if (!built) {
    fs::remove_all(fresh, ec);
    return built;  // the staged files are discarded with their objects
  }
  for (const auto& file : staged)
    if (base::Status committed = file->Commit(); !committed) return committed;
  return base::Status::Success();
}

}  // namespace vever::workbook
