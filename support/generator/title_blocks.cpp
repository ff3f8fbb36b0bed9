// The title blocks of the sheet frame. Inserted at ten times their size with the base point at
// the lower-right corner of the inner border, so both are drawn here in sheet units divided by
// ten, extending to the left (negative x) and up. The cells are laid out around the places where
// the frame command writes its texts (height 3, centred on the baseline):
//                     large block        small block
//   project name      (-67.5, 51)        (-35, 37)
//   survey unit       (-67.5, 44)        (-35, 30)
//   title lines       (-45, 33), (-45, 25)   (-25, 20), (-25, 13)
//   design stage      (-22.5, 51)        (-10, 37)
//   scale             (-60, 9)           (-65, 2)
//   drawing number    (-37.5, 2)         (-20, 2)
#include "block_catalogue.h"

namespace vever::support {

namespace {

constexpr double kTenth = 0.1;

class TitleSheet {
 public:
  explicit TitleSheet(BlockCanvas& canvas) : canvas_(canvas) {}

  // Outline of the whole block: its left and upper edges thick; the right and lower edges lie
  // on the inner border of the sheet, which is thick already.
  void Outline(double width, double height) {
    canvas_.Wide_Line(
        {{0, 0}, {-width * kTenth, 0}, {-width * kTenth, height * kTenth}, {0, height * kTenth}}, 0.05);
  }
  void Horizontal(double x_from, double x_to, double y) {
    canvas_.Line({x_from * kTenth, y * kTenth}, {x_to * kTenth, y * kTenth});
  }
  void Vertical(double x, double y_from, double y_to) {
    canvas_.Line({x * kTenth, y_from * kTenth}, {x * kTenth, y_to * kTenth});
  }
  // A fixed caption centred in the cell (x_from..x_to, y_from..y_to).
  void Caption(const std::string& text, double x_from, double x_to, double y_from, double y_to) {
    canvas_.Text(text, {(x_from + x_to) / 2 * kTenth, (y_from + y_to) / 2 * kTenth}, {0.3, 0.8, 4});
  }

 private:
  BlockCanvas& canvas_;
};

// 90 wide, 56 high: project name and design stage, survey unit, the two title lines, then
// three rows of signatures with the scale and the drawing number.
void Draw_Large_Title_Block(BlockCanvas& canvas) {
  TitleSheet sheet(canvas);
  sheet.Outline(90, 56);
  for (double y : {49.0, 42.0, 21.0, 14.0, 7.0}) sheet.Horizontal(-90, 0, y);
  sheet.Vertical(-45, 42, 56);
  sheet.Caption("地质 部分", -45, 0, 42, 49);
  // Signature rows: caption cells 10 wide followed by a name cell.
  for (double x : {-80.0, -67.5, -57.5, -45.0, -35.0}) sheet.Vertical(x, 14, 21);
  for (double x : {-22.5, -12.5}) sheet.Vertical(x, 0, 21);
  sheet.Caption("批准", -90, -80, 14, 21);
  sheet.Caption("核定", -67.5, -57.5, 14, 21);
  sheet.Caption("审查", -45, -35, 14, 21);
  sheet.Caption("校核", -22.5, -12.5, 14, 21);
  for (double x : {-75.0, -45.0, -35.0}) sheet.Vertical(x, 7, 14);
  sheet.Caption("比例", -90, -75, 7, 14);
  sheet.Caption("描图", -45, -35, 7, 14);
  sheet.Caption("设计", -22.5, -12.5, 7, 14);
  for (double x : {-80.0, -62.5, -52.5}) sheet.Vertical(x, 0, 7);
  sheet.Caption("日期", -90, -80, 0, 7);
  sheet.Caption("图号", -62.5, -52.5, 0, 7);
  sheet.Caption("制图", -22.5, -12.5, 0, 7);
}

// 95 wide, 42 high: signatures on the left, project name, design stage, survey unit and the
// title lines on the right, scale and drawing number along the bottom.
void Draw_Small_Title_Block(BlockCanvas& canvas) {
  TitleSheet sheet(canvas);
  sheet.Outline(95, 42);
  sheet.Horizontal(-95, 0, 7);
  sheet.Vertical(-50, 7, 42);
  sheet.Horizontal(-50, 0, 35);
  sheet.Horizontal(-50, 0, 28);
  sheet.Vertical(-20, 28, 42);
  sheet.Caption("地质 部分", -20, 0, 28, 35);
  for (double y : {35.0, 28.0, 21.0, 14.0}) sheet.Horizontal(-95, -50, y);
  for (double x : {-85.0, -72.5, -62.5}) sheet.Vertical(x, 14, 42);
  const char* captions[4][2] = {{"批准", "核定"}, {"审查", "校核"}, {"设计", "制图"}, {"描图", "日期"}};
  for (int row = 0; row < 4; ++row) {
    const double top = 42 - 7.0 * row;
    sheet.Caption(captions[row][0], -95, -85, top - 7, top);
    sheet.Caption(captions[row][1], -72.5, -62.5, top - 7, top);
  }
  sheet.Vertical(-72.5, 7, 14);
  sheet.Caption("设计证号", -95, -72.5, 7, 14);
  for (double x : {-82.5, -47.5, -40.0}) sheet.Vertical(x, 0, 7);
  sheet.Caption("比例", -95, -82.5, 0, 7);
  sheet.Caption("图号", -47.5, -40, 0, 7);
}

}  // namespace

void Add_Title_Blocks(BlockCatalogue& catalogue) {
  catalogue.push_back({"tq", "tuqi0-1", Draw_Large_Title_Block});
  catalogue.push_back({"tq", "tuqi2-4", Draw_Small_Title_Block});
}

}  // namespace vever::support
