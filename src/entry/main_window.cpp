/*
 * Builds the main window with its tabs and status bar, restores the saved state and runs a timer
 * for the marquee and for refresh requests in the settings store. Values live in the shared
 * context: the binding moves them between widgets and model, and the browser's Model_Changed makes
 * the binding show them again. The constructor only prepares the timer; Start_Up fills the window
 * and starts it. Start-up and timer steps are guarded one by one, so a failing step does not hold
 * up the next.
 */
#include "entry/main_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>

#include "context/main_window_state.h"
#include "entry/batch_dialog.h"
#include "entry/control_binding.h"
#include "entry/file_browser.h"
#include "entry/main_window_tabs.h"
#include "entry/status_marquee.h"
#include "entry/write_dc_window.h"

namespace vever::entry {

namespace {

constexpr int kPanel1Width = 130;

// Runs one start-up or timer step; a failure only ends that step.
template <typename Step>
void Ignoring_Failure(Step&& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// The fallback applies only when Find_Value returns no value.
std::string Setting_Or(const context::Context& ctx, const char* section, const char* key,
                       const std::string& fallback) {
  return ctx.settings.Find_Value(section, key).value_or(fallback);
}

}  // namespace

MainWindow::MainWindow(context::Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("frm_KR_pmt");
  // An accepted close deletes the window, so it must be created with new, and pointers to it end
  // there.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8(context::kMainWindowCaption));
  // Fixed single border: minimise and close, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // The binding and the browser must exist before Build_Tabs, which passes them to the tab
  // builders.
  binding_ = new ControlBinding(ctx_, this);
  binding_->window_action = [this](const std::string& name) { return Window_Action(name); };
  binding_->after_command = [this](const std::string&) { emit Command_Finished(); };
  browser_ = new FileBrowser(ctx_, this);
  connect(browser_, &FileBrowser::Model_Changed, this, [this] { binding_->Show_Model(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 0);
  Build_Tabs();
  layout->addWidget(tabs_, 1);
  layout->addWidget(Build_Status_Bar());
  Watch_Title_Block_Boxes();

  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setInterval(kTimerInterval);
  connect(timer_, &QTimer::timeout, this, &MainWindow::Tick);
  // Taken after the layout is filled, so the size hint covers all tabs; the window is never
  // smaller than 720 by 500.
  setFixedSize(sizeHint().expandedTo(QSize(720, 500)));
  write_dc_ = new WriteDcWindow(ctx_, this);
}

MainWindow::~MainWindow() = default;

void MainWindow::Build_Tabs() {
  tabs_ = new QTabWidget(this);
  // The order of these calls fixes each tab's index, which is the list index of "zptab(0)"; moving
  // a tab changes what an index means.
  tabs_->addTab(Build_File_Tab(*binding_, *browser_, tabs_), {});
  tabs_->addTab(Build_General_Tab(*binding_, tabs_), {});
  tabs_->addTab(Build_Borehole_Tab(*binding_, tabs_), {});
  tabs_->addTab(Build_Sheet_Tab(*binding_, tabs_), {});
  tabs_->addTab(Build_Legend_Tab(*binding_, tabs_), {});
  tabs_->addTab(Build_Other_Tab(*binding_, tabs_), {});
  binding_->Tabs("zptab(0)", tabs_);
}

QWidget* MainWindow::Build_Status_Bar() {
  auto* bar = new QWidget(this);
  bar->setObjectName("StatusBar1");
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->setSpacing(4);
  panel1_ = new QLabel(QString::fromUtf8("Vever 剖面图"), bar);
  panel1_->setObjectName("StatusBar1.Panel1");
  panel1_->setFixedWidth(kPanel1Width);
  panel1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel2_ = new QLabel(bar);
  panel2_->setObjectName("StatusBar1.Panel2");
  panel2_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The marquee's text is longer than the panel; the panel clips it instead of growing.
  panel2_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Keeps the label from reading the text as markup.
  panel2_->setTextFormat(Qt::PlainText);
  auto* batch = new QPushButton(QString::fromUtf8("批量出图..."), bar);
  batch->setObjectName("BatchButton");
  connect(batch, &QPushButton::clicked, this, [this] {
    // A dialog that already exists, even hidden, is shown again instead of making a second one.
    auto* dialog = findChild<BatchDialog*>();
    if (!dialog) dialog = new BatchDialog(this);
    dialog->show();
    dialog->raise();
  });
  layout->addWidget(panel1_);
  layout->addWidget(panel2_, 1);
  layout->addWidget(batch);
  return bar;
}

void MainWindow::Watch_Title_Block_Boxes() {
  // The boxes are found by object name, so this works only after the tabs are built; a member
  // without a box is skipped.
  for (const std::string& name : ctx_.controls.Members("Text7"))
    if (auto* box = findChild<QLineEdit*>(QString::fromStdString(name))) box->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The bracket in the prefix limits the match to members of Text7. The event is passed on, so the
  // box still handles its loss of focus.
  if (event->type() == QEvent::FocusOut && watched->objectName().startsWith("Text7("))
    Save_Title_Block_Texts();
  return QWidget::eventFilter(watched, event);
}

void MainWindow::Save_Title_Block_Texts() {
  (void)ctx_.settings.Set_Value("YXMX", "gchname", ctx_.controls.Text("Text7(0)"));
  (void)ctx_.settings.Set_Value("YXMX", "TH", ctx_.controls.Text("Text7(4)"));
}

void MainWindow::Prepare_Marquee() {
  panel2_->setText(Marquee_Message());
  marquee_store_.clear();
  panel2_->setFixedWidth(width() - kPanel1Width - 4);
}

void MainWindow::Start_Up(const std::string& component_folder) {
  Ignoring_Failure([&] { Prepare_Marquee(); });
  // txt_zppath, txt_zkpath, the paper sizes, the title-block texts, the tab and Combo3; the lists
  // below touch none of these but the two path boxes, which they may change afterwards.
  Ignoring_Failure([&] { context::Restore_Start_Up_Values(ctx_, component_folder); });
  // The order matters: a change of drive opens that drive's root, so the folder is set after it,
  // and the file is looked up in whichever folder is then open.
  Ignoring_Failure([&] { browser_->Set_Drive(Setting_Or(ctx_, "pmpath", "pmdrive", component_folder)); });
  Ignoring_Failure([&] { browser_->Set_Folder(Setting_Or(ctx_, "pmpath", "pmpath1", component_folder)); });
  Ignoring_Failure([&] { browser_->Select_Stored_File(Setting_Or(ctx_, "pmpath", "pmName", "PM1")); });
  // The window checks the data before the one-pass drawing; `vever run` only when asked to.
  ctx_.controls.Set_Checked("chk_jc", true);
  // The steps above write to the model directly, so the widgets must be brought up to date here.
  binding_->Show_Model();
  timer_->start();
}

bool MainWindow::Open_Profile(const std::string& path) {
  // "/data/p/x.PM" splits into the folder "/data/p" and the file "x.PM". A bare file name has an
  // empty folder, which Set_Folder refuses.
  const std::filesystem::path file(path);
  const std::string folder = file.parent_path().string();
  browser_->Set_Drive(folder);
  if (!browser_->Set_Folder(folder)) return false;
  // The result tells whether the folder was opened: a file name not found there selects the first
  // file instead.
  browser_->Select_Stored_File(file.filename().string());
  binding_->Show_Model();
  return true;
}

void MainWindow::Tick() {
  // Guarded apart from the marquee, so a failure while reading the store does not stop the text
  // from moving.
  Ignoring_Failure([&] { Refresh_When_Asked(); });
  Ignoring_Failure([&] {
    QString text = panel2_->text();
    const int spaces = Marquee_Spaces(panel2_->width(), QFontMetrics(panel2_->font()).horizontalAdvance(' '));
    // Changes both the text and marquee_store_, which carries the state from one tick to the next.
    Advance_Marquee(text, marquee_store_, spaces);
    panel2_->setText(text);
  });
}

void MainWindow::Refresh_When_Asked() {
  // The store file is read only when it changed (or on the first tick), so an idle tick costs
  // one stat().
  if (refresh_checked_ && !ctx_.settings.Has_Changed()) return;
  // Set before the store is read, so the exemption for the first tick is used up even if the read
  // throws.
  refresh_checked_ = true;
  if (ctx_.settings.Get_Value("PMpath", "PM_Refresh") != "1") return;
  // Refreshing comes before the request is cleared, so a refresh that throws leaves the request
  // standing.
  browser_->Refresh_Files();
  (void)ctx_.settings.Set_Value("PMpath", "PM_Refresh", "0");
}

bool MainWindow::Window_Action(const std::string& name) {
  // False leaves the button to the registered commands; true means it was dealt with here.
  if (name != "Command11") return false;
  showMinimized();
  if (write_dc_) write_dc_->Show_Window();
  return true;
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Centres on the first show only, so a window shown again stays where the user put it.
  if (centred_) return;
  centred_ = true;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Subtracting the window's own centre gives its top left corner: on a free area of 1920 by
    // 1080, a window of 720 by 500 goes to 600, 290.
    move(area.center() - rect().center());
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A command waiting for a pick still uses the window's controls.
  if (binding_->Busy()) {
    // Ignoring the event keeps the window open, and with it the widgets the command needs.
    event->ignore();
    return;
  }
  // Stopped so that no tick runs between closing and the deletion that follows.
  timer_->stop();
  event->accept();
}

}  // namespace vever::entry
