#pragma once
// A component with its own settings store and folders, the main window opened on them, and an
// answerer for the modal boxes the window shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "entry/component.h"
#include "entry/file_browser.h"
#include "entry/host_program.h"
#include "entry/main_window.h"
#include "entry/qt_ui.h"

namespace vever::entry::testing {

namespace fs = std::filesystem;

inline void Ensure_Widget_Application() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "test_entry";
  static char* argv[] = {name, nullptr};
  Make_Application(argc, argv).release();  // the program's own set-up; lives as long as the tests
}

// Typing that ends in Chinese text goes through the input method, as a user's does.
inline void Type_Committed(QWidget* widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(widget, &event);
}

// Answers every modal box of the window instead of the user, remembering what it said. By default
// a box is closed (OK, No, Cancel); a test sets `reply` to answer otherwise.
class ModalAnswerer {
 public:
  struct Box {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
  };

  ModalAnswerer() {
    QtUi::Set_Modal_Answerer([this](QDialog& box) {
      Record(box);
      return reply(box);
    });
  }
  ~ModalAnswerer() { QtUi::Set_Modal_Answerer({}); }
  ModalAnswerer(const ModalAnswerer&) = delete;
  ModalAnswerer& operator=(const ModalAnswerer&) = delete;

  std::vector<Box> boxes;
  std::function<int(QDialog&)> reply = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };

 private:
  void Record(QDialog& dialog) {
    Box box{dialog.windowTitle(), {}, QMessageBox::NoIcon};
    if (auto* message = qobject_cast<QMessageBox*>(&dialog)) {
      box.text = message->text();
      box.icon = message->icon();
    } else if (auto* input = qobject_cast<QInputDialog*>(&dialog)) {
      box.text = input->labelText();
    }
    boxes.push_back(box);
  }
};

// Made first, so that the members below find the application.
struct WithApplication {
  WithApplication() { Ensure_Widget_Application(); }
};

class EntryTest : public ::testing::Test, private WithApplication {
 protected:
  EntryTest() {
    fs::create_directories(root / "component");
    settings_path = (root / "settings.ini").string();
  }
  ~EntryTest() override { component.reset(); }

  std::string Folder(const std::string& name) {
    fs::create_directories(root / name);
    return (root / name).string();
  }
  static void Touch(const std::string& path) { std::ofstream(path) << "x\r\n"; }

  void Open() {
    ComponentOptions options;
    options.settings_path = settings_path;
    options.component_folder = (root / "component").string();
    options.support_library = VEVER_SUPPORT_BUILD_DIR;
    component = std::make_unique<Component>(options);
    component->Show_Main_Window();
  }

  MainWindow& Window() { return *component->Main_Window(); }
  template <typename W = QWidget>
  W* Widget(const std::string& name) {
    W* widget = Window().findChild<W*>(QString::fromStdString(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QString Text_Of(const std::string& name) { return Widget<QLineEdit>(name)->text(); }
  QStringList Files_Shown() {
    QStringList names;
    auto* list = Widget<QListWidget>("File1");
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }
  base::SettingsStore Store() { return base::SettingsStore(settings_path); }
  std::string Setting(const char* section, const char* key) { return Store().Get_Value(section, key); }

  ::vever::testing::TempFolder scratch{"vever-entry"};
  fs::path root = scratch.Path();
  std::string settings_path;
  std::unique_ptr<Component> component;
  ModalAnswerer answerer;
};

}  // namespace vever::entry::testing
