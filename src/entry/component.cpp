#include "entry/component.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <filesystem>
#include <stdexcept>

#include "base/numbers.h"
#include "commands/process_setup.h"
#include "context/main_window_state.h"
#include "entry/main_window.h"

namespace vever::entry {

namespace {

// The folder of the shared library this code is in.
std::string Library_Folder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&Library_Folder), &info) && info.dli_fname) {
    std::error_code error;
    const auto path = std::filesystem::canonical(info.dli_fname, error);
    if (!error) return path.parent_path().string();
  }
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

std::vector<std::string> Diagnostic_Lines(const context::Context& ctx) {
  std::vector<std::string> lines;
  for (const context::Diagnostic& d : ctx.diagnostics) lines.push_back(commands::Diagnostic_Line(d));
  return lines;
}

}  // namespace

Component::Component(ComponentOptions options)
    : options_(std::move(options)), settings_(options_.settings_path), ctx_(ui_, settings_, host_) {
  commands::Set_Up_Process(ctx_, host_, {options_.support_library, std::nullopt});
  // The process component outlives the event loop; its widgets must not outlive the application.
  host_.diagnostics = [this] { return Diagnostic_Lines(ctx_); };
  host_.guide = options_.guide;
  Hand_Profile_To_Host();
  if (QCoreApplication* app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, &quit_guard_, [this] { Close_Windows(); });
}

Component::~Component() { Close_Windows(); }

// The drawing window reads the profile in the drawing the commands drew it in, and prints a
// drawing without a sheet frame on the paper chosen in the main window.
void Component::Hand_Profile_To_Host() {
  host_.settings = &settings_;
  host_.profile_frame = [this](const cadhost::Document& doc) -> std::optional<hostgui::ProfileFrame> {
    const context::ProfileState& p = ctx_.profile;
    if (!p.valid || &doc != ctx_.session.acad_doc) return std::nullopt;
    return hostgui::ProfileFrame{p.origin_x, p.origin_y,    p.h_scale,    p.v_scale,
                                 p.bottom,   p.plot_length, p.plot_height};
  };
  host_.paper_size = [this] {
    const double width = base::Lenient_Number(ctx_.controls.Text("Text6"));
    const double height = base::Lenient_Number(ctx_.controls.Text("Text5"));
    if (width > 0 && height > 0) return hostgui::PaperSize{width, height};
    return hostgui::PaperSize{};
  };
}

void Component::Close_Windows() {
  delete window_.data();
  host_.Close_Window();
}

ComponentOptions Component::Default_Options() {
  ComponentOptions options;
  options.settings_path = base::SettingsStore::Default_Path();
  options.component_folder = Library_Folder();
  options.support_library = commands::Default_Support_Library(options.component_folder);
  options.guide = commands::Default_Guide(options.component_folder);
  return options;
}

namespace {

// Never destroyed: at exit Qt may already be gone, and deleting widgets then would crash. Its
// windows go when the event loop quits.
Component* process_component = nullptr;

}  // namespace

Component& Component::Process() {
  if (!process_component) process_component = new Component(Default_Options());
  return *process_component;
}

Component& Component::Start_Process(ComponentOptions options) {
  if (process_component) throw std::logic_error("the component of this process is already made");
  process_component = new Component(std::move(options));
  return *process_component;
}

void Component::Show_Main_Window() {
  if (!window_) {
    // A new window opens as designed, whatever the last one was left at.
    ctx_.controls = context::Build_Default_Controls();
    window_ = new MainWindow(ctx_);
    ui_.Set_Parent(window_);
    QObject::connect(window_, &MainWindow::Command_Finished, window_, [this] { host_.Refresh(); });
    QObject::connect(window_->Write_Dc(), &WriteDcWindow::Command_Finished, window_,
                     [this] { host_.Refresh(); });
    window_->Start_Up(options_.component_folder);
  }
  window_->show();
  window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  window_->raise();
  window_->activateWindow();
}

}  // namespace vever::entry
