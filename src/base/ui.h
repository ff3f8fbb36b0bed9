#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/finding.h"

namespace vever::base {

enum class MessageIcon { None, Information, Question, Exclamation, Critical };

struct InputAnswer {
  bool cancelled = false;
  std::string text;
};

// Every message, question, focus move and "bring to front" of the system goes through here:
// the Qt window, the command line and the tests each implement it.
class Ui {
 public:
  virtual ~Ui() = default;
  virtual void Show_Message(const std::string& text, MessageIcon icon = MessageIcon::None,
                            const std::string& title = {}) = 0;
  virtual InputAnswer Ask_Input(const std::string& prompt, const std::string& title,
                                const std::string& proposed) = 0;
  virtual bool Ask_Yes_No(const std::string& text, MessageIcon icon = MessageIcon::Question) = 0;
  virtual void Set_Focus(const std::string& control) = 0;
  virtual void Bring_To_Front(const std::string& caption) = 0;
  // The findings of a data check (files relative to root) and their summary; a front end
  // without a list of its own shows nothing.
  virtual void Show_Findings(const std::string& root, const Findings& findings, const std::string& summary) {
    (void)root, (void)findings, (void)summary;
  }
};

// Answers given ahead of the questions, in order: an input box takes the next queued answer, else
// its proposed one; a Yes/No box the next queued answer, else No.
class ScriptedAnswers {
 public:
  void Queue_Input(InputAnswer answer) { inputs_.push_back(std::move(answer)); }
  void Queue_Yes_No(bool yes) { yes_no_.push_back(yes); }
  InputAnswer Next_Input(const std::string& proposed);
  bool Next_Yes_No();

 private:
  std::deque<InputAnswer> inputs_;
  std::deque<bool> yes_no_;
};

// Records what was shown and plays back scripted answers (ScriptedAnswers).
class RecordingUi : public Ui {
 public:
  struct Event {
    enum class Kind { Message, Input, YesNo, Focus, Front, Findings } kind;
    std::string text;
    std::string title;
    MessageIcon icon = MessageIcon::None;
    bool operator==(const Event&) const = default;
  };

  void Queue_Input(InputAnswer answer) { answers_.Queue_Input(std::move(answer)); }
  void Queue_Yes_No(bool yes) { answers_.Queue_Yes_No(yes); }

  // The same default arguments as Ui, so calls through a RecordingUi read alike.
  void Show_Message(const std::string& text, MessageIcon icon = MessageIcon::None,
                    const std::string& title = {}) override;
  InputAnswer Ask_Input(const std::string& prompt, const std::string& title,
                        const std::string& proposed) override;
  bool Ask_Yes_No(const std::string& text, MessageIcon icon = MessageIcon::Question) override;
  void Set_Focus(const std::string& control) override;
  void Bring_To_Front(const std::string& caption) override;
  // Recorded as an event with the summary as its text; the findings are kept.
  void Show_Findings(const std::string& root, const Findings& findings, const std::string& summary) override;

  const std::vector<Event>& Events() const { return events_; }
  const Findings& Shown_Findings() const { return shown_findings_; }
  std::vector<std::string> Messages() const;  // texts of the message boxes, in order
  void Clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
  Findings shown_findings_;
  ScriptedAnswers answers_;
};

}  // namespace vever::base
