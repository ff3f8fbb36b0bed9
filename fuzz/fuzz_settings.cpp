// The settings reader on any file: reading never fails, and a write keeps every key it could read.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/settings_store.h"
#include "scratch_folder.h"

namespace {

const std::string& Store_Path() {
  static const std::string path = (vever::fuzzing::Scratch_Folder() / "tbrxpath.ini").string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vever::base;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    // The input put in place plainly: the store's own writes are what is under test.
    std::ofstream out(Store_Path(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) std::abort();
  }
  SettingsStore store(Store_Path());
  static const char* const kKeys[][2] = {
      {"pmpath", "pmName"}, {"YXMX", "TH"}, {"yxmx", "gchname"}, {"PMpath", "PM_Refresh"}, {"a", "b"}};
  std::string before[5];
  for (int i = 0; i < 5; ++i) before[i] = store.Get_Value(kKeys[i][0], kKeys[i][1]);
  if (!store.Set_Value("fuzz", "written", "1")) std::abort();
  for (int i = 0; i < 5; ++i)
    if (store.Get_Value(kKeys[i][0], kKeys[i][1]) != before[i]) std::abort();
  if (store.Get_Value("FUZZ", "WRITTEN") != "1") std::abort();
  return 0;
}
