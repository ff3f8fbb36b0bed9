#pragma once
// A QApplication for widget tests, and a small drawing to look at and pick from.
#include <gtest/gtest.h>

#include <QApplication>

#include "cadhost/automation/automation.h"

namespace vever::hostgui::testing {

inline void Ensure_Widget_Application() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "test_hostgui";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Two horizontal lines: A from (0,0) to (100,0), B from (0,50) to (100,50).
struct TwoLines {
  cadhost::Application app;
  std::string line_a, line_b;

  TwoLines() {
    cadhost::Document& doc = app.Documents().Add("acad.dwt");
    line_a = doc.ModelSpace().AddLightWeightPolyline({0, 0, 100, 0}).Handle();
    line_b = doc.ModelSpace().AddLightWeightPolyline({0, 50, 100, 50}).Handle();
  }
};

}  // namespace vever::hostgui::testing
