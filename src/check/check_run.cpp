/*
 * Gathers what the separate checks of a data set find into one report. A check opens a file
 * through Open, which finds it, reads it and reports trouble with the file itself, then adds its
 * own findings under the name Open returned. Pattern answers and the order in which files were
 * first opened are remembered across the run. Order_Findings uses that order and so belongs after
 * the last finding.
 */
#include "check/check_run.h"

#include <algorithm>
#include <filesystem>

#include "base/atomic_file.h"
#include "base/file_lookup.h"
#include "base/line_file.h"
#include "base/text_codec.h"
#include "cadhost/support/support_files.h"
#include "cadhost/support/support_lookup.h"
#include "data/hole_folder.h"

namespace vever::check {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::string Leaf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Has_High_Bytes(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// The first line (1-based) that holds a replacement character after decoding, or 0.
int First_Undecodable_Line(std::string_view bytes) {
  // Plain ASCII cannot fail to decode. A file that already holds U+FFFD is passed over, since
  // finding that character after decoding would prove nothing.
  if (!Has_High_Bytes(bytes) || bytes.find(kReplacement) != std::string_view::npos) return 0;
  const auto lines = base::Decode_Lines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(kReplacement) != std::string::npos) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace

std::string CheckRun::Name_Of(const std::string& path) const {
  const auto relative = std::filesystem::path(path).lexically_normal().lexically_relative(root_);
  // With root "d", "d/zk/A1.ZK" becomes "zk/A1.ZK"; a file outside the root would start with ".."
  // and keeps its path as given.
  if (relative.empty() || relative.native().starts_with("..")) return path;
  return relative.generic_string();
}

void CheckRun::Add(const std::string& name, int line, base::Severity severity, const char* code,
                   std::string message) {
  report_.findings.push_back({name, line, severity, code, std::move(message)});
}

std::optional<DataFile> CheckRun::Open(const std::string& path) {
  const std::string expected = base::Normalize_Separators(path);
  const auto found = data::Find_Data_File(expected);
  if (!found) return std::nullopt;
  DataFile file{*found, Name_Of(*found), {}};
  file_order_.try_emplace(file.name, file_order_.size());
  if (Leaf(*found) != Leaf(expected)) {
    Add(file.name, 0, base::Severity::Note, kLetterCase,
        "文件名的大小写与“" + Leaf(expected) +
            "”不同；本程序照样读取，区分大小写的系统上别的程序可能找不到它");
  }
  std::string why;
  auto bytes = base::Read_Data_File(*found, &why);
  if (!bytes) {
    Add(file.name, 0, base::Severity::Error, data::kUnreadable, "文件不能读取：" + why);
    return std::nullopt;
  }
  ++report_.files;
  file.bytes = std::move(*bytes);
  if (const int line = First_Undecodable_Line(file.bytes)) {
    const char* encoding = base::Is_Valid_Utf8(file.bytes) ? "UTF-8" : "GBK";
    Add(file.name, line, base::Severity::Warning, kEncoding,
        std::string("文字不是有效的 ") + encoding + " 编码，不能解码的字节读作“�”");
  }
  return file;
}

bool CheckRun::Has_Pattern(const std::string& code) {
  const std::string key = base::To_Upper_Ascii(code);
  // Misses are kept too, and the upper-case key lets "g1" and "G1" share one answer.
  if (const auto known = patterns_.find(key); known != patterns_.end()) return known->second;
  bool found = false;
  // A pattern name names a file of the support folders, never a path.
  if (code.find_first_of("/\\") == std::string::npos) {
    if (const auto path = cadhost::Find_Support_File(options_.support_path, code + ".pat")) {
      if (const auto text = cadhost::Read_Support_Text(*path)) {
        // The file alone is not enough: it has to define a pattern of that name.
        for (const auto& pattern : cadhost::Parse_Pat(*text).patterns)
          found = found || base::Equal_Ignoring_Case(pattern.name, code);
      }
    }
  }
  return patterns_[key] = found;
}

void CheckRun::Order_Findings() {
  auto& findings = report_.findings;
  // Names that were never opened get places after the others; without an entry, at() below would
  // throw.
  for (const auto& finding : findings) file_order_.try_emplace(finding.file, file_order_.size());
  std::stable_sort(findings.begin(), findings.end(), [&](const base::Finding& a, const base::Finding& b) {
    const auto fa = file_order_.at(a.file);
    const auto fb = file_order_.at(b.file);
    return fa != fb ? fa < fb : a.line < b.line;
  });
}

}  // namespace vever::check
