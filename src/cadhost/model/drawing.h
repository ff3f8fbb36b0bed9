#pragma once
// The drawing as plain data: tables, block definitions and entities. The automation objects
// (automation.h) edit it, the DXF writer and reader (dxf_writer.h, dxf_reader.h) store it and the
// renderer paints it. Angles are radians here; DXF stores degrees.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cadhost/model/chunked_list.h"
#include "cadhost/model/entity_handle.h"
#include "cadhost/model/entity_text.h"
#include "cadhost/model/shared_list.h"
#include "cadhost/model/table_name.h"
#include "cadhost/model/vertex_list.h"

namespace vever::cadhost {

constexpr int kColorByBlock = 0;
constexpr int kColorByLayer = 256;

// The names a new entity starts with, made once: an entity is made without looking a name up.
const TableName& Layer_Zero_Name();
const TableName& By_Layer_Name();
const TableName& Standard_Style_Name();

struct EntityProps {
  EntityHandle handle;  // unique in the document; given when the entity is added
  TableName layer = Layer_Zero_Name();
  int color = kColorByLayer;  // ACI; 0 by block, 256 by layer
  TableName linetype = By_Layer_Name();
  double linetype_scale = 1.0;
  bool operator==(const EntityProps&) const = default;
};

enum class HAlign { Left = 0, Center = 1, Right = 2, Aligned = 3, Middle = 4, Fit = 5 };
enum class VAlign { Baseline = 0, Bottom = 1, Middle = 2, Top = 3 };

struct Text {
  EntityProps props;
  EntityText text;        // UTF-8
  Point insertion;        // first alignment point
  Point alignment_point;  // second alignment point; used unless both alignments are 0
  double height = 2.5;
  double rotation = 0;  // radians
  double width_factor = 1.0;
  double oblique = 0;  // radians
  TableName style = Standard_Style_Name();
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Baseline;
  bool operator==(const Text&) const = default;
};

struct LwPolyline {
  EntityProps props;
  VertexList vertices;
  bool closed = false;
  bool operator==(const LwPolyline&) const = default;
};

// An old-style 2D POLYLINE with VERTEX entities, as other programs write it.
struct Polyline2d {
  EntityProps props;
  VertexList vertices;
  bool closed = false;
  bool operator==(const Polyline2d&) const = default;
};

// One family of parallel hatch lines, in drawing coordinates (already scaled and rotated by the
// hatch's pattern scale and angle): angle in radians, a base point, the offset between lines
// (a vector) and the dash lengths (> 0 dash, < 0 gap, 0 dot; empty = solid line).
struct PatternLine {
  double angle = 0;
  Point base;
  Point offset;
  std::vector<double> dashes;
  bool operator==(const PatternLine&) const = default;
};
// Every hatch of one pattern, scale and angle has the same lines: shared, not copied.
using PatternLines = SharedList<PatternLine>;

struct HatchLoop {
  std::vector<Point> points;   // closed polygon; bulges kept per vertex
  std::vector<double> bulges;  // empty or one per point
  bool operator==(const HatchLoop&) const = default;
};

enum class PatternType { UserDefined = 0, Predefined = 1, Custom = 2 };

struct Hatch {
  EntityProps props;
  TableName pattern_name;  // a few patterns for the whole drawing
  PatternType pattern_type = PatternType::Custom;
  bool solid = false;
  bool associative = false;
  double pattern_scale = 1.0;
  double pattern_angle = 0;  // radians
  std::vector<HatchLoop> loops;
  PatternLines pattern_lines;
  bool operator==(const Hatch&) const = default;
};

struct BlockRef {
  EntityProps props;
  TableName block_name;
  Point insertion;
  double x_scale = 1, y_scale = 1, z_scale = 1;
  double rotation = 0;  // radians
  bool operator==(const BlockRef&) const = default;
};

struct Line {
  EntityProps props;
  Point start, end;
  bool operator==(const Line&) const = default;
};

struct Circle {
  EntityProps props;
  Point center;
  double radius = 0;
  bool operator==(const Circle&) const = default;
};

struct Arc {
  EntityProps props;
  Point center;
  double radius = 0;
  double start_angle = 0;  // radians, counter-clockwise
  double end_angle = 0;
  bool operator==(const Arc&) const = default;
};

struct Solid {
  EntityProps props;
  Point corners[4];  // DXF order: 1, 2, 3, 4 (3 and 4 swapped against the outline)
  bool operator==(const Solid&) const = default;
};

struct PointEntity {
  EntityProps props;
  Point location;
  bool operator==(const PointEntity&) const = default;
};

// An entity type we do not model, kept so a reader never drops it silently.
struct UnknownEntity {
  EntityProps props;
  std::string type;
  bool operator==(const UnknownEntity&) const = default;
};

using Entity = std::variant<Text, LwPolyline, Hatch, BlockRef, Line, Circle, Arc, Polyline2d, Solid,
                            PointEntity, UnknownEntity>;
// Entities in drawing order; they stay where they are while the list grows.
using EntityList = ChunkedList<Entity>;
// The slot of every entity: the room of a drawing of hundreds of thousands of them.
static_assert(sizeof(Entity) <= 128, "an entity slot grew past 128 bytes");

EntityProps& Props_Of(Entity& entity);
const EntityProps& Props_Of(const Entity& entity);
// The automation object name: "AcDbText", "AcDbPolyline", "AcDb2dPolyline", "AcDbHatch", ...
std::string Object_Name_Of(const Entity& entity);

struct Layer {
  // The record flags a drawing keeps for its layers (other bits refer to external references).
  static constexpr int kFrozen = 1, kFrozenInNewViewports = 2, kLocked = 4;
  static constexpr int kKeptFlags = kFrozen | kFrozenInNewViewports | kLocked;

  std::string name;
  int color = 7;  // negative: switched off
  std::string linetype = "Continuous";
  int flags = 0;
  bool plot = true;  // false: shown, but left out when the drawing is plotted elsewhere
  bool Frozen() const { return (flags & kFrozen) != 0; }
  bool operator==(const Layer&) const = default;
};

struct Linetype {
  std::string name;
  std::string description;
  std::vector<double> elements;  // > 0 dash, < 0 gap, 0 dot; empty = continuous
  double Pattern_Length() const;
  bool operator==(const Linetype&) const = default;
};

struct TextStyle {
  std::string name;
  std::string font_file = "txt";
  std::string bigfont_file;
  double width_factor = 1.0;
  double oblique = 0;
  double fixed_height = 0;
  bool operator==(const TextStyle&) const = default;
};

struct BlockDef {
  std::string name;
  Point base;
  EntityList entities;
  bool operator==(const BlockDef&) const = default;
};

// The drawing limits: the sheet, which CAD programs plot as "Limits" and our PDF page covers.
struct Limits {
  Point min, max;
  bool operator==(const Limits&) const = default;
};

// Drawing data. Table lookups ignore ASCII case, as CAD programs do.
struct Drawing {
  std::vector<Layer> layers{Layer{"0", 7, "Continuous"}};
  std::vector<Linetype> linetypes{{"ByBlock", "", {}}, {"ByLayer", "", {}}, {"Continuous", "Solid line", {}}};
  std::vector<TextStyle> text_styles{TextStyle{"Standard", "txt", "", 1.0, 0, 0}};
  std::vector<BlockDef> blocks;  // user blocks only; model and paper space below
  EntityList model_space;
  EntityList paper_space;
  std::map<std::string, std::string> environment;  // setenv values, e.g. MaxHatch
  std::optional<Limits> limits;                    // set by a sheet frame; none in a drawing without one
  std::string active_layer = "0";
  std::string active_linetype = "ByLayer";
  std::string active_text_style = "Standard";
  std::uint64_t next_handle = 0x100;

  bool operator==(const Drawing&) const = default;

  const Layer* Find_Layer(std::string_view name) const;
  const Linetype* Find_Linetype(std::string_view name) const;
  const TextStyle* Find_Text_Style(std::string_view name) const;
  const BlockDef* Find_Block(std::string_view name) const;
  BlockDef* Find_Block(std::string_view name);

  std::string New_Handle();
};

}  // namespace vever::cadhost
