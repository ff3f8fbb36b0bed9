#pragma once
// The CAD host of the window program: Open_Cad_Session attaches to the drawing window while it is
// open and opens it otherwise. The application and its drawings live as long as the host, so
// closing the window loses no drawing.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cadhost/automation/automation.h"
#include "hostgui/drawing_window.h"

namespace vever::hostgui {

class WindowHost : public cadhost::CadHost {
 public:
  WindowHost();
  ~WindowHost() override;

  // The running application while its window is shown; fails otherwise.
  cadhost::Application& Attach() override;
  // Shows the window, making the application (with one empty drawing from "acad.dwt") the first
  // time.
  cadhost::Application& Start() override;

  void Set_Support_Paths(std::vector<std::string> paths);
  cadhost::Application* Running() const override { return app_.get(); }
  DrawingWindow* Window() const { return window_; }
  // After a command: the window shows what the command drew.
  void Refresh();
  // Deletes the window (the drawings stay); widgets must go before the QApplication does.
  void Close_Window();
  // Handed to the window: the diagnostics of the commands run so far.
  std::function<std::vector<std::string>()> diagnostics;
  // Handed to the window: the entry page of the user's guide.
  std::string guide;
  // Handed to the window: the profile's frame in a document, the sheet of a drawing without a
  // sheet frame, and the settings store of its recent files and last views (may stay null).
  std::function<std::optional<ProfileFrame>(const cadhost::Document&)> profile_frame;
  std::function<PaperSize()> paper_size;
  base::SettingsStore* settings = nullptr;

 private:
  std::unique_ptr<cadhost::Application> app_;
  QPointer<DrawingWindow> window_;
  std::vector<std::string> support_paths_;
};

}  // namespace vever::hostgui
