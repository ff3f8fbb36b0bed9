#pragma once
// Runs the shared Python DXF checkers (ezdxf's audit, the strict lint) on files.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vever::support::testing {

struct CheckerRun {
  int exit_code = -1;
  std::string output;
};

// nullopt when python3 or the checker is not installed here.
inline std::optional<CheckerRun> Run_Dxf_Checker(const std::string& tool, const std::vector<std::string>& files) {
  const std::string script = std::string(VEVER_SHARED_DIR) + "/tools/" + tool;
  if (!std::filesystem::exists(script) || !std::filesystem::exists("/usr/bin/python3")) return std::nullopt;
  if (tool == "check_dxf.py" && std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
    return std::nullopt;
  }
  std::string command = "/usr/bin/python3 '" + script + "'";
  for (const auto& file : files) command += " '" + file + "'";
  command += " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  CheckerRun run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = ::pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace vever::support::testing
