/*
 * Prints message boxes and findings on the error stream and answers questions from queues filled
 * beforehand, so that a run needs nobody at the keyboard. Text passes through Terminal_Text, which
 * first joins lines with One_Line and then escapes the remaining control characters. Message boxes
 * are also counted, and the caller reads that count when it decides the exit status.
 */
#include "cli/cli_ui.h"

#include "check/finding_text.h"

namespace vever::cli {

std::string One_Line(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The CR of a CRLF pair is dropped and its LF becomes the blank, so "a\r\nb" gives "a b" with
    // one blank. A lone CR or LF becomes a blank itself.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    line += (c == '\r' || c == '\n') ? ' ' : c;
  }
  return line;
}

namespace {

const char kHex[] = "0123456789ABCDEF";

}  // namespace

std::string Terminal_Text(const std::string& text) {
  const std::string line = One_Line(text);
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Unsigned, since a plain char may be negative for bytes from 0x80 up, which would pass the
    // test below 0x20 and spoil the shift.
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (c == 0xC2 && i + 1 < line.size() && (static_cast<unsigned char>(line[i + 1]) & 0xE0) == 0x80) {
      const auto low = static_cast<unsigned char>(line[++i]);
      out += "\\u00";
      out += kHex[low >> 4];
      out += kHex[low & 0xF];
    } else {
      out += line[i];
    }
  }
  return out;
}

void CliUi::Show_Message(const std::string& text, base::MessageIcon, const std::string& title) {
  ++messages_shown_;
  err_ << "message: " << Terminal_Text(text);
  if (!title.empty()) err_ << " [" << Terminal_Text(title) << "]";
  err_ << '\n';
}

base::InputAnswer CliUi::Ask_Input(const std::string& prompt, const std::string&,
                                   const std::string& proposed) {
  base::InputAnswer answer = answers_.Next_Input(proposed);
  // Questions are echoed with their answers only in verbose mode; the answer is taken from the
  // queue either way.
  if (verbose_) err_ << "input: " << Terminal_Text(prompt) << " -> " << Terminal_Text(answer.text) << '\n';
  return answer;
}

bool CliUi::Ask_Yes_No(const std::string& text, base::MessageIcon) {
  const bool yes = answers_.Next_Yes_No();
  if (verbose_) err_ << "question: " << Terminal_Text(text) << " -> " << (yes ? "yes" : "no") << '\n';
  return yes;
}

void CliUi::Show_Findings(const std::string& root, const base::Findings& findings,
                          const std::string& summary) {
  for (const auto& finding : findings)
    err_ << Terminal_Text(check::Format_Finding_Line(root, finding)) << '\n';
  err_ << summary << '\n';
}

}  // namespace vever::cli
