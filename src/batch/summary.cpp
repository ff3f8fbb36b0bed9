/*
 * Renders the results of a batch as CSV and as JSON and writes both files. The two formatters
 * build strings and leave the disk to Write_Summaries. Both keep the order of the results, and an
 * entity count below zero means unknown: an empty cell in CSV, null in JSON.
 */
#include "batch/summary.h"

#include <cstdio>
#include <filesystem>

#include "base/atomic_file.h"
#include "base/text_codec.h"
#include "check/finding_text.h"

namespace vever::batch {

namespace {

// Quotes a field just when a comma, quote or line break would split it, doubling inner quotes:
// a,"b" becomes "a,""b""".
std::string Csv_Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// One JSON string form for every report the program writes.
using check::Json_String;

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

// Zero is a real count and is printed; a negative value leaves the cell empty.
std::string Known(int value) { return value < 0 ? "" : std::to_string(value); }

}  // namespace

std::string Format_Summary_Csv(const std::vector<ProfileResult>& results) {
  std::string out = "profile,status,entities,errors,warnings,notes,seconds,message\n";
  for (const ProfileResult& r : results) {
    // Stands in for absent findings with -1, which Known turns into blank cells, so "no findings
    // recorded" stays distinct from zero errors.
    const Findings f = r.findings.value_or(Findings{-1, -1, -1});
    // The time is left blank for outcomes other than drawn and failed, whereas the JSON form
    // writes it for each profile.
    out += Csv_Field(r.profile.profile) + "," + Outcome_Name(r.outcome) + "," + Known(r.entities) + "," +
           Known(f.errors) + "," + Known(f.warnings) + "," + Known(f.notes) + "," +
           (r.outcome == Outcome::Drawn || r.outcome == Outcome::Failed ? Seconds(r.seconds) : "") + "," +
           Csv_Field(r.message) + "\n";
  }
  return out;
}

std::string Format_Summary_Json(const std::vector<ProfileResult>& results) {
  // Indexed by the numeric value of Outcome, so the enum has to run drawn, failed, skipped,
  // cancelled from 0 to match the labels at the end. A fifth outcome needs a larger array and a
  // label of its own.
  int counts[4] = {};
  std::string out = "{\"profiles\":[";
  for (std::size_t i = 0; i < results.size(); ++i) {
    const ProfileResult& r = results[i];
    ++counts[static_cast<int>(r.outcome)];
    out += std::string(i ? "," : "") + "\n  {\"profile\":" + Json_String(r.profile.profile) +
           ",\"output\":" + Json_String(r.profile.output) + ",\"status\":\"" + Outcome_Name(r.outcome) +
           "\",\"entities\":" + (r.entities < 0 ? "null" : std::to_string(r.entities)) + ",\"findings\":";
    // Null rather than an object of zeros when the result carries no findings.
    out += r.findings ? "{\"errors\":" + std::to_string(r.findings->errors) +
                            ",\"warnings\":" + std::to_string(r.findings->warnings) +
                            ",\"notes\":" + std::to_string(r.findings->notes) + "}"
                      : std::string("null");
    out += ",\"seconds\":" + Seconds(r.seconds) + ",\"message\":" + Json_String(r.message) + "}";
  }
  out += "\n],\n\"drawn\":" + std::to_string(counts[0]) + ",\"failed\":" + std::to_string(counts[1]) +
         ",\"skipped\":" + std::to_string(counts[2]) + ",\"cancelled\":" + std::to_string(counts[3]) + "}\n";
  return out;
}

base::Status Write_Summaries(const std::string& out, const std::string& name,
                             const std::vector<ProfileResult>& results) {
  std::error_code error;
  // A folder that already exists is no error here. The code is not read, so the returned status
  // comes from the writes alone.
  std::filesystem::create_directories(out, error);
  // The CSV goes first; if it fails, its status is returned and the JSON is not attempted. A
  // failure of the JSON leaves the new CSV in place.
  if (base::Status csv = base::Write_File_Atomic(out + "/" + name + ".csv", Format_Summary_Csv(results));
      !csv)
    return csv;
  return base::Write_File_Atomic(out + "/" + name + ".json", Format_Summary_Json(results));
}

}  // namespace vever::batch
