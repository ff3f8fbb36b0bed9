/*
 * Copies the state of a select-all box onto a run of numbered members of the same control array,
 * skipping numbers for which no control exists.
 */
#include "context/select_all.h"

#include <string>

namespace vever::context {

namespace {

void Set_Members(ControlState& controls, const std::string& array, int first, int last, bool on) {
  for (int index = first; index <= last; ++index) {
    const std::string name = array + "(" + std::to_string(index) + ")";
    if (controls.Has(name)) controls.Set_Checked(name, on);
  }
}

}  // namespace

void Click_All_Profile_Lines(ControlState& controls) {
  // The range includes index 3 itself, which just gets back the value read here.
  Set_Members(controls, "Check2", 0, 9, controls.Checked("Check2(3)"));
}

void Click_All_Hole_Items(ControlState& controls) {
  Set_Members(controls, "chk_zk", 1, 14, controls.Checked("chk_zk(0)"));
}

}  // namespace vever::context
