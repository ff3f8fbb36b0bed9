#include "hostgui/drawing_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include "base/file_lookup.h"
#include "cadhost/model/cad_error.h"
#include "hostgui/drawing_edits.h"
#include "hostgui/drawing_view.h"
#include "vever_version.h"

namespace vever::hostgui {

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
  document_name_ = new QLabel(this);
  statusBar()->addWidget(document_name_, 1);
  statusBar()->addPermanentWidget(coordinates_);
  connect(view_, &DrawingView::Cursor_Moved, this, [this](double x, double y) {
    coordinates_->setText(QString("%1, %2").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3));
  });
  open_document = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  Build_Menus();
  edits_ = new DrawingEdits(app_, *view_, *this);
  edits_->changed = [this] { Refresh(); };
  edits_->Add_To_Window();
  view_->Set_Application(&app_);
  resize(1000, 700);
  Refresh();
}

DrawingWindow::~DrawingWindow() {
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
  file->addSeparator();
  file->addAction(tr("Export &PNG..."), this, [this] { Ask_Export(ExportFormat::Png); })
      ->setObjectName("ExportPng");
  file->addAction(tr("Export S&VG..."), this, [this] { Ask_Export(ExportFormat::Svg); })
      ->setObjectName("ExportSvg");
  file->addAction(tr("Export P&DF..."), this, [this] { Ask_Export(ExportFormat::Pdf); })
      ->setObjectName("ExportPdf");
  Add_Plot_Style_Menu(*file);
  file->addSeparator();
  file->addAction(tr("&Close"), QKeySequence::Close, this, &QWidget::close);
  QMenu* view = menuBar()->addMenu(tr("&View"));
  view->addAction(tr("Zoom &Extents"), QKeySequence(Qt::Key_Home), view_, &DrawingView::Zoom_To_Extents)
      ->setObjectName("ZoomExtents");
  view->addAction(tr("&Diagnostics..."), this, &DrawingWindow::Show_Diagnostics)
      ->setObjectName("Diagnostics");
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
  window_menu_->clear();
  auto& documents = app_.Document_List();
  for (auto& doc : documents) {
    cadhost::Document* target = doc.get();
    QAction* action = window_menu_->addAction(QString::fromStdString(doc->Name()));
    action->setCheckable(true);
    action->setChecked(app_.Has_Active_Document() && &app_.ActiveDocument() == target);
    connect(action, &QAction::triggered, this, [this, target] {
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
  if (lines.empty()) box.setText(text);
  box.exec();
}

void DrawingWindow::Refresh() {
  setWindowTitle(QString::fromStdString(app_.Caption()));
  Show_Document_Name();
  view_->Drawing_Changed();
  if (edits_) edits_->Drawing_Changed();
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

std::optional<DrawingWindow::PickResult> DrawingWindow::Run_Pick(const std::string& prompt, int mode) {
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
  auto finish = [&](bool cancelled) {
    result.done = true;
    result.cancelled = cancelled;
    loop.quit();
  };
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
  if (!result.done || result.cancelled) return std::nullopt;
  return result;
}

std::optional<cadhost::Point> DrawingWindow::Pick_Point(const std::string& prompt) {
  const auto result = Run_Pick(prompt, static_cast<int>(PickMode::Point));
  if (!result) return std::nullopt;
  return result->point;
}

std::optional<cadhost::EntityPick> DrawingWindow::Pick_Entity(const std::string& prompt,
                                                              const cadhost::Drawing&) {
  const auto result = Run_Pick(prompt, static_cast<int>(PickMode::Entity));
  if (!result) return std::nullopt;
  return cadhost::EntityPick{result->handle, result->point};
}

void DrawingWindow::Bring_To_Front(const std::string& caption) {
  if (caption != app_.Caption()) return;
  if (!isVisible()) show();
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  raise();
  activateWindow();
}

void DrawingWindow::closeEvent(QCloseEvent* event) {
  // Closing during a pick cancels it; the window is only hidden, the drawings stay.
  if (pick_loop_) {
    pick_result_->cancelled = true;
    pick_result_->done = true;
    pick_loop_->quit();
  }
  event->accept();
}

void DrawingWindow::Report(const QString& what, const base::Status& status) {
  if (status) return;
  QMessageBox::warning(this, windowTitle(), what + "\n" + QString::fromStdString(status.message));
}

void DrawingWindow::New_Drawing() {
  try {
    app_.Documents().Add("acad.dwt");
  } catch (const cadhost::Cad_Error& error) {
    Report(tr("Cannot make a new drawing."), base::Status::Failure(error.what()));
  }
  Refresh();
}

void DrawingWindow::Open_Dxf(const QString& path) {
  Report(tr("Cannot open %1.").arg(path), Open_Dxf_Document(app_, path.toStdString()));
  Refresh();
}

void DrawingWindow::Save_As(const QString& path) {
  if (!app_.Has_Active_Document()) return;
  const base::Status saved = Save_Document_As(app_.ActiveDocument(), path.toStdString());
  Report(tr("Cannot save %1.").arg(path), saved);
  // What the file lacks goes to the prompt line, where it stays until the next prompt.
  QStringList warnings;
  for (const std::string& warning : saved.warnings) warnings << QString::fromStdString(warning);
  if (!warnings.isEmpty()) prompt_->setText(tr("Saved %1. %2").arg(path, warnings.join(' ')));
  Show_Document_Name();
}

void DrawingWindow::Export(const QString& path, ExportFormat format) {
  if (!app_.Has_Active_Document()) return;
  Report(tr("Cannot export %1.").arg(path),
         Export_Document(app_.ActiveDocument(), path.toStdString(), format, plot_style_));
}

// One choice for all three export formats; the view keeps the drawing's own colours.
void DrawingWindow::Add_Plot_Style_Menu(QMenu& file) {
  QMenu* styles = file.addMenu(tr("Plot S&tyle"));
  styles->setObjectName("PlotStyleMenu");
  auto* group = new QActionGroup(styles);
  const struct {
    PlotStyle style;
    const char* caption;
    const char* name;
  } choices[] = {{PlotStyle::AsDrawn, QT_TR_NOOP("&As Drawn"), "PlotStyleAsDrawn"},
                 {PlotStyle::Monochrome, QT_TR_NOOP("&Monochrome (fills light grey)"), "PlotStyleMonochrome"},
                 {PlotStyle::Print, QT_TR_NOOP("&Print (light colours darkened)"), "PlotStylePrint"}};
  for (const auto& choice : choices) {
    QAction* action = styles->addAction(tr(choice.caption));
    action->setObjectName(choice.name);
    action->setCheckable(true);
    action->setChecked(choice.style == plot_style_);
    action->setActionGroup(group);
    const PlotStyle style = choice.style;
    connect(action, &QAction::triggered, this, [this, style] { plot_style_ = style; });
  }
}

void DrawingWindow::Save() {
  if (!app_.Has_Active_Document()) return;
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
  if (!path.endsWith(".dxf", Qt::CaseInsensitive)) path += ".dxf";
  Save_As(path);
}

void DrawingWindow::Ask_Export(ExportFormat format) {
  if (!app_.Has_Active_Document()) return;
  const QString extension = Extension_Of(format);
  QString path = QFileDialog::getSaveFileName(this, tr("Export"), Suggested_Name(app_, extension),
                                              extension.toUpper() + QString(" (*.%1)").arg(extension));
  if (path.isEmpty()) return;
  if (!path.endsWith("." + extension, Qt::CaseInsensitive)) path += "." + extension;
  Export(path, format);
}

}  // namespace vever::hostgui
