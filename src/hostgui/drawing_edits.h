#pragma once
// What the drawing window edits itself, and its undo: the Edit menu (撤销, 重做, 删除), the
// selection made on the canvas, and the 属性 dock. The undo stack shows the active document's
// history, whoever recorded its steps (a command of the main window, or an edit here). Nothing
// here acts while a pick runs: the command waiting for it owns the drawing then.
#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>

#include "cadhost/automation/automation.h"
#include "hostgui/selection.h"

class QAction;
class QMainWindow;
class QUndoStack;

namespace vever::hostgui {

class DrawingView;
class PropertiesDock;

class DrawingEdits : public QObject {
  Q_OBJECT

 public:
  DrawingEdits(cadhost::Application& app, DrawingView& view, QMainWindow& window);

  // The Edit menu on the window's menu bar and the 属性 dock beside the canvas.
  void Add_To_Window();
  // The drawing or the active document changed: the stack, the selection and the dock follow.
  void Drawing_Changed();
  // Told after an undo, a redo or an edit here: the window repaints.
  std::function<void()> changed;

  const Selection& Selected() const { return selection_; }
  QUndoStack& Stack() const { return *stack_; }
  PropertiesDock& Properties() const { return *dock_; }

  // The Edit menu's actions, also for tests.
  void Undo();
  void Redo();
  void Erase_Selection();
  void Edit_Text(const QString& text);
  void Click(cadhost::Point p, bool add);
  void Select_Window(cadhost::Box window, bool crossing, bool add);
  void Clear_Selection();

 private:
  friend class HistoryMirror;
  cadhost::Document* Active() const;
  bool Picking() const;
  void Record(cadhost::DrawingStep step);
  void Show_History();
  void Show_Actions();
  void Selection_Changed();

  cadhost::Application& app_;
  DrawingView& view_;
  QMainWindow& window_;
  Selection selection_;
  QUndoStack* stack_ = nullptr;
  PropertiesDock* dock_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* erase_ = nullptr;
  const cadhost::Document* shown_doc_ = nullptr;
  std::size_t shown_version_ = 0;
  bool mirroring_ = false;
  bool applying_ = false;
};

}  // namespace vever::hostgui
