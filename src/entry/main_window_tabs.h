#pragma once
// The six tabs of frm_KR_pmt, laid out in the frames their controls belong to.
class QWidget;

namespace vever::entry {

class ControlBinding;
class FileBrowser;

QWidget* Build_File_Tab(ControlBinding& bind, FileBrowser& browser, QWidget* parent);
QWidget* Build_General_Tab(ControlBinding& bind, QWidget* parent);
QWidget* Build_Borehole_Tab(ControlBinding& bind, QWidget* parent);
QWidget* Build_Sheet_Tab(ControlBinding& bind, QWidget* parent);
QWidget* Build_Legend_Tab(ControlBinding& bind, QWidget* parent);
QWidget* Build_Other_Tab(ControlBinding& bind, QWidget* parent);

}  // namespace vever::entry
