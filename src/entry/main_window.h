#pragma once
// The main window frm_KR_pmt: six tabs of controls bound to the Context, the file browser, the
// status bar with its marquee, and Timer1.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>

#include "context/context.h"
#include "entry/write_dc_window.h"

class QLabel;
class QTabWidget;
class QTimer;

namespace vever::entry {

class ControlBinding;
class FileBrowser;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTimerInterval = 100;  // ms

  explicit MainWindow(context::Context& ctx, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up sequence; each step ignores its own failure. `component_folder` stands in for
  // the settings that default to the component's folder.
  void Start_Up(const std::string& component_folder);
  // The profile a user opened the program with: its drive and folder shown in the lists and the
  // file selected, as clicking them would. False when its folder cannot be shown.
  bool Open_Profile(const std::string& path);

  ControlBinding& Binding() const { return *binding_; }
  FileBrowser& Browser() const { return *browser_; }
  QTimer& Timer() const { return *timer_; }
  QLabel& Marquee_Panel() const { return *panel2_; }
  WriteDcWindow* Write_Dc() const { return write_dc_; }

  // Timer1's two jobs: the file list refresh another program asks for, and the marquee.
  void Tick();

 signals:
  // A command has run (the drawing may have changed).
  void Command_Finished();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build_Tabs();
  QWidget* Build_Status_Bar();
  void Prepare_Marquee();
  void Refresh_When_Asked();
  bool Window_Action(const std::string& name);
  void Save_Title_Block_Texts();
  void Watch_Title_Block_Boxes();

  context::Context& ctx_;
  ControlBinding* binding_ = nullptr;
  FileBrowser* browser_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QLabel* panel1_ = nullptr;
  QLabel* panel2_ = nullptr;
  QTimer* timer_ = nullptr;
  QPointer<WriteDcWindow> write_dc_;
  QString marquee_store_;
  bool refresh_checked_ = false;
  bool centred_ = false;
};

}  // namespace vever::entry
