/*
 * Creates the application and its window on demand and links them through callbacks and the pick
 * source. The application is owned here, while the window is watched through a QPointer that turns
 * null when it is deleted, so Start can make a new window on the same drawings.
 */
#include "hostgui/window_host.h"

#include "cadhost/model/cad_error.h"
#include "hostgui/drawing_window.h"

namespace vever::hostgui {

WindowHost::WindowHost() = default;

// Runs before the members are destroyed, so the window goes while the application it refers to
// still exists.
WindowHost::~WindowHost() { delete window_.data(); }

cadhost::Application& WindowHost::Attach() {
  // A hidden window counts as not open, even though the application is still there.
  if (!app_ || !window_ || !window_->isVisible()) throw cadhost::Cad_Error("The CAD window is not open");
  return *app_;
}

cadhost::Application& WindowHost::Start() {
  if (!app_) {
    auto app = std::make_unique<cadhost::Application>();
    app->Preferences().support_paths = support_paths_;
    app->Documents().Add("acad.dwt");
    // Stored only once set up, so an exception above leaves app_ null and the next Start begins
    // afresh.
    app_ = std::move(app);
  }
  if (!window_) {
    window_ = new DrawingWindow(*app_);
    // The callbacks look up the host's members when called, so those may be set later; guide and
    // settings are read once, here.
    window_->diagnostics = [this] { return diagnostics ? diagnostics() : std::vector<std::string>{}; };
    window_->guide = guide;
    window_->profile_frame = [this](const cadhost::Document& doc) {
      return profile_frame ? profile_frame(doc) : std::nullopt;
    };
    window_->paper_size = [this] { return paper_size ? paper_size() : PaperSize{}; };
    window_->Use_Settings(settings);
    app_->Set_Pick_Source(window_);
  }
  window_->Refresh();
  window_->show();
  window_->Bring_To_Front(app_->Caption());
  return *app_;
}

void WindowHost::Set_Support_Paths(std::vector<std::string> paths) {
  support_paths_ = std::move(paths);
  if (app_) app_->Preferences().support_paths = support_paths_;
}

void WindowHost::Close_Window() {
  // Detached before the delete, and only if the source is still this window.
  if (app_ && app_->Pick_Source() == window_.data()) app_->Set_Pick_Source(nullptr);
  delete window_.data();
}

void WindowHost::Refresh() {
  if (window_) window_->Refresh();
}

}  // namespace vever::hostgui
