/*
 * Builds the main drawing window with its menus, docks, prompt line and status bar, and carries
 * out opening, saving, exporting, printing, measuring and picking. After the documents or the
 * drawing change, Refresh brings the title, the view, the edits and the layers dock in line with
 * the active document. A pick looks like a plain call to its caller: Run_Pick waits in a nested
 * event loop until a signal of the view, or closing the window, ends it. The file dialogs are kept
 * apart from the work: an asking method gets a path and passes it to one that acts on it and
 * reports a failure. Views are remembered per file, so a document's view has to be stored before
 * another becomes active.
 */
#include "hostgui/drawing_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include "base/file_lookup.h"
#include "base/settings_store.h"
#include "cadhost/model/cad_error.h"
#include "hostgui/drawing_edits.h"
#include "hostgui/drawing_view.h"
#include "hostgui/layers_dock.h"
#include "hostgui/measure_tool.h"
#include "vever_version.h"

namespace vever::hostgui {

// The answer of one pick. It lives in Run_Pick's frame, and pick_result_ points to it while the
// loop runs so that closeEvent can cancel it. A point pick leaves the handle empty.
struct DrawingWindow::PickResult {
  bool done = false;
  bool cancelled = false;
  cadhost::Point point;
  std::string handle;
};

namespace {

QString Dxf_Filter() { return "DXF (*.dxf *.DXF)"; }

QString Extension_Of(ExportFormat format) {
  switch (format) {
    case ExportFormat::Png:
      return "png";
    case ExportFormat::Svg:
      return "svg";
    case ExportFormat::Pdf:
      return "pdf";
  }
  return {};
}

QString Suggested_Name(cadhost::Application& app, const QString& extension) {
  if (!app.Has_Active_Document()) return {};
  const cadhost::Document& doc = app.ActiveDocument();
  QString name = QString::fromStdString(doc.Path().empty() ? doc.Name() : doc.Path());
  // A dot starts an extension only after the last slash: with "dxf", "/jobs/v1.2/site" becomes
  // "/jobs/v1.2/site.dxf", while with "png", "/jobs/site.dxf" becomes "/jobs/site.png". With
  // neither dot nor slash both positions are -1 and nothing is cut.
  const int dot = name.lastIndexOf('.');
  if (dot > name.lastIndexOf('/')) name.truncate(dot);
  return name + "." + extension;
}

}  // namespace

DrawingWindow::DrawingWindow(cadhost::Application& app, QWidget* parent) : QMainWindow(parent), app_(app) {
  setObjectName("DrawingWindow");
  view_ = new DrawingView(this);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_, 1);
  prompt_ = new QLabel(central);
  prompt_->setObjectName("PromptLine");
  prompt_->setMinimumHeight(24);
  prompt_->setContentsMargins(6, 2, 6, 2);
  prompt_->setText(tr("Command:"));
  layout->addWidget(prompt_);
  setCentralWidget(central);

  coordinates_ = new QLabel(this);
  coordinates_->setObjectName("CursorReadout");
  document_name_ = new QLabel(this);
  statusBar()->addWidget(document_name_, 1);
  statusBar()->addPermanentWidget(coordinates_);
  connect(view_, &DrawingView::Cursor_Moved, this, &DrawingWindow::Show_Cursor);
  // Open_Guide takes a false return to mean that no program opened the file.
  open_document = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  // Made before Build_Menus, which puts this dock's toggle action into the View menu.
  layers_dock_ = new LayersDock(this);
  addDockWidget(Qt::RightDockWidgetArea, layers_dock_);
  connect(layers_dock_, &LayersDock::Layers_Changed, view_, &DrawingView::Drawing_Changed);
  setAcceptDrops(true);
  Build_Menus();
  // Made after the menus, because Add_To_Window places the Edit menu by those already on the bar:
  // between File and View.
  edits_ = new DrawingEdits(app_, *view_, *this);
  // An undo, a redo or an edit leads to a full refresh, which calls back into edits_; its
  // applying_ flag and version check keep that from refilling the stack again.
  edits_->changed = [this] { Refresh(); };
  edits_->Add_To_Window();
  view_->Set_Application(&app_);
  resize(1000, 700);
  Refresh();
}

DrawingWindow::~DrawingWindow() {
  // The application must not go on pointing to a window that is gone; a pick source set by someone
  // else since then is left in place.
  if (app_.Pick_Source() == this) app_.Set_Pick_Source(nullptr);
  if (pick_loop_) pick_loop_->quit();
}

void DrawingWindow::Build_Menus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->setObjectName("FileMenu");
  file->addAction(tr("&New"), QKeySequence::New, this, &DrawingWindow::New_Drawing)->setObjectName("New");
  file->addAction(tr("&Open DXF..."), QKeySequence::Open, this, &DrawingWindow::Ask_Open)
      ->setObjectName("Open");
  file->addAction(tr("&Save"), QKeySequence::Save, this, &DrawingWindow::Save)->setObjectName("Save");
  file->addAction(tr("Save &As DXF..."), QKeySequence::SaveAs, this, &DrawingWindow::Ask_Save_As)
      ->setObjectName("SaveAs");
  recent_menu_ = file->addMenu(QString::fromUtf8("最近的文件"));
  recent_menu_->setObjectName("RecentMenu");
  // The list is read each time the menu opens, so files opened or saved in the meantime appear.
  connect(recent_menu_, &QMenu::aboutToShow, this, &DrawingWindow::Fill_Recent_Menu);
  file->addSeparator();
  file->addAction(tr("Export &PNG..."), this, [this] { Ask_Export(ExportFormat::Png); })
      ->setObjectName("ExportPng");
  file->addAction(tr("Export S&VG..."), this, [this] { Ask_Export(ExportFormat::Svg); })
      ->setObjectName("ExportSvg");
  file->addAction(tr("Export P&DF..."), this, [this] { Ask_Export(ExportFormat::Pdf); })
      ->setObjectName("ExportPdf");
  Add_Plot_Style_Menu(*file);
  Build_Print_Menu(*file);
  file->addSeparator();
  // close() goes through closeEvent, so the question about unsaved changes is asked here too.
  file->addAction(tr("&Close"), QKeySequence::Close, this, &QWidget::close);
  QMenu* view = menuBar()->addMenu(tr("&View"));
  view->addAction(tr("Zoom &Extents"), QKeySequence(Qt::Key_Home), view_, &DrawingView::Zoom_To_Extents)
      ->setObjectName("ZoomExtents");
  view->addAction(tr("&Diagnostics..."), this, &DrawingWindow::Show_Diagnostics)
      ->setObjectName("Diagnostics");
  view->addAction(layers_dock_->toggleViewAction());
  QMenu* tools = menuBar()->addMenu(QString::fromUtf8("工具"));
  tools->addAction(QString::fromUtf8("测量"), this, &DrawingWindow::Measure)->setObjectName("Measure");
  window_menu_ = menuBar()->addMenu(tr("&Window"));
  connect(window_menu_, &QMenu::aboutToShow, this, &DrawingWindow::Fill_Window_Menu);
  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(QString::fromUtf8("用户指南"), QKeySequence::HelpContents, this, &DrawingWindow::Open_Guide)
      ->setObjectName("Guide");
  help->addAction(tr("&About Vever"), this, &DrawingWindow::Show_About)->setObjectName("About");
}

void DrawingWindow::Open_Guide() {
  const QString path = QString::fromStdString(guide);
  QString trouble;
  // The file is checked first, so a missing guide is not reported as a missing program. On success
  // `trouble` stays empty and no box appears.
  if (guide.empty() || !base::File_Exists(guide)) {
    trouble = tr("The user's guide is not installed: %1").arg(path);
  } else if (!open_document(path)) {
    trouble = tr("No program on this desktop opens %1").arg(path);
  }
  if (trouble.isEmpty()) return;
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8("用户指南"), trouble, QMessageBox::Ok, this);
  box.setObjectName("GuideBox");
  box.exec();
}

void DrawingWindow::Show_About() {
  QMessageBox box(QMessageBox::Information, tr("About Vever"), QString::fromUtf8(kVersionText),
                  QMessageBox::Close, this);
  box.setObjectName("AboutBox");
  box.setInformativeText(QString::fromUtf8("工程地质剖面图 — engineering-geological profile drawings"));
  box.exec();
}

void DrawingWindow::Fill_Window_Menu() {
  // Filled anew at each opening, so the actions point to the documents open at that moment.
  window_menu_->clear();
  auto& documents = app_.Document_List();
  for (auto& doc : documents) {
    cadhost::Document* target = doc.get();
    QAction* action = window_menu_->addAction(QString::fromStdString(doc->Name()));
    action->setCheckable(true);
    action->setChecked(app_.Has_Active_Document() && &app_.ActiveDocument() == target);
    connect(action, &QAction::triggered, this, [this, target] {
      // Has to precede Activate, since it stores the present view under the path of the active
      // document.
      Remember_View();
      app_.Activate(*target);
      Refresh();
    });
  }
}

void DrawingWindow::Show_Diagnostics() {
  const std::vector<std::string> lines = diagnostics ? diagnostics() : std::vector<std::string>{};
  QString text;
  for (const std::string& line : lines) text += QString::fromStdString(line) + "\n";
  if (text.isEmpty()) text = tr("No step has failed.");
  QMessageBox box(QMessageBox::NoIcon, tr("Diagnostics"), tr("Steps that drew nothing:"), QMessageBox::Close,
                  this);
  box.setDetailedText(text);
  // With no lines to list, the heading about steps that drew nothing would mislead, so the box
  // says only that no step has failed.
  if (lines.empty()) box.setText(text);
  box.exec();
}

// To be called after a document is added, made active or changed from this window. It works
// without a document too, and then clears the name in the status bar.
void DrawingWindow::Refresh() {
  setWindowTitle(QString::fromStdString(app_.Caption()));
  Show_Document_Name();
  view_->Drawing_Changed();
  if (edits_) edits_->Drawing_Changed();
  // changes_ sees the active document at each refresh; Settle_Unsaved_Changes later asks it which
  // documents have changes.
  if (app_.Has_Active_Document()) changes_.Notice(app_.ActiveDocument());
  layers_dock_->Show_Layers(&app_);
}

void DrawingWindow::Show_Document_Name() {
  if (!app_.Has_Active_Document()) {
    document_name_->clear();
    return;
  }
  const cadhost::Document& doc = app_.ActiveDocument();
  document_name_->setText(QString::fromStdString(doc.Path().empty() ? doc.Name() : doc.Path()));
}

QString DrawingWindow::Prompt() const { return prompt_->text(); }

// Shows the window, then holds the caller in a nested event loop while the program goes on
// handling events. Esc, a right click or closing the window gives an empty result. A miss during
// an entity pick only extends the prompt, and the wait goes on.
std::optional<DrawingWindow::PickResult> DrawingWindow::Run_Pick(const std::string& prompt, int mode) {
  // One pick at a time: a command started from inside the loop would otherwise overwrite
  // pick_loop_ and pick_result_, which the outer pick still needs. The second caller gets the same
  // answer as for a cancelled pick.
  if (pick_loop_) return std::nullopt;
  if (!isVisible()) show();
  Bring_To_Front(app_.Caption());
  Refresh();
  const QString base_prompt = QString::fromStdString(prompt);
  prompt_->setText(base_prompt);
  PickResult result;
  QEventLoop loop;
  pick_loop_ = &loop;
  pick_result_ = &result;
  // quit() only asks the loop to end, so the result is filled in first and read after exec() has
  // returned.
  auto finish = [&](bool cancelled) {
    result.done = true;
    result.cancelled = cancelled;
    loop.quit();
  };
  // The handlers capture locals of this call by reference, so each connection is collected here
  // and cut before the function returns; one left behind would write into a dead frame at the next
  // pick.
  QList<QMetaObject::Connection> links;
  links << connect(view_, &DrawingView::Point_Picked, this, [&](double x, double y) {
    result.point = {x, y};
    finish(false);
  });
  links << connect(view_, &DrawingView::Entity_Picked, this, [&](const QString& handle, double x, double y) {
    result.point = {x, y};
    result.handle = handle.toStdString();
    finish(false);
  });
  links << connect(view_, &DrawingView::Entity_Missed, this,
                   [&] { prompt_->setText(base_prompt + "  " + tr("(nothing there, pick again)")); });
  links << connect(view_, &DrawingView::Pick_Cancelled, this, [&] { finish(true); });
  view_->Begin_Pick(static_cast<PickMode>(mode));
  loop.exec();
  for (const auto& link : links) disconnect(link);
  pick_loop_ = nullptr;
  pick_result_ = nullptr;
  view_->End_Pick();
  prompt_->setText(tr("Command:"));
  // `done` stays false when the loop ended without an answer, for example because the program is
  // quitting; that counts as cancelled.
  if (!result.done || result.cancelled) return std::nullopt;
  return result;
}

std::optional<cadhost::Point> DrawingWindow::Pick_Point(const std::string& prompt) {
  const auto result = Run_Pick(prompt, static_cast<int>(PickMode::Point));
  if (!result) return std::nullopt;
  return result->point;
}

// The drawing passed in is not used: the view looks for entities in the active document it shows.
// The point returned is where the user clicked, which may lie up to the pick aperture away from
// the entity.
std::optional<cadhost::EntityPick> DrawingWindow::Pick_Entity(const std::string& prompt,
                                                              const cadhost::Drawing&) {
  const auto result = Run_Pick(prompt, static_cast<int>(PickMode::Entity));
  if (!result) return std::nullopt;
  return cadhost::EntityPick{result->handle, result->point};
}

void DrawingWindow::Bring_To_Front(const std::string& caption) {
  // A caption other than the application's own asks for some other window, so this one stays as it
  // is.
  if (caption != app_.Caption()) return;
  if (!isVisible()) show();
  // Only the minimized bit is cleared, so a window that was maximized comes back maximized.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  raise();
  activateWindow();
}

void DrawingWindow::closeEvent(QCloseEvent* event) {
  // Asked before anything else, so a refusal leaves a running pick and the stored settings
  // untouched.
  if (!Settle_Unsaved_Changes()) {
    event->ignore();
    return;
  }
  // Comes after the question, because a drawing saved there may only now have the file its view is
  // kept with.
  Remember_View();
  // saveGeometry gives raw bytes; base64 turns them into text for the settings store, and
  // Use_Settings reverses it.
  if (settings_) settings_->Set_Value("DrawingWindow", "Geometry", saveGeometry().toBase64().toStdString());
  // Closing during a pick cancels it; the window is only hidden, the drawings stay.
  if (pick_loop_) {
    pick_result_->cancelled = true;
    pick_result_->done = true;
    pick_loop_->quit();
  }
  event->accept();
}

// Success returns at once, so callers pass every outcome here without testing it first.
void DrawingWindow::Report(const QString& what, const base::Status& status) {
  if (status) return;
  QMessageBox::warning(this, windowTitle(), what + "\n" + QString::fromStdString(status.message));
}

void DrawingWindow::New_Drawing() {
  // Adding a document signals failure by an exception while the file functions return a Status;
  // turning one into the other lets both go through Report.
  try {
    app_.Documents().Add("acad.dwt");
  } catch (const cadhost::Cad_Error& error) {
    Report(tr("Cannot make a new drawing."), base::Status::Failure(error.what()));
  }
  Refresh();
}

void DrawingWindow::Open_Dxf(const QString& path) {
  // Opening makes another document active, so the view of the present one is stored first.
  Remember_View();
  const base::Status opened = Open_Dxf_Document(app_, path.toStdString());
  Report(tr("Cannot open %1.").arg(path), opened);
  Refresh();
  // After a failure the active document is not the file asked for, so it must be neither marked as
  // saved nor put on the recent list.
  if (!opened) return;
  changes_.Mark_Saved(app_.ActiveDocument());
  recent_.Add(path.toStdString());
  // Has to follow Refresh, which zooms a newly shown document to its extents and would override
  // the stored view.
  Restore_View(path);
}

void DrawingWindow::Save_As(const QString& path) {
  if (!app_.Has_Active_Document()) return;
  const base::Status saved = Save_Document_As(app_.ActiveDocument(), path.toStdString());
  Report(tr("Cannot save %1.").arg(path), saved);
  // A failed save skips this, so the document still counts as changed and the path does not enter
  // the recent list.
  if (saved) {
    changes_.Mark_Saved(app_.ActiveDocument());
    recent_.Add(path.toStdString());
  }
  // What the file lacks goes to the prompt line, where it stays until the next prompt.
  QStringList warnings;
  for (const std::string& warning : saved.warnings) warnings << QString::fromStdString(warning);
  if (!warnings.isEmpty()) prompt_->setText(tr("Saved %1. %2").arg(path, warnings.join(' ')));
  // A successful save gives the document the new path, which the status bar shows.
  Show_Document_Name();
}

// Takes the chosen plot style and leaves the document's path and its unsaved state alone.
void DrawingWindow::Export(const QString& path, ExportFormat format) {
  if (!app_.Has_Active_Document()) return;
  Report(tr("Cannot export %1.").arg(path),
         Export_Document(app_.ActiveDocument(), path.toStdString(), format, plot_style_));
}

// One choice for all three export formats; the view keeps the drawing's own colours.
void DrawingWindow::Add_Plot_Style_Menu(QMenu& file) {
  QMenu* styles = file.addMenu(tr("Plot S&tyle"));
  styles->setObjectName("PlotStyleMenu");
  // An action group is exclusive by default, so choosing one style unchecks the others.
  auto* group = new QActionGroup(styles);
  const struct {
    PlotStyle style;
    const char* caption;
    const char* name;
  } choices[] = {{PlotStyle::AsDrawn, QT_TR_NOOP("&As Drawn"), "PlotStyleAsDrawn"},
                 {PlotStyle::Monochrome, QT_TR_NOOP("&Monochrome (fills light grey)"), "PlotStyleMonochrome"},
                 {PlotStyle::Print, QT_TR_NOOP("&Print (light colours darkened)"), "PlotStylePrint"}};
  for (const auto& choice : choices) {
    // QT_TR_NOOP only marks the captions in the table for translation; the translated text is
    // looked up here.
    QAction* action = styles->addAction(tr(choice.caption));
    action->setObjectName(choice.name);
    action->setCheckable(true);
    action->setChecked(choice.style == plot_style_);
    action->setActionGroup(group);
    // The handler runs long after this local table is gone, so it captures the style by value.
    const PlotStyle style = choice.style;
    connect(action, &QAction::triggered, this, [this, style] { plot_style_ = style; });
  }
}

void DrawingWindow::Save() {
  if (!app_.Has_Active_Document()) return;
  // A document without a DXF path goes through the dialog, which ends in Save_As as well;
  // otherwise the file it came from is written again.
  if (Needs_File_Name(app_.ActiveDocument())) {
    Ask_Save_As();
    return;
  }
  Save_As(QString::fromStdString(app_.ActiveDocument().Path()));
}

void DrawingWindow::Ask_Open() {
  const QString path = QFileDialog::getOpenFileName(this, tr("Open DXF"), {}, Dxf_Filter());
  if (!path.isEmpty()) Open_Dxf(path);
}

void DrawingWindow::Ask_Save_As() {
  if (!app_.Has_Active_Document()) return;
  QString path =
      QFileDialog::getSaveFileName(this, tr("Save As DXF"), Suggested_Name(app_, "dxf"), Dxf_Filter());
  if (path.isEmpty()) return;
  // A name typed without the extension gets it: "site" becomes "site.dxf" and "site.v2" becomes
  // "site.v2.dxf", while "site.DXF" stays as typed.
  if (!path.endsWith(".dxf", Qt::CaseInsensitive)) path += ".dxf";
  Save_As(path);
}

void DrawingWindow::Ask_Export(ExportFormat format) {
  if (!app_.Has_Active_Document()) return;
  const QString extension = Extension_Of(format);
  // For PNG the filter reads "PNG (*.png)"; the name and the filter both come from the one
  // extension.
  QString path = QFileDialog::getSaveFileName(this, tr("Export"), Suggested_Name(app_, extension),
                                              extension.toUpper() + QString(" (*.%1)").arg(extension));
  if (path.isEmpty()) return;
  if (!path.endsWith("." + extension, Qt::CaseInsensitive)) path += "." + extension;
  Export(path, format);
}

// ---- Checking and finishing a drawing: layers, profile readout, measure, print, habits ----

void DrawingWindow::Use_Settings(base::SettingsStore* store) {
  settings_ = store;
  recent_ = RecentFiles(store);
  if (!store) return;
  // With nothing stored yet, the size set in the constructor stays.
  const std::string geometry = store->Get_Value("DrawingWindow", "Geometry");
  if (!geometry.empty()) restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)));
}

// Asked anew at each cursor move and measurement, so the answer follows the active document. It is
// empty without a document or a profile_frame function, or when that function finds no frame.
std::optional<ProfileFrame> DrawingWindow::Active_Frame() const {
  if (!profile_frame || !app_.Has_Active_Document()) return std::nullopt;
  return profile_frame(app_.ActiveDocument());
}

void DrawingWindow::Show_Cursor(double x, double y) {
  const cadhost::Point p{x, y};
  const std::optional<ProfileFrame> frame = Active_Frame();
  // `at` is empty both when the drawing has no frame and when the frame gives no profile point
  // here; the readout then has only the drawing coordinates to go by.
  const std::optional<ProfilePoint> at = frame ? Profile_Point_At(*frame, p) : std::nullopt;
  coordinates_->setText(QString::fromStdString(Cursor_Readout(p, at)));
}

// Each point is a pick of its own, with its own wait; cancelling either one ends the measurement
// without a result.
void DrawingWindow::Measure() {
  const auto from = Pick_Point("测量：第一点");
  if (!from) return;
  const auto to = Pick_Point("测量：第二点");
  if (!to) return;
  // Written after the second pick, because Run_Pick puts "Command:" back on the prompt line as it
  // ends.
  prompt_->setText(QString::fromStdString(Describe(Measure_Between(*from, *to, Active_Frame()))));
}

// Print, the preview and the PDF output all take their area from here, so the three agree. Without
// a paper_size function a default PaperSize is used.
render::Extents DrawingWindow::Sheet() const {
  if (!app_.Has_Active_Document()) return {};
  return Sheet_Of(app_.ActiveDocument().Data(), paper_size ? paper_size() : PaperSize{});
}

void DrawingWindow::Build_Print_Menu(QMenu& file) {
  file.addSeparator();
  file.addAction(QString::fromUtf8("打印..."), QKeySequence::Print, this, &DrawingWindow::Print)
      ->setObjectName("Print");
  file.addAction(QString::fromUtf8("打印预览..."), this, &DrawingWindow::Print_Preview)
      ->setObjectName("PrintPreview");
  file.addAction(QString::fromUtf8("输出 PDF..."), this, &DrawingWindow::Ask_Print_To_Pdf)
      ->setObjectName("PrintPdf");
}

void DrawingWindow::Print() {
  if (!app_.Has_Active_Document()) return;
  const render::Extents sheet = Sheet();
  QPrinter printer(QPrinter::HighResolution);
  // Done before the dialog opens, so the dialog starts from settings made for this sheet and the
  // user's choices come on top of them.
  Set_Up_Printer(printer, sheet);
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName("PrintDialog");
  if (dialog.exec() != QDialog::Accepted) return;
  Report(QString::fromUtf8("打印失败。"),
         Print_Sheet(app_.ActiveDocument().Data(), printer, sheet, plot_style_));
}

void DrawingWindow::Print_Preview() {
  if (!app_.Has_Active_Document()) return;
  const render::Extents sheet = Sheet();
  QPrinter printer(QPrinter::HighResolution);
  Set_Up_Printer(printer, sheet);
  QPrintPreviewDialog preview(&printer, this);
  preview.setObjectName("PrintPreview");
  preview.resize(size());
  // The preview may ask for its pages several times, for instance after a change of page settings.
  // The sheet is therefore captured by value, and the document is looked up at each request.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, sheet](QPrinter* target) {
    if (app_.Has_Active_Document()) Print_Sheet(app_.ActiveDocument().Data(), *target, sheet, plot_style_);
  });
  preview.exec();
}

void DrawingWindow::Print_To_Pdf(const QString& path) {
  if (!app_.Has_Active_Document()) return;
  Report(tr("Cannot write %1.").arg(path),
         Print_Sheet_To_Pdf(app_.ActiveDocument().Data(), path.toStdString(), Sheet(), plot_style_));
}

void DrawingWindow::Ask_Print_To_Pdf() {
  if (!app_.Has_Active_Document()) return;
  QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8("输出 PDF"),
                                              Suggested_Name(app_, "pdf"), "PDF (*.pdf)");
  if (path.isEmpty()) return;
  if (!path.endsWith(".pdf", Qt::CaseInsensitive)) path += ".pdf";
  Print_To_Pdf(path);
}

void DrawingWindow::Fill_Recent_Menu() {
  recent_menu_->clear();
  const std::vector<RecentFile> files = recent_.List();
  for (const RecentFile& file : files) {
    const QString path = QString::fromStdString(file.path);
    connect(recent_menu_->addAction(path), &QAction::triggered, this, [this, path] {
      // Checked when the entry is chosen, since the file may have vanished after the menu was
      // filled. A missing file leaves the list, so it does not come up again at the next opening.
      if (base::File_Exists(path.toStdString())) {
        Open_Dxf(path);
        return;
      }
      recent_.Remove(path.toStdString());
      Report(tr("Cannot open %1.").arg(path), base::Status::Failure("the file is gone"));
    });
  }
  // With no files a greyed entry is shown and the menu itself stays enabled: a disabled menu could
  // not be opened, and aboutToShow would never fill it again.
  recent_menu_->setEnabled(true);
  if (files.empty()) recent_menu_->addAction(QString::fromUtf8("（无）"))->setEnabled(false);
}

// The view of a drawing with a file is kept with that file on the recent list.
void DrawingWindow::Remember_View() {
  if (!app_.Has_Active_Document() || Needs_File_Name(app_.ActiveDocument())) return;
  const ViewTransform& view = view_->View();
  recent_.Remember_View(app_.ActiveDocument().Path(), {view.Center(), view.Scale()});
}

void DrawingWindow::Restore_View(const QString& path) {
  // A file without a stored view keeps the zoom to extents it got from Refresh. Look_At also stops
  // the view from following the extents, so a later resize keeps the restored scale.
  if (const std::optional<SavedView> view = recent_.View_Of(path.toStdString()))
    view_->Look_At(view->center, view->scale);
}

// Closing only hides the window and the drawings stay, unless no other window is open: then the
// program ends with it.
bool DrawingWindow::Closing_Ends_The_Program() const {
  if (!QApplication::quitOnLastWindowClosed()) return false;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    // Another window counts only when it is visible, has no parent and is not a tooltip. A message
    // box or dialog of this window has a parent, so it does not keep the program running.
    if (other != this && other->isVisible() && other->isWindow() &&
        !other->windowFlags().testFlag(Qt::ToolTip) && other->parentWidget() == nullptr)
      return false;
  }
  return true;
}

// True when the window may close: nothing would be lost, nothing changed, or the user saved or let
// the changes go.
bool DrawingWindow::Settle_Unsaved_Changes() {
  // When only this window goes away the documents stay in the application, so there is nothing to
  // ask about.
  if (!Closing_Ends_The_Program()) return true;
  const std::vector<std::string> changed = changes_.Changed_Documents(app_);
  if (changed.empty()) return true;
  QStringList names;
  for (const std::string& name : changed) names << QString::fromStdString(name);
  // ask_unsaved, when set, takes the place of the message box and answers with the same buttons.
  const QMessageBox::StandardButton answer =
      ask_unsaved ? ask_unsaved(names)
                  : QMessageBox::question(
                        this, windowTitle(),
                        QString::fromUtf8("以下图形的修改尚未保存：\n%1\n保存吗？").arg(names.join('\n')),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Discard) return true;
  // Cancel, or dismissing the box with Esc, keeps the window open.
  if (answer != QMessageBox::Save) return false;
  // Each changed drawing is saved where it lives, or under a name asked for; a refusal keeps the
  // window open.
  cadhost::Document* shown = app_.Has_Active_Document() ? &app_.ActiveDocument() : nullptr;
  for (auto& doc : app_.Document_List()) {
    if (!changes_.Has_Changes(*doc)) continue;
    // Save works on the active document, so each changed one is made active in turn and refreshed,
    // which also lets the user see which drawing a file dialog is about.
    app_.Activate(*doc);
    Refresh();
    Save();
    // Save returns nothing, so its success is read from changes_: a cancelled dialog or a failed
    // write leaves the document changed. That drawing then stays the active one.
    if (changes_.Has_Changes(*doc)) return false;
  }
  // Brings back the drawing that was in front before the saving, so that closeEvent goes on with
  // the one the user was looking at.
  if (shown) app_.Activate(*shown);
  Refresh();
  return true;
}

// Qt delivers the drop only if the drag is accepted here. One local DXF file among those dragged
// is enough; dropEvent passes over the others.
void DrawingWindow::dragEnterEvent(QDragEnterEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile() && url.toLocalFile().endsWith(".dxf", Qt::CaseInsensitive)) {
      event->acceptProposedAction();
      return;
    }
  }
}

void DrawingWindow::dropEvent(QDropEvent* event) {
  bool opened = false;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile() || !url.toLocalFile().endsWith(".dxf", Qt::CaseInsensitive)) continue;
    // Files are opened one after another, so of several the last one that opens ends up in view. A
    // failure is reported and the next file is still tried.
    Open_Dxf(url.toLocalFile());
    opened = true;
  }
  // `opened` means that at least one DXF file was tried, even if it could not be read.
  if (opened) event->acceptProposedAction();
}

}  // namespace vever::hostgui
