/*
 * Gathers layers, linetypes and text styles from the records of the TABLES section and hands them
 * to a drawing. Read follows which table is open and passes the records inside it to Read_Entry,
 * which fills an entry from its tags by group code. The lists and name sets grow across calls, so
 * Finish belongs after the last record: it adds missing standard entries and moves the lists out.
 */
#include "cadhost/dxf/dxf_table_reader.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/text_codec.h"
#include "cadhost/dxf/dxf_tag_values.h"

namespace vever::cadhost {

void DxfTableReader::Read(const DxfRecord& record) {
  std::string_view type = Trimmed(record.Type());
  if (type == "TABLE") {
    // Cleared first, so a TABLE without a group 2 name leaves no table open and its entries are
    // ignored.
    table_.clear();
    for (auto& tag : record.tags) {
      if (tag.code == 2) {
        table_ = std::string(Trimmed(tag.value));
        break;
      }
    }
  } else if (type == "ENDTAB") {
    table_.clear();
  } else if (!table_.empty()) {
    Read_Entry(record);
  }
}

void DxfTableReader::Read_Entry(const DxfRecord& record) {
  // The record's own type decides how it is read. The name in table_ is not compared, and other
  // types are skipped.
  std::string_view type = Trimmed(record.Type());
  auto keep_first = [&](auto& list, DxfNameSet& names, auto item) {
    // An entry without a name is dropped without an issue, before it can occupy a place in the
    // name set.
    if (item.name.empty()) return;
    if (!names.Insert(item.name)) {
      in_.Issue(record.head.line,
                std::string(type) + " '" + item.name + "' defined twice; the first is kept");
      return;
    }
    list.push_back(std::move(item));
  };
  if (type == "LAYER") {
    Layer layer;
    for (auto& tag : record.tags) {
      if (tag.code == 2) layer.name = in_.Name_Of(tag);
      // Negative colors are kept. The clamp runs on long long, so the cast to int cannot lose
      // digits: -300 becomes -256.
      if (tag.code == 62) layer.color = static_cast<int>(std::clamp<long long>(Int_Of(tag), -256, 256));
      if (tag.code == 6) layer.linetype = in_.Name_Of(tag);
      if (tag.code == 70) layer.flags = static_cast<int>(Int_Of(tag) & Layer::kKeptFlags);
      if (tag.code == 290) layer.plot = Int_Of(tag) != 0;
    }
    keep_first(layers_, layer_names_, layer);
  } else if (type == "LTYPE") {
    Linetype linetype;
    for (auto& tag : record.tags) {
      if (tag.code == 2) linetype.name = in_.Name_Of(tag);
      if (tag.code == 3) linetype.description = in_.Text_Of(tag);
      // Group 49 repeats once per dash element, and file order is pattern order.
      if (tag.code == 49) linetype.elements.push_back(Real_Of(tag));
    }
    keep_first(linetypes_, linetype_names_, linetype);
  } else if (type == "STYLE") {
    TextStyle style;
    long long flags = 0;
    for (auto& tag : record.tags) {
      if (tag.code == 2) style.name = in_.Name_Of(tag);
      if (tag.code == 70) flags = Int_Of(tag);
      if (tag.code == 3) style.font_file = in_.Text_Of(tag);
      if (tag.code == 4) style.bigfont_file = in_.Text_Of(tag);
      if (tag.code == 41) style.width_factor = Real_Of(tag);
      if (tag.code == 50) style.oblique = Radians_Of(tag);
      if (tag.code == 40) style.fixed_height = Real_Of(tag);
    }
    // Decided after the loop, because group 70 may come before or after the other tags.
    if ((flags & 1) == 0) keep_first(styles_, style_names_, style);  // flag 1: a shape file, not a text style
  }
}

void DxfTableReader::Finish(Drawing& drawing) {
  auto has = [](const auto& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& item) { return base::Equal_Ignoring_Case(item.name, name); });
  };
  // Names compare without regard to case, and the layer goes to the front of the list.
  if (!has(layers_, "0")) layers_.insert(layers_.begin(), Layer{"0", 7, "Continuous"});
  // Missing linetypes are collected first and inserted as one block, which keeps their order.
  // Inserting each at the front would reverse it. A file with "BYLAYER" gets only the other two.
  std::vector<Linetype> standard;
  for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
    if (!has(linetypes_, name)) standard.push_back(Linetype{name, "", {}});
  }
  linetypes_.insert(linetypes_.begin(), standard.begin(), standard.end());
  if (!has(styles_, "Standard")) {
    // Inserted as constructed, so its name and values are the defaults of TextStyle.
    TextStyle style;
    styles_.insert(styles_.begin(), style);
  }
  drawing.layers = std::move(layers_);
  drawing.linetypes = std::move(linetypes_);
  drawing.text_styles = std::move(styles_);
}

}  // namespace vever::cadhost
