/*
 * Turns what a command did to the active drawing into one undo step. The constructor copies the
 * drawing's data, and the destructor records the difference between that copy and the data as it
 * then stands. A counter in the Context lets nested steps see that an outer one is open, so they
 * record nothing. Undo_Step and Redo_Step replay the history of whichever drawing is active at the
 * time.
 */
#include "context/command_history.h"

#include <algorithm>
#include <exception>

namespace vever::context {

namespace {

cadhost::Document* Active_Document(const Context& ctx) {
  cadhost::Application* app = ctx.session.host ? ctx.session.host->Running() : nullptr;
  return app && app->Has_Active_Document() ? &app->ActiveDocument() : nullptr;
}

bool Is_Open(const Context& ctx, const cadhost::Document* doc) {
  cadhost::Application* app = ctx.session.host ? ctx.session.host->Running() : nullptr;
  if (!app || !doc) return false;
  const auto& list = app->Document_List();
  return std::any_of(list.begin(), list.end(), [&](const auto& open) { return open.get() == doc; });
}

}  // namespace

CommandStep::CommandStep(Context& ctx, std::string caption, Kind kind)
    : ctx_(ctx), caption_(std::move(caption)), kind_(kind) {
  // The counter goes up even when no history is kept, because the destructor always takes it down
  // again.
  if (ctx_.open_history_steps++ > 0 || !ctx_.keep_history) return;
  outermost_ = true;
  // Remembers which drawings were open at the start, so that Record can tell a newly made one from
  // one that was merely activated.
  if (cadhost::Application* app = ctx_.session.host ? ctx_.session.host->Running() : nullptr)
    for (const auto& doc : app->Document_List()) existing_.push_back(doc.get());
  doc_ = Active_Document(ctx_);
  if (doc_) before_ = doc_->Data();
}

CommandStep::~CommandStep() {
  --ctx_.open_history_steps;
  if (!outermost_) return;
  try {
    Record();
  } catch (const std::exception&) {
    // Without memory for the step the command still stands; it only cannot be undone.
  }
}

void CommandStep::Record() {
  // The command may have closed the drawing. Is_Open compares addresses alone, so doc_ is not
  // dereferenced until it is found in the list.
  if (before_ && Is_Open(ctx_, doc_)) {
    // The origin is dropped here because before_ already supplies the starting state.
    doc_->History().Take_Origin();
    doc_->History().Record(cadhost::DrawingStep::Between(std::move(*before_), doc_->Data(), caption_),
                           kind_ == Kind::Command);
  }
  before_.reset();
  cadhost::Document* now = Active_Document(ctx_);
  // A drawing that was open before and has just become active gets no step.
  if (!now || now == doc_ || std::find(existing_.begin(), existing_.end(), now) != existing_.end()) return;
  if (std::optional<cadhost::Drawing> origin = now->History().Take_Origin())
    now->History().Record(cadhost::DrawingStep::Between(std::move(*origin), now->Data(), caption_),
                          kind_ == Kind::Command);
}

std::string Step_Caption(const Context& ctx, const std::string& control, const std::string& summary) {
  if (ctx.controls.Has(control) && !ctx.controls.At(control).caption.empty())
    return ctx.controls.At(control).caption;
  // Without a colon, find returns npos and the whole summary is kept; "Draw: all holes" gives
  // "Draw".
  const std::string first = summary.substr(0, summary.find(':'));
  return first.empty() ? control : first;
}

std::optional<std::string> Undo_Step(Context& ctx) {
  cadhost::Document* doc = Active_Document(ctx);
  if (!doc || !doc->History().Can_Undo()) return std::nullopt;
  // The caption is read first, since Undo changes which step is the next one to undo.
  std::string caption = doc->History().Undo_Caption();
  doc->History().Undo(doc->Data());
  return caption;
}

std::optional<std::string> Redo_Step(Context& ctx) {
  cadhost::Document* doc = Active_Document(ctx);
  if (!doc || !doc->History().Can_Redo()) return std::nullopt;
  std::string caption = doc->History().Redo_Caption();
  doc->History().Redo(doc->Data());
  return caption;
}

}  // namespace vever::context
