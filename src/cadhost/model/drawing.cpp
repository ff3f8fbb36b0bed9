/*
 * Supplies the lookups behind the drawing's plain data: default names, the properties shared by
 * all entity kinds, and table records found by name. Entity is a variant, so access to its parts
 * goes through std::visit, with the code for each alternative fixed at compile time. The Find
 * functions hand out pointers into the drawing's own vectors, which adding or removing records can
 * invalidate.
 */
#include "cadhost/model/drawing.h"

#include <cmath>
#include <cstdio>

#include "base/text_codec.h"

namespace vever::cadhost {

const TableName& Layer_Zero_Name() {
  static const TableName name("0");
  return name;
}
const TableName& By_Layer_Name() {
  static const TableName name("ByLayer");
  return name;
}
const TableName& Standard_Style_Name() {
  static const TableName name("Standard");
  return name;
}

// Each alternative of Entity needs a member called props, or this stops compiling.
EntityProps& Props_Of(Entity& entity) {
  return std::visit([](auto& e) -> EntityProps& { return e.props; }, entity);
}

const EntityProps& Props_Of(const Entity& entity) {
  return std::visit([](const auto& e) -> const EntityProps& { return e.props; }, entity);
}

namespace {
// There is no catch-all overload, so a new alternative in Entity fails to compile until it gets a
// name here.
struct ObjectNameOf {
  std::string operator()(const Text&) const { return "AcDbText"; }
  std::string operator()(const LwPolyline&) const { return "AcDbPolyline"; }
  std::string operator()(const Polyline2d&) const { return "AcDb2dPolyline"; }
  std::string operator()(const Hatch&) const { return "AcDbHatch"; }
  std::string operator()(const BlockRef&) const { return "AcDbBlockReference"; }
  std::string operator()(const Line&) const { return "AcDbLine"; }
  std::string operator()(const Circle&) const { return "AcDbCircle"; }
  std::string operator()(const Arc&) const { return "AcDbArc"; }
  std::string operator()(const Solid&) const { return "AcDbTrace"; }
  std::string operator()(const PointEntity&) const { return "AcDbPoint"; }
  std::string operator()(const UnknownEntity& e) const { return "AcDb" + e.type; }
};

template <typename Table>
auto Find_By_Name(Table& table, std::string_view name) -> decltype(&table.front()) {
  // A linear scan: of two names that differ only in ASCII case, the earlier record wins.
  for (auto& item : table) {
    if (base::Equal_Ignoring_Case(item.name, name)) return &item;
  }
  return nullptr;
}
}  // namespace

std::string Object_Name_Of(const Entity& entity) { return std::visit(ObjectNameOf{}, entity); }

// Gaps are stored negative, so magnitudes are summed: 0.5, -0.25, 0, -0.25 gives 1.0. An empty
// pattern gives 0.
double Linetype::Pattern_Length() const {
  double total = 0;
  for (double e : elements) total += std::fabs(e);
  return total;
}

const Layer* Drawing::Find_Layer(std::string_view name) const { return Find_By_Name(layers, name); }
const Linetype* Drawing::Find_Linetype(std::string_view name) const { return Find_By_Name(linetypes, name); }
const TextStyle* Drawing::Find_Text_Style(std::string_view name) const {
  return Find_By_Name(text_styles, name);
}
const BlockDef* Drawing::Find_Block(std::string_view name) const { return Find_By_Name(blocks, name); }
BlockDef* Drawing::Find_Block(std::string_view name) { return Find_By_Name(blocks, name); }

// The counter moves on after its value is taken, so a new drawing hands out 0x100 first.
std::string Drawing::New_Handle() { return EntityHandle(next_handle++).str(); }

}  // namespace vever::cadhost
