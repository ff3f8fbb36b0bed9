#pragma once
// The stratum-code writer's window WriteDc, bound to the WriteDc controls of the Context. It hides
// while its command picks points and comes back when the command ends.
#include <QWidget>

#include "context/context.h"

namespace vever::entry {

class ControlBinding;

class WriteDcWindow : public QWidget {
  Q_OBJECT

 public:
  WriteDcWindow(context::Context& ctx, QWidget* parent);
  ControlBinding& Binding() const { return *binding_; }
  // Shows the window modeless, centred the first time, with its controls as the user left them.
  void Show_Window();

 signals:
  void Command_Finished();

 private:
  ControlBinding* binding_ = nullptr;
  bool centred_ = false;
};

}  // namespace vever::entry
