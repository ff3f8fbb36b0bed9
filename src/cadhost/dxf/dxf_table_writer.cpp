/*
 * Writes the TABLES section of a DXF file tag by tag, in a fixed order of tables. Write_Dxf_Tables
 * sets up a TableWriter over the tag writer and the write plan, and each table opens with
 * Write_Table_Head and closes with its own ENDTAB. Handles are not made here but taken from the
 * plan, so the plan must be complete before the call. Linetypes, layers, styles and blocks come
 * from the plan's lists, while the other tables hold fixed content apart from the view's center
 * and height.
 */
#include "cadhost/dxf/dxf_table_writer.h"

#include <string_view>
#include <utility>
#include <vector>

namespace vever::cadhost {

namespace {

// The 70 flags of a table record: only layers carry their own.
template <typename Entry>
long long Record_Flags(const Entry&) {
  // The non-template overload below is the better match for a Layer, so this one answers for
  // linetypes and styles.
  return 0;
}
// The same mask as in DxfTableReader, so flag bits outside it are neither read nor written.
long long Record_Flags(const Layer& layer) { return layer.flags & Layer::kKeptFlags; }

// Holds references only, so the tag writer and the plan must outlive it. It lives for one
// Write_Dxf_Tables call.
class TableWriter {
 public:
  TableWriter(DxfTagWriter& tags, const DxfWritePlan& plan) : tags_(tags), plan_(plan), fixed_(plan.fixed) {}

  void Write_Table_Head(std::uint64_t handle, const char* name, std::size_t count);
  void Write_Record_Head(const char* type, std::uint64_t handle, std::uint64_t table, const char* subclass);
  template <typename Entry, typename Body>
  void Write_Entry_Table(const char* type, std::uint64_t table, const char* subclass,
                         const std::vector<Entry>& entries, const std::vector<std::uint64_t>& handles,
                         Body body);
  void Write_Vport_Table(const DxfView& view);
  void Write_Linetype_Table();
  void Write_Layer_Table();
  void Write_Style_Table();
  void Write_Empty_Tables();
  void Write_Dimstyle_Table();
  void Write_Block_Record_Table();

 private:
  DxfTagWriter& tags_;
  const DxfWritePlan& plan_;
  const DxfFixedHandles& fixed_;
};

// Leaves the table open: the caller writes the records and then ENDTAB. The count must match the
// records that follow.
void TableWriter::Write_Table_Head(std::uint64_t handle, const char* name, std::size_t count) {
  tags_.Raw(0, "TABLE");
  tags_.Raw(2, name);
  tags_.Handle(5, handle);
  // Group 330 names the owner. A table has none and writes 0, while its records name the table's
  // handle.
  tags_.Raw(330, "0");
  tags_.Raw(100, "AcDbSymbolTable");
  tags_.Int(70, static_cast<long long>(count));
}

// Writes the handle in group 5, which is why the DIMSTYLE record cannot use this method.
void TableWriter::Write_Record_Head(const char* type, std::uint64_t handle, std::uint64_t table,
                                    const char* subclass) {
  tags_.Raw(0, type);
  tags_.Handle(5, handle);
  tags_.Handle(330, table);
  tags_.Raw(100, "AcDbSymbolTableRecord");
  tags_.Raw(100, subclass);
}

void TableWriter::Write_Vport_Table(const DxfView& view) {
  Write_Table_Head(fixed_.vport_table, "VPORT", 1);
  Write_Record_Head("VPORT", fixed_.vport_active, fixed_.vport_table, "AcDbViewportTableRecord");
  tags_.Raw(2, "*Active");
  tags_.Int(70, 0);
  tags_.Xy(10, {0, 0});
  tags_.Xy(11, {1, 1});
  // The center here and the height in group 40 are the only values taken from the view.
  tags_.Xy(12, view.center);
  tags_.Xy(13, {0, 0});
  tags_.Xy(14, {1, 1});
  tags_.Xy(15, {1, 1});
  tags_.Xyz(16, {0, 0});
  tags_.Real(36, 1);
  tags_.Xyz(17, {0, 0});
  tags_.Real(40, view.height);
  // Group 41 is the ratio of width to height: with the default height of 297 the view is 475.2
  // wide.
  tags_.Real(41, 1.6);
  tags_.Real(42, 50);
  tags_.Real(43, 0);
  tags_.Real(44, 0);
  tags_.Real(50, 0);
  tags_.Real(51, 0);
  // The element type of the list is deduced from the first pair alone, so that one must spell out
  // std::pair while the others need only braces.
  for (auto [code, value] :
       {std::pair{71, 0}, {72, 100}, {73, 1}, {74, 3}, {75, 0}, {76, 0}, {77, 0}, {78, 0}}) {
    tags_.Int(code, value);
  }
  tags_.Raw(0, "ENDTAB");
}

// A table of named entries: its head, then per entry the record head and `body`'s tags.
template <typename Entry, typename Body>
void TableWriter::Write_Entry_Table(const char* type, std::uint64_t table, const char* subclass,
                                    const std::vector<Entry>& entries,
                                    const std::vector<std::uint64_t>& handles, Body body) {
  Write_Table_Head(table, type, entries.size());
  // Entries and handles are parallel lists. The handle index is not checked, so the plan must hold
  // at least one handle per entry.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Write_Record_Head(type, handles[i], table, subclass);
    tags_.String(2, entries[i].name);
    tags_.Int(70, Record_Flags(entries[i]));
    // Runs after the name and flags, so the tags of the specific type end the record.
    body(entries[i]);
  }
  tags_.Raw(0, "ENDTAB");
}

void TableWriter::Write_Linetype_Table() {
  Write_Entry_Table("LTYPE", fixed_.ltype_table, "AcDbLinetypeTableRecord", plan_.linetypes,
                    plan_.linetype_handles, [&](const Linetype& linetype) {
                      tags_.String(3, linetype.description);
                      tags_.Int(72, 65);
                      // The element count goes before the elements. For {12, -3} it is 2, followed
                      // by 49, 74, 49, 74. An empty list writes 0 and no element tags.
                      tags_.Int(73, static_cast<long long>(linetype.elements.size()));
                      tags_.Real(40, linetype.Pattern_Length());
                      for (double element : linetype.elements) {
                        tags_.Real(49, element);
                        tags_.Int(74, 0);
                      }
                    });
}

void TableWriter::Write_Layer_Table() {
  Write_Entry_Table("LAYER", fixed_.layer_table, "AcDbLayerTableRecord", plan_.layers, plan_.layer_handles,
                    [&](const Layer& layer) {
                      tags_.Int(62, layer.color);
                      // An empty linetype name is replaced, so group 6 names a linetype in each
                      // layer record.
                      tags_.String(6, layer.linetype.empty() ? "Continuous" : layer.linetype);
                      // Written only for a layer that does not plot. On reading, a layer without
                      // group 290 keeps the default of Layer.
                      if (!layer.plot) tags_.Int(290, 0);
                    });
}

void TableWriter::Write_Style_Table() {
  Write_Entry_Table("STYLE", fixed_.style_table, "AcDbTextStyleTableRecord", plan_.styles,
                    plan_.style_handles, [&](const TextStyle& style) {
                      tags_.Real(40, style.fixed_height);
                      tags_.Real(41, style.width_factor);
                      // The angle is held in radians, as Radians_Of delivers it on reading, but
                      // the file holds degrees, so Real would be wrong here.
                      tags_.Degrees(50, style.oblique);
                      tags_.Int(71, 0);
                      tags_.Real(42, 2.5);
                      tags_.String(3, style.font_file);
                      tags_.String(4, style.bigfont_file);
                    });
}

// VIEW and UCS have no records, so ENDTAB directly follows a head with count 0. APPID is not
// empty: it holds the one ACAD record.
void TableWriter::Write_Empty_Tables() {
  Write_Table_Head(fixed_.view_table, "VIEW", 0);
  tags_.Raw(0, "ENDTAB");
  Write_Table_Head(fixed_.ucs_table, "UCS", 0);
  tags_.Raw(0, "ENDTAB");
  Write_Table_Head(fixed_.appid_table, "APPID", 1);
  Write_Record_Head("APPID", fixed_.appid_acad, fixed_.appid_table, "AcDbRegAppTableRecord");
  tags_.Raw(2, "ACAD");
  tags_.Int(70, 0);
  tags_.Raw(0, "ENDTAB");
}

void TableWriter::Write_Dimstyle_Table() {
  Write_Table_Head(fixed_.dimstyle_table, "DIMSTYLE", 1);
  tags_.Raw(100, "AcDbDimStyleTable");
  // DIMSTYLE keeps its handle in 105: group 5 means DIMBLK there.
  tags_.Raw(0, "DIMSTYLE");
  // The record head is spelled out by hand, in the same order as Write_Record_Head except for the
  // handle's group code.
  tags_.Handle(105, fixed_.dimstyle_standard);
  tags_.Handle(330, fixed_.dimstyle_table);
  tags_.Raw(100, "AcDbSymbolTableRecord");
  tags_.Raw(100, "AcDbDimStyleTableRecord");
  tags_.Raw(2, "Standard");
  tags_.Int(70, 0);
  tags_.Raw(0, "ENDTAB");
}

void TableWriter::Write_Block_Record_Table() {
  // The two extra records are model space and paper space: three blocks give a count of 5.
  Write_Table_Head(fixed_.block_record_table, "BLOCK_RECORD", plan_.blocks.size() + 2);
  auto record = [&](std::uint64_t handle, std::string_view name, std::uint64_t layout) {
    Write_Record_Head("BLOCK_RECORD", handle, fixed_.block_record_table, "AcDbBlockTableRecord");
    tags_.String(2, name);
    // A layout of 0 means that the block has none, and group 340 is then left out. The plan's own
    // blocks all take this path.
    if (layout != 0) tags_.Handle(340, layout);
  };
  // The two spaces come first, before the blocks of the plan.
  record(fixed_.model_record, "*Model_Space", fixed_.model_layout);
  record(fixed_.paper_record, "*Paper_Space", fixed_.paper_layout);
  for (auto& block : plan_.blocks) record(block.record, block.name, 0);
  tags_.Raw(0, "ENDTAB");
}

}  // namespace

// Opens and closes the section around the tables. The order of the calls is the order in the file,
// with linetypes ahead of the layers that name them.
void Write_Dxf_Tables(DxfTagWriter& tags, const DxfWritePlan& plan, const DxfView& view) {
  TableWriter writer(tags, plan);
  tags.Raw(0, "SECTION");
  tags.Raw(2, "TABLES");
  writer.Write_Vport_Table(view);
  writer.Write_Linetype_Table();
  writer.Write_Layer_Table();
  writer.Write_Style_Table();
  writer.Write_Empty_Tables();
  writer.Write_Dimstyle_Table();
  writer.Write_Block_Record_Table();
  tags.Raw(0, "ENDSEC");
}

}  // namespace vever::cadhost
