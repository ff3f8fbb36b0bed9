#include "cli/cli_ui.h"

#include "check/finding_text.h"

namespace vever::cli {

std::string One_Line(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    line += (c == '\r' || c == '\n') ? ' ' : c;
  }
  return line;
}

void CliUi::Show_Message(const std::string& text, base::MessageIcon, const std::string& title) {
  err_ << "message: " << One_Line(text);
  if (!title.empty()) err_ << " [" << One_Line(title) << "]";
  err_ << '\n';
}

base::InputAnswer CliUi::Ask_Input(const std::string& prompt, const std::string&,
                                   const std::string& proposed) {
  const base::InputAnswer answer = answers_.Next_Input(proposed);
  if (verbose_) err_ << "input: " << One_Line(prompt) << " -> " << One_Line(answer.text) << '\n';
  return answer;
}

bool CliUi::Ask_Yes_No(const std::string& text, base::MessageIcon) {
  const bool yes = answers_.Next_Yes_No();
  if (verbose_) err_ << "question: " << One_Line(text) << " -> " << (yes ? "yes" : "no") << '\n';
  return yes;
}

void CliUi::Show_Findings(const std::string& root, const base::Findings& findings, const std::string& summary) {
  for (const auto& finding : findings) err_ << One_Line(check::Format_Finding_Line(root, finding)) << '\n';
  err_ << summary << '\n';
}

}  // namespace vever::cli
