#pragma once
// What the checks of one data set share: the options, the data set's root, the findings so far
// and the files opened on the way.
#include <optional>
#include <string>
#include <unordered_map>

#include "base/finding.h"
#include "check/data_check.h"
#include "data/findings.h"

namespace vever::check {

// Codes of the check's own findings (the readers' codes are in data/findings.h).
inline constexpr const char* kLetterCase = "letter-case";
inline constexpr const char* kCaseTwin = "case-twin";
inline constexpr const char* kEncoding = "encoding";
inline constexpr const char* kBadValue = "bad-value";
inline constexpr const char* kDepthOrder = "depth-order";
inline constexpr const char* kDepthEnd = "depth-end";
inline constexpr const char* kOrder = "order";
inline constexpr const char* kOutsideHole = "outside-hole";
inline constexpr const char* kOverlap = "overlap";
inline constexpr const char* kOutsideProfile = "outside-profile";
inline constexpr const char* kSamePosition = "same-position";
inline constexpr const char* kDuplicateHole = "duplicate-hole";
inline constexpr const char* kCollarTerrain = "collar-terrain";
inline constexpr const char* kBelowProfile = "below-profile";
inline constexpr const char* kWeatheringOrder = "weathering-order";
inline constexpr const char* kNoPattern = "no-pattern";
inline constexpr const char* kUnknownCode = "unknown-code";
inline constexpr const char* kStrayFile = "stray-file";
inline constexpr const char* kLongProfile = "long-profile";

// A data file as read: its path on disk, its name in the findings and its bytes.
struct DataFile {
  std::string path;
  std::string name;
  std::string bytes;
};

class CheckRun {
 public:
  CheckRun(const CheckOptions& options, std::string root, Report& report)
      : options_(options), root_(std::move(root)), report_(report) {}

  const CheckOptions& Options() const { return options_; }
  base::Findings& Findings() { return report_.findings; }

  // The path relative to the data set's root.
  std::string Name_Of(const std::string& path) const;
  void Add(const std::string& name, int line, base::Severity severity, const char* code, std::string message);
  data::FindingLog Log(const std::string& name) { return data::FindingLog(report_.findings, name); }
  void Take(const base::Findings& found) {
    report_.findings.insert(report_.findings.end(), found.begin(), found.end());
  }

  // The file the path names, found as the readers find it (ignoring letter case); a name that
  // differs in letter case and text that does not decode are noted. nullopt when the file does
  // not exist; an error when it cannot be read.
  std::optional<DataFile> Open(const std::string& path);

  // Whether a hatch pattern of that name is on the support path (looked up once per name).
  bool Has_Pattern(const std::string& code);

  // Orders the findings: files in the order they were read (or first named), each by line.
  void Order_Findings();

 private:
  const CheckOptions& options_;
  std::string root_;
  Report& report_;
  std::unordered_map<std::string, bool> patterns_;
  std::unordered_map<std::string, std::size_t> file_order_;
};

}  // namespace vever::check
