/*
 * Stands in for a person at the screen: each call is appended to one event list, and questions are
 * answered at once from two queues, one for input boxes and one for Yes/No. An empty queue is no
 * error, so a run never blocks on a question.
 */
#include "base/ui.h"

namespace vever::base {

InputAnswer ScriptedAnswers::Next_Input(const std::string& proposed) {
  if (inputs_.empty()) return {false, proposed};
  InputAnswer answer = std::move(inputs_.front());
  inputs_.pop_front();
  return answer;
}

bool ScriptedAnswers::Next_Yes_No() {
  if (yes_no_.empty()) return false;
  const bool yes = yes_no_.front();
  yes_no_.pop_front();
  return yes;
}

void RecordingUi::Show_Message(const std::string& text, MessageIcon icon, const std::string& title) {
  events_.push_back({Event::Kind::Message, text, title, icon});
}

InputAnswer RecordingUi::Ask_Input(const std::string& prompt, const std::string& title,
                                   const std::string& proposed) {
  // Recorded before the answer is taken, so a question nobody scripted still shows up; the
  // proposed text is not part of the event.
  events_.push_back({Event::Kind::Input, prompt, title, MessageIcon::None});
  return answers_.Next_Input(proposed);
}

bool RecordingUi::Ask_Yes_No(const std::string& text, MessageIcon icon) {
  events_.push_back({Event::Kind::YesNo, text, {}, icon});
  return answers_.Next_Yes_No();
}

void RecordingUi::Set_Focus(const std::string& control) {
  events_.push_back({Event::Kind::Focus, control, {}, MessageIcon::None});
}

void RecordingUi::Bring_To_Front(const std::string& caption) {
  events_.push_back({Event::Kind::Front, caption, {}, MessageIcon::None});
}

// The root goes into the event's title. Only the findings of the latest call are kept, while the
// events add up.
void RecordingUi::Show_Findings(const std::string& root, const Findings& findings,
                                const std::string& summary) {
  events_.push_back({Event::Kind::Findings, summary, root, MessageIcon::None});
  shown_findings_ = findings;
}

std::vector<std::string> RecordingUi::Messages() const {
  std::vector<std::string> texts;
  for (const Event& event : events_)
    if (event.kind == Event::Kind::Message) texts.push_back(event.text);
  return texts;
}

}  // namespace vever::base
