/*
 * Looks at the borehole folder from the side of its files, where the hole checks start from the
 * list. The regular files are listed once; names that differ only in letter case are reported,
 * then files with a per-hole extension whose stem is no listed hole. For such a stray file the
 * nearest hole that lacks the same kind of file is offered as the likely owner. Comparisons ignore
 * ASCII letter case, while messages show the spelling on disk.
 */
#include "check/folder_checks.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "base/text_codec.h"
#include "check/hole_checks.h"

namespace vever::check {

namespace {

namespace fs = std::filesystem;
using base::Severity;

constexpr int kMisspeltDistance = 2;

struct HoleFileName {
  std::string stem;
  std::string extension;  // as listed in kHoleExtensions
};

std::optional<HoleFileName> Split_Hole_File(const std::string& name) {
  const std::string lower = base::To_Lower_Ascii(name);
  for (const char* extension : kHoleExtensions) {
    const std::string ext = base::To_Lower_Ascii(extension);
    // A name that is nothing but an extension has no stem and is not a hole file.
    if (lower.size() > ext.size() && lower.ends_with(ext))
      return HoleFileName{name.substr(0, name.size() - ext.size()), extension};
  }
  return std::nullopt;
}

std::vector<std::string> Folder_Files(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting gives the same findings on each run and settles which
  // twin counts as the first.
  std::sort(names.begin(), names.end());
  return names;
}

void Check_Case_Twins(CheckRun& run, const std::string& zk_dir, const std::vector<std::string>& names) {
  std::map<std::string, std::string> first;
  for (const auto& name : names) {
    if (!Split_Hole_File(name)) continue;
    // The first spelling stays in the map, so with "A1.ZK", "A1.zk" and "a1.zk" the last two are
    // each reported against "A1.ZK".
    const auto [seen, added] = first.try_emplace(base::To_Lower_Ascii(name), name);
    if (added) continue;
    run.Add(run.Name_Of(zk_dir + "/" + name), 0, Severity::Warning, kCaseTwin,
            "与 " + seen->second + " 只差字母大小写，两个文件只有一个被读取");
  }
}

// The listed hole that lacks a file of this extension and whose name is nearest the stem.
const ListedHole* Misspelt_Hole(const std::vector<ListedHole>& holes, const std::set<std::string>& files,
                                const HoleFileName& file) {
  const ListedHole* best = nullptr;
  // Starting one above the limit makes the strict comparison accept distances up to 2; on a tie
  // the hole listed earlier wins.
  int best_distance = kMisspeltDistance + 1;
  for (const auto& hole : holes) {
    if (files.count(base::To_Lower_Ascii(hole.name + file.extension))) continue;
    const int distance = Name_Distance(hole.name, file.stem);
    if (distance < best_distance) {
      best = &hole;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace

int Name_Distance(const std::string& a, const std::string& b) {
  const std::string x = base::To_Lower_Ascii(a);
  const std::string y = base::To_Lower_Ascii(b);
  std::vector<int> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= x.size(); ++i) {
    // One row of the edit-distance table is overwritten in place; diagonal keeps the value from
    // the row above and one column back. "ZK12" against "ZK21" gives 2, as a swap counts as two
    // changes.
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

void Check_Borehole_Folder(CheckRun& run, const std::string& zk_dir, const std::vector<ListedHole>& holes,
                           const std::string& profile_stem) {
  std::error_code error;
  if (!fs::is_directory(zk_dir, error)) {
    // With no hole listed, nothing is expected of the folder.
    if (!holes.empty())
      run.Add(run.Name_Of(zk_dir), 0, Severity::Error, data::kMissingFile, "钻孔数据文件夹不存在");
    return;
  }
  const auto names = Folder_Files(zk_dir);
  Check_Case_Twins(run, zk_dir, names);
  std::set<std::string> listed;
  for (const auto& hole : holes) listed.insert(base::To_Lower_Ascii(hole.name));
  std::set<std::string> files;
  for (const auto& name : names) files.insert(base::To_Lower_Ascii(name));
  for (const auto& name : names) {
    const auto file = Split_Hole_File(name);
    if (!file || listed.count(base::To_Lower_Ascii(file->stem)) ||
        base::Equal_Ignoring_Case(file->stem, profile_stem))
      continue;
    const std::string shown = run.Name_Of(zk_dir + "/" + name);
    if (const ListedHole* hole = Misspelt_Hole(holes, files, *file)) {
      run.Add(shown, 0, Severity::Warning, kStrayFile,
              "不属于钻孔表中的任何钻孔；钻孔" + hole->name + "没有 " + file->extension +
                  " 文件，孔号是否写错？");
    } else {
      run.Add(shown, 0, Severity::Note, kStrayFile, "不属于钻孔表中的任何钻孔");
    }
  }
}

}  // namespace vever::check
