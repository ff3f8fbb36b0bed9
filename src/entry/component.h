#pragma once
// The component VEVER in one process: the Context with its settings store, commands and CAD host
// (the drawing window), and the single main window. Made once per process by the automation class;
// tests make their own.
#include <QPointer>
#include <memory>
#include <string>

#include "base/settings_store.h"
#include "context/context.h"
#include "entry/main_window.h"
#include "entry/qt_ui.h"
#include "hostgui/window_host.h"

namespace vever::entry {

struct ComponentOptions {
  std::string settings_path;     // the per-user store
  std::string component_folder;  // what settings naming the component's folder default to
  std::string support_library;   // the bundled support library
  std::string guide;             // the entry page of the user's guide (Help > 用户指南)
};

class Component {
 public:
  explicit Component(ComponentOptions options);
  ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The options of the installed component: the user's settings store, the folder of the VEVER
  // library file, and the support library and user's guide of the build tree while working in it,
  // else the ones installed beside the library.
  static ComponentOptions Default_Options();
  // The component of this process, made on first use with Default_Options(); needs a
  // QApplication.
  static Component& Process();
  // Makes the component of this process with `options`, before anything used Process() (a
  // std::logic_error after).
  static Component& Start_Process(ComponentOptions options);

  // Shows the main window modeless: created with its start-up sequence the first time (and after
  // the user closed it), shown and activated with its controls untouched otherwise.
  void Show_Main_Window();
  // Deletes the windows; the host program does so before its QApplication ends.
  void Close_Windows();

  MainWindow* Main_Window() const { return window_; }
  context::Context& Ctx() { return ctx_; }
  base::SettingsStore& Settings() { return settings_; }
  hostgui::WindowHost& Host() { return host_; }
  const ComponentOptions& Options() const { return options_; }

 private:
  void Hand_Profile_To_Host();

  ComponentOptions options_;
  QtUi ui_;
  base::SettingsStore settings_;
  hostgui::WindowHost host_;
  context::Context ctx_;
  QPointer<MainWindow> window_;
  QObject quit_guard_;  // ends the quit connection with the component
};

}  // namespace vever::entry
