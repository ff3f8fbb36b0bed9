/*
 * Holds the table of paper sizes and derives the paper step from the width in Text6. Combox is
 * filled row by row from the table, so a list index leads straight back to its size. Choosing an
 * item writes that size into the text boxes, and the step is computed from the text rather than
 * the table, so a width typed by hand counts as well.
 */
#include "context/paper_sizes.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/numbers.h"

namespace vever::context {

const std::array<PaperSize, 27>& Paper_Sizes() {
  static const std::array<PaperSize, 27> sizes{{
      {"基本幅面及图框尺寸"},
      {"A0   841    1189", 841, 1189},
      {"A1   594    841", 594, 841},
      {"A2   420    594", 420, 594},
      {"A3   297    420", 297, 420},
      {"A4   210    297", 210, 297},
      {"加长幅面（第二选择）"},
      {"A3x3   420    891", 420, 891},
      {"A3x4   420    1189", 420, 1189},
      {"A4x3   297    630", 297, 630},
      {"A4x4   297    841", 297, 841},
      {"A4x5   297    1051", 297, 1051},
      {"加长幅面（第三选择）"},
      {"A0x2   1189    1682", 1189, 1682},
      {"A0x3   1189    2523", 1189, 2523},
      {"A1x3   841    1783", 841, 1783},
      {"A1x4   841    2378", 841, 2378},
      {"A2x3   594    1261", 594, 1261},
      {"A2x4   594    1682", 594, 1682},
      {"A2x5   594    2102", 594, 2102},
      {"A3x5   420    1486", 420, 1486},
      {"A3x6   420    1783", 420, 1783},
      {"A3x7   420    2080", 420, 2080},
      {"A4x6   297    1261", 297, 1261},
      {"A4x7   297    1471", 297, 1471},
      {"A4x8   297    1682", 297, 1682},
      {"A4x9   297    1892", 297, 1892},
  }};
  return sizes;
}

void Fill_Paper_Sizes(ControlState& controls) {
  Control& list = controls.At("Combox");
  // Build_Default_Controls has already filled the list, so without this the items would appear
  // twice.
  list.items.clear();
  for (const auto& size : Paper_Sizes()) list.items.emplace_back(size.item);
  Update_Paper_Step(controls);
}

void Apply_Paper_Choice(ControlState& controls) {
  const int index = controls.List_Index("Combox");
  const auto& sizes = Paper_Sizes();
  // The range tests must come before the table access. Item 3, A2, puts 420 in Text5 and 594 in
  // Text6, for a step of 74.
  if (index >= 0 && index < static_cast<int>(sizes.size()) && !sizes[index].Is_Heading()) {
    controls.Set_Text("Text5", std::to_string(sizes[index].height));
    controls.Set_Text("Text6", std::to_string(sizes[index].width));
  }
  Update_Paper_Step(controls);
}

void Update_Paper_Step(ControlState& controls) {
  const double step = std::trunc(base::Lenient_Number(controls.Text("Text6")) / 8);
  // A typed width far outside any paper must not overflow the step.
  constexpr double limit = std::numeric_limits<int>::max();
  // For a NaN, fmin returns its other argument, so the cast gets a number within range in that
  // case too.
  controls.paper_step = static_cast<int>(std::fmax(-limit, std::fmin(limit, step)));
}

}  // namespace vever::context
