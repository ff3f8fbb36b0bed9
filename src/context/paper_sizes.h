#pragma once
// The paper sizes of Combox and the paper step of UpDown1.
#include <array>
#include <string_view>

#include "context/control_state.h"

namespace vever::context {

struct PaperSize {
  std::string_view item;  // the list text
  int height = 0;         // mm; 0 for a heading
  int width = 0;
  bool Is_Heading() const { return height == 0; }
};

const std::array<PaperSize, 27>& Paper_Sizes();

// Refills Combox with the paper sizes and sets the paper step from Text6.
void Fill_Paper_Sizes(ControlState& controls);

// What choosing the selected Combox item does: Text5/Text6 take its size (a heading or no
// selection keeps them), then the paper step is recomputed from Text6.
void Apply_Paper_Choice(ControlState& controls);

// paper_step = integer part of (value of Text6) / 8.
void Update_Paper_Step(ControlState& controls);

}  // namespace vever::context
