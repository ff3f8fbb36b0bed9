#pragma once
// The DXF referees of the test suite: ezdxf's strict load and audit (our own script, so it runs on
// any machine with python3-ezdxf) and the stricter structural lint of the shared design tools.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vever::testing {

struct CheckerRun {
  int exit_code = -1;
  std::string output;
};

inline std::optional<CheckerRun> Run_Python_Checker(const std::string& script,
                                                    const std::vector<std::string>& files) {
  if (!std::filesystem::exists(script) || !std::filesystem::exists("/usr/bin/python3")) return std::nullopt;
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

// ezdxf strict load + audit; nullopt only when python3-ezdxf is not installed.
inline std::optional<CheckerRun> Run_Ezdxf_Audit(const std::vector<std::string>& files) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) return std::nullopt;
  return Run_Python_Checker(std::string(VEVER_SOURCE_DIR) + "/tests/tools/ezdxf_audit.py", files);
}

// The shared structural lint; nullopt when the shared tools are not beside the checkout.
inline std::optional<CheckerRun> Run_Dxf_Lint(const std::vector<std::string>& files) {
  return Run_Python_Checker(std::string(VEVER_SHARED_DIR) + "/tools/dxf_lint.py", files);
}

// "check_dxf.py" is answered by our audit script, "dxf_lint.py" by the shared lint.
inline std::optional<CheckerRun> Run_Dxf_Checker(const std::string& tool,
                                                 const std::vector<std::string>& files) {
  return tool == "dxf_lint.py" ? Run_Dxf_Lint(files) : Run_Ezdxf_Audit(files);
}

}  // namespace vever::testing
