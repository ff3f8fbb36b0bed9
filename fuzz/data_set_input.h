#pragma once
// A whole profile data set packed in one input, so the fuzzer can change any file of it:
//
//   bytes of profile/P.PM
//   @P.-k            <- a section: the rest of this line names the file, the lines after it
//   ...                 up to the next "@" line are its bytes
//   @ZK1.ZK
//   ...
//   @controls        <- "name=value" lines: a check box of the main window set (1) or cleared
//   chk_zk(3)=0         (0), or a text box's text
//
// Names starting with "P." go to the profile folder, all others to the borehole folder; a name
// keeps only letters, digits and ".-_" and is at most 24 bytes long.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/line_file.h"
#include "context/context.h"
#include "fuzz_common.h"

namespace vever::fuzzing {

struct DataSetFile {
  std::string folder;  // "profile" or "zk"
  std::string name;
  std::string bytes;
};

struct DataSetInput {
  std::vector<DataSetFile> files;  // the .PM first; a later section of the same name wins
  std::vector<std::pair<std::string, std::string>> controls;
};

inline std::string Safe_Name(std::string_view raw) {
  std::string name;
  for (char c : raw) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
                    c == '-' || c == '_';
    if (ok && name.size() < 24) name += c;
  }
  return name == "." || name == ".." ? std::string() : name;
}

inline void Add_Controls(std::string_view bytes, DataSetInput& input) {
  for (const std::string& line : base::Split_Lines(bytes)) {
    const auto equals = line.find('=');
    if (equals != std::string::npos)
      input.controls.emplace_back(line.substr(0, equals), line.substr(equals + 1));
  }
}

inline DataSetInput Split_Data_Set(std::string_view bytes) {
  DataSetInput input;
  std::map<std::string, std::size_t> slot;  // file name -> index in files
  std::string name = "P.PM";
  std::size_t begin = 0;
  auto close = [&](std::size_t end) {
    const std::string_view body = bytes.substr(begin, end - begin);
    if (name == "controls") return Add_Controls(body, input);
    const std::string safe = Safe_Name(name);
    if (safe.empty() || (slot.size() >= 64 && !slot.count(safe))) return;
    DataSetFile file{safe.rfind("P.", 0) == 0 ? "profile" : "zk", safe, std::string(body)};
    auto [at, added] = slot.try_emplace(safe, input.files.size());
    if (added)
      input.files.push_back(std::move(file));
    else
      input.files[at->second] = std::move(file);
  };
  std::size_t at = 0;
  while (at <= bytes.size()) {
    const bool section = at < bytes.size() && bytes[at] == '@' && (at == 0 || bytes[at - 1] == '\n');
    if (section) {
      close(at);
      const std::size_t line_end = std::min(bytes.find('\n', at), bytes.size());
      name = std::string(bytes.substr(at + 1, line_end - at - 1));
      if (!name.empty() && name.back() == '\r') name.pop_back();
      begin = at = std::min(line_end + 1, bytes.size());
      if (line_end >= bytes.size()) break;
      continue;
    }
    const std::size_t next = bytes.find('\n', at);
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  close(bytes.size());
  return input;
}

// The files written into fresh folders profile/ and zk/ of the scratch folder, and the context's
// path boxes pointing at them.
inline void Write_Data_Set(const DataSetInput& input, context::Context& ctx) {
  const std::filesystem::path root = Fresh_Folder("data-set");
  std::filesystem::create_directories(root / "profile");
  std::filesystem::create_directories(root / "zk");
  for (const DataSetFile& file : input.files) Write_File(root / file.folder / file.name, file.bytes);
  ctx.controls.Set_Text("txt_zppath", (root / "profile" / "P.PM").string());
  ctx.controls.Set_Text("txt_zkpath", (root / "zk").string());
}

// Only check boxes and text boxes that exist; anything else in the section is ignored.
inline void Apply_Controls(const DataSetInput& input, context::Context& ctx) {
  for (const auto& [name, value] : input.controls) {
    if (!ctx.controls.Has(name) || name == "txt_zppath" || name == "txt_zkpath") continue;
    context::Control& control = ctx.controls.At(name);
    if (control.kind == context::ControlKind::CheckBox)
      control.value = value == "1";
    else if (control.kind == context::ControlKind::TextBox && value.size() <= 64)
      control.text = value;
  }
}

}  // namespace vever::fuzzing
