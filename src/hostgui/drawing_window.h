#pragma once
// The drawing window of our CAD host: the active document on a canvas, a prompt line, the File
// menu, and the picks the commands ask for (it is the application's pick source).
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cadhost/automation/automation.h"
#include "cadhost/automation/pick_source.h"
#include "hostgui/document_files.h"

class QEventLoop;
class QLabel;
class QMenu;

namespace vever::hostgui {

class DrawingEdits;
class DrawingView;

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

 protected:
  void closeEvent(QCloseEvent* event) override;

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
};

}  // namespace vever::hostgui
