/*
 * Turns clicks, window drags and Edit menu actions into selection changes and recorded steps, and
 * mirrors the active document's history onto a Qt undo stack. The history does the real work: the
 * stack holds one thin command per step, and moving its index calls Undo or Redo on the history.
 * An edit ends in Record, which adds the step, brings the stack and the selection up to date and
 * then tells the window through `changed`. Two flags keep the stack and the history from driving
 * each other in circles: mirroring_ while the stack is refilled, applying_ while a step is undone
 * or redone.
 */
#include "hostgui/drawing_edits.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>

#include "hostgui/drawing_view.h"
#include "hostgui/properties_dock.h"

namespace vever::hostgui {

// One step of the document's history on the undo stack; undoing it undoes the step.
class HistoryMirror : public QUndoCommand {
 public:
  HistoryMirror(DrawingEdits& edits, const std::string& caption)
      : QUndoCommand(QString::fromStdString(caption)), edits_(edits) {}
  void undo() override { Apply(false); }
  void redo() override { Apply(true); }

 private:
  // QUndoStack::push calls redo() at once and setIndex may call undo(), so refilling the stack
  // would replay steps the document already has; mirroring_ turns those calls into nothing.
  void Apply(bool forward) {
    cadhost::Document* doc = edits_.Active();
    if (edits_.mirroring_ || !doc) return;
    if (forward) {
      doc->History().Redo(doc->Data());
    } else {
      doc->History().Undo(doc->Data());
    }
    // Undoing or redoing a step can remove entities, so the selection is trimmed before anything
    // repaints or lists it.
    edits_.selection_.Keep_Existing(doc->Data());
    // The stack moves its index after this returns: the repaint must not make it again.
    edits_.applying_ = true;
    if (edits_.changed) edits_.changed();
    edits_.applying_ = false;
  }
  DrawingEdits& edits_;
};

// The window owns this object and this object owns the stack, through Qt's parent links. The menu
// actions and the dock stay null until Add_To_Window.
DrawingEdits::DrawingEdits(cadhost::Application& app, DrawingView& view, QMainWindow& window)
    : QObject(&window), app_(app), view_(view), window_(window), stack_(new QUndoStack(this)) {
  view_.Set_Selection(&selection_);
  connect(&view_, &DrawingView::Clicked, this, [this](double x, double y, bool add) { Click({x, y}, add); });
  connect(&view_, &DrawingView::Window_Dragged, this,
          [this](double x0, double y0, double x1, double y1, bool crossing, bool add) {
            // The drag may end on any side of its start, so the box grows from both corners
            // instead of taking one as its minimum.
            cadhost::Box box;
            box.Add(x0, y0);
            box.Add(x1, y1);
            Select_Window(box, crossing, add);
          });
  connect(&view_, &DrawingView::Selection_Cancelled, this, &DrawingEdits::Clear_Selection);
}

void DrawingEdits::Add_To_Window() {
  QMenuBar* bar = window_.menuBar();
  const QList<QAction*> menus = bar->actions();
  auto* edit = new QMenu(QString::fromUtf8("编辑(&E)"), bar);
  edit->setObjectName("EditMenu");
  // Goes before the second menu, which puts it right after the first; with fewer than two menus
  // the null action makes insertMenu append.
  bar->insertMenu(menus.size() > 1 ? menus[1] : nullptr, edit);
  undo_ = edit->addAction(QString::fromUtf8("撤销"), this, &DrawingEdits::Undo);
  undo_->setObjectName("Undo");
  undo_->setShortcut(QKeySequence::Undo);
  redo_ = edit->addAction(QString::fromUtf8("重做"), this, &DrawingEdits::Redo);
  redo_->setObjectName("Redo");
  redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  edit->addSeparator();
  erase_ = edit->addAction(QString::fromUtf8("删除"), this, &DrawingEdits::Erase_Selection);
  erase_->setObjectName("Erase");
  erase_->setShortcut(QKeySequence::Delete);
  edit->addAction(QString::fromUtf8("取消选择 (Esc)"), this, &DrawingEdits::Clear_Selection)
      ->setObjectName("ClearSelection");
  dock_ = new PropertiesDock(&window_);
  window_.addDockWidget(Qt::RightDockWidgetArea, dock_);
  edit->addSeparator();
  QAction* show_dock = dock_->toggleViewAction();
  show_dock->setObjectName("ShowProperties");
  edit->addAction(show_dock);
  connect(dock_, &PropertiesDock::Text_Edited, this, &DrawingEdits::Edit_Text);
  connect(stack_, &QUndoStack::indexChanged, this, &DrawingEdits::Show_Actions);
  Drawing_Changed();
}

// "撤销 一次绘图": the caption of the step the action takes back.
void DrawingEdits::Show_Actions() {
  // Drawing_Changed may run before the menu exists. redo_ is made together with undo_, so one test
  // covers both.
  if (!undo_) return;
  undo_->setEnabled(stack_->canUndo());
  undo_->setText(QString::fromUtf8("撤销 ") + stack_->undoText());
  redo_->setEnabled(stack_->canRedo());
  redo_->setText(QString::fromUtf8("重做 ") + stack_->redoText());
}

cadhost::Document* DrawingEdits::Active() const {
  return app_.Has_Active_Document() ? &app_.ActiveDocument() : nullptr;
}

bool DrawingEdits::Picking() const { return view_.Pick_Mode() != PickMode::None; }

void DrawingEdits::Drawing_Changed() {
  const cadhost::Document* doc = Active();
  // Handles belong to one drawing, so a selection must not carry over to another. This has to
  // precede Show_History, which moves shown_doc_ on to the new document.
  if (doc != shown_doc_) selection_.Clear();
  Show_History();
  if (doc) selection_.Keep_Existing(doc->Data());
  Selection_Changed();
}

// The stack is made again when steps came or went; an undo or redo made here only moves it.
void DrawingEdits::Show_History() {
  // With three steps done, an undo leaves Done() at 2 while index() still reads 3, so the test
  // below would see a mismatch. Clearing the stack then would delete the command whose undo() is
  // still running.
  if (applying_) return;
  cadhost::Document* doc = Active();
  const std::size_t version = doc ? doc->History().Version() : 0;
  const int done = doc ? static_cast<int>(doc->History().Done()) : 0;
  // Comparing the index with Done() also catches a history that was moved without going through
  // the stack.
  if (doc == shown_doc_ && version == shown_version_ && stack_->index() == done) return;
  mirroring_ = true;
  stack_->clear();
  if (doc) {
    for (std::size_t i = 0; i < doc->History().Count(); ++i)
      stack_->push(new HistoryMirror(*this, doc->History().At(i).Caption()));
    // The pushes leave the index at the end: with five steps of which three are done, this walks
    // back over two commands without touching the drawing.
    stack_->setIndex(done);
  }
  mirroring_ = false;
  shown_doc_ = doc;
  shown_version_ = version;
  Show_Actions();
}

void DrawingEdits::Undo() {
  if (!Picking()) stack_->undo();
}

void DrawingEdits::Redo() {
  if (!Picking()) stack_->redo();
}

// Erase_Selection and Edit_Text both end here. The stack is refilled before `changed` runs, so the
// refresh that comes back through Drawing_Changed finds it up to date.
void DrawingEdits::Record(cadhost::DrawingStep step) {
  cadhost::Document* doc = Active();
  if (!doc) return;
  doc->History().Record(std::move(step));
  Show_History();
  selection_.Keep_Existing(doc->Data());
  Selection_Changed();
  if (changed) changed();
}

void DrawingEdits::Erase_Selection() {
  cadhost::Document* doc = Active();
  if (Picking() || !doc || selection_.Empty()) return;
  const QString caption = QString::fromUtf8("删除 %1 个对象").arg(selection_.Count());
  cadhost::DrawingStep step =
      cadhost::DrawingStep::Erase(doc->Data(), selection_.Handles(), caption.toStdString());
  // The caption and the handles were taken from the selection above, so it can be emptied now;
  // Record then shows the dock without the erased entities.
  selection_.Clear();
  Record(std::move(step));
}

// A CAD program refuses an empty text; the dock then shows the text again.
void DrawingEdits::Edit_Text(const QString& text) {
  cadhost::Document* doc = Active();
  const auto entities = doc ? selection_.Entities(doc->Data()) : std::vector<const cadhost::Entity*>{};
  // The dock's text can belong to one entity only: with none, several, or something other than a
  // Text selected, `current` stays null and the edit is dropped.
  const auto* current = entities.size() == 1 ? std::get_if<cadhost::Text>(entities.front()) : nullptr;
  if (Picking() || !current || text.isEmpty()) {
    Selection_Changed();
    return;
  }
  // A copy keeps every other member of the entity, so the step changes nothing but the text.
  cadhost::Text edited = *current;
  edited.text = text.toStdString();
  Record(cadhost::DrawingStep::Replace(doc->Data(), std::move(edited), "修改文字"));
}

void DrawingEdits::Click(cadhost::Point p, bool add) {
  const cadhost::Document* doc = Active();
  if (Picking() || !doc) return;
  // The aperture is in pixels, and dividing by the scale makes it drawing units: at scale 2, 6
  // pixels reach 3 units.
  selection_.Pick(doc->Data(), p, DrawingView::kPickAperture / view_.View().Scale(), add);
  Selection_Changed();
}

void DrawingEdits::Select_Window(cadhost::Box window, bool crossing, bool add) {
  const cadhost::Document* doc = Active();
  if (Picking() || !doc) return;
  selection_.Window(doc->Data(), window, crossing, add);
  Selection_Changed();
}

void DrawingEdits::Clear_Selection() {
  selection_.Clear();
  Selection_Changed();
}

// The list holds pointers into the document's data, so it is fetched anew at each change rather
// than kept here.
void DrawingEdits::Selection_Changed() {
  const cadhost::Document* doc = Active();
  if (dock_)
    dock_->Show_Entities(doc ? selection_.Entities(doc->Data()) : std::vector<const cadhost::Entity*>{});
  if (erase_) erase_->setEnabled(!selection_.Empty());
  view_.update();
}

}  // namespace vever::hostgui
