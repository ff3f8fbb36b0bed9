#pragma once
// The drawing window of our CAD host: the active document on a canvas, a prompt line, the File
// menu, and the picks the commands ask for (it is the application's pick source).
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cadhost/automation/automation.h"
#include "cadhost/automation/pick_source.h"
#include "hostgui/document_files.h"
#include "hostgui/print_sheet.h"
#include "hostgui/profile_readout.h"
#include "hostgui/recent_files.h"
#include "hostgui/unsaved_changes.h"

class QEventLoop;
class QLabel;
class QMenu;

namespace vever::base {
class SettingsStore;
}

namespace vever::hostgui {

class DrawingEdits;
class DrawingView;
class LayersDock;

class DrawingWindow : public QMainWindow, public cadhost::PickSource {
  Q_OBJECT

 public:
  explicit DrawingWindow(cadhost::Application& app, QWidget* parent = nullptr);
  ~DrawingWindow() override;

  // Caption from the application, the document on the canvas repainted.
  void Refresh();
  DrawingView& View() const { return *view_; }
  // Edit menu, selection, 属性 dock and the undo stack of the active document.
  DrawingEdits& Edits() const { return *edits_; }
  QString Prompt() const;
  bool Picking() const { return pick_loop_ != nullptr; }
  // What View > Diagnostics lists: why steps of the last commands drew nothing.
  std::function<std::vector<std::string>()> diagnostics;
  // The entry page of the user's guide, which Help > 用户指南 opens.
  std::string guide;
  // Opens a file with the desktop's handler; false when none took it (tests record instead).
  std::function<bool(const QString& path)> open_document;

  // Waits in a nested event loop for a left click on the canvas; Esc, a right click or closing the
  // window cancels. A pick asked while another is running is cancelled.
  std::optional<cadhost::Point> Pick_Point(const std::string& prompt) override;
  // As Pick_Point; the entity under the cursor is highlighted and a click on empty space waits on.
  std::optional<cadhost::EntityPick> Pick_Entity(const std::string& prompt,
                                                 const cadhost::Drawing& drawing) override;
  void Bring_To_Front(const std::string& caption) override;

  // The File menu's actions, also for tests: they report failures in a message box.
  void New_Drawing();
  void Open_Dxf(const QString& path);
  void Save_As(const QString& path);
  void Export(const QString& path, ExportFormat format);
  // The plot style of the exports, chosen in File > Plot Style.
  PlotStyle Export_Plot_Style() const { return plot_style_; }

  // The frame of the profile drawn in a document, for the status bar and the measure tool; none
  // for a document without one.
  std::function<std::optional<ProfileFrame>(const cadhost::Document&)> profile_frame;
  // The sheet printed for a drawing without a sheet frame (default A1 across).
  std::function<PaperSize()> paper_size;
  // Asked when closing the window would end the program (no other window open) while drawings
  // have unsaved changes, with their names: Save, Discard or Cancel. The default is a message
  // box; tests answer here.
  std::function<QMessageBox::StandardButton(const QStringList& names)> ask_unsaved;
  // The settings store of the recent files, the last views and the window's geometry; without one
  // they last as long as the window.
  void Use_Settings(base::SettingsStore* store);
  const RecentFiles& Recent() const { return recent_; }
  LayersDock& Layers() const { return *layers_dock_; }
  bool Has_Unsaved_Changes() { return !changes_.Changed_Documents(app_).empty(); }

  // Tools > 测量: two point picks, the distance on the prompt line.
  void Measure();
  // File > 打印, 打印预览 and 输出 PDF: the sheet at true scale, layers that are off left out.
  void Print();
  void Print_Preview();
  void Print_To_Pdf(const QString& path);
  render::Extents Sheet() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct PickResult;
  std::optional<PickResult> Run_Pick(const std::string& prompt, int mode);
  void Build_Menus();
  void Add_Plot_Style_Menu(QMenu& file);
  void Show_Diagnostics();
  void Show_About();
  void Open_Guide();
  void Fill_Window_Menu();
  void Save();
  void Ask_Open();
  void Ask_Save_As();
  void Ask_Export(ExportFormat format);
  void Report(const QString& what, const base::Status& status);
  void Show_Document_Name();
  void Build_Print_Menu(QMenu& file);
  void Fill_Recent_Menu();
  void Show_Cursor(double x, double y);
  std::optional<ProfileFrame> Active_Frame() const;
  bool Closing_Ends_The_Program() const;
  bool Settle_Unsaved_Changes();
  void Remember_View();
  void Restore_View(const QString& path);
  void Ask_Print_To_Pdf();

  cadhost::Application& app_;
  DrawingView* view_ = nullptr;
  DrawingEdits* edits_ = nullptr;
  QLabel* prompt_ = nullptr;
  QLabel* coordinates_ = nullptr;
  QLabel* document_name_ = nullptr;
  QMenu* window_menu_ = nullptr;
  QEventLoop* pick_loop_ = nullptr;
  PickResult* pick_result_ = nullptr;
  PlotStyle plot_style_ = PlotStyle::AsDrawn;
  LayersDock* layers_dock_ = nullptr;
  QMenu* recent_menu_ = nullptr;
  base::SettingsStore* settings_ = nullptr;
  RecentFiles recent_;
  UnsavedChanges changes_;
};

}  // namespace vever::hostgui
