#pragma once
// The Ui of `vever run`: message boxes are printed as one line on the error stream, questions are
// answered from the scripted --answer, --yes and --no queues.
#include <ostream>
#include <string>

#include "base/ui.h"

namespace vever::cli {

class CliUi : public base::Ui {
 public:
  explicit CliUi(std::ostream& err) : err_(err) {}

  void Queue_Answer(std::string text) { answers_.Queue_Input({false, std::move(text)}); }
  void Queue_Yes_No(bool yes) { answers_.Queue_Yes_No(yes); }
  void Set_Verbose(bool verbose) { verbose_ = verbose; }
  // Message boxes shown so far (for --strict).
  int Messages_Shown() const { return messages_shown_; }

  void Show_Message(const std::string& text, base::MessageIcon icon, const std::string& title) override;
  // The next scripted answer, else the proposed one.
  base::InputAnswer Ask_Input(const std::string& prompt, const std::string& title,
                              const std::string& proposed) override;
  // The next scripted answer, else No.
  bool Ask_Yes_No(const std::string& text, base::MessageIcon icon) override;
  void Set_Focus(const std::string&) override {}
  void Bring_To_Front(const std::string&) override {}
  // One line per finding in the form of `vever check`, then the summary.
  void Show_Findings(const std::string& root, const base::Findings& findings,
                     const std::string& summary) override;

 private:
  std::ostream& err_;
  base::ScriptedAnswers answers_;
  bool verbose_ = false;
  int messages_shown_ = 0;
};

// Line breaks of a message become blanks so that each message is one line.
std::string One_Line(const std::string& text);

// One_Line, with every other control character (C0, DEL, C1) written as \xHH or \uHHHH: text from
// a data file must not move the cursor, recolour or retitle the terminal it is printed to.
std::string Terminal_Text(const std::string& text);

}  // namespace vever::cli
