#include "cadhost/dxf/dxf_entity_writer.h"

#include <string>
#include <string_view>
#include <type_traits>

#include "cadhost/dxf/dxf_hatch_writer.h"
#include "cadhost/dxf/dxf_strings.h"

namespace vever::cadhost {

namespace {

void Write_Text(DxfTagWriter& tags, const Text& e, std::uint64_t handle, DxfOwner owner) {
  Write_Dxf_Entity_Common(tags, "TEXT", e.props, handle, owner);
  tags.Raw(100, "AcDbText");
  tags.Xyz(10, e.insertion);
  tags.Real(40, e.height);
  // Most texts hold no "%%" and go out as they are, without a copy.
  if (e.text.find("%%") == std::string::npos) {
    tags.String(1, e.text);
  } else {
    tags.String(1, Escape_Text_Codes(e.text));
  }
  if (e.rotation != 0) tags.Degrees(50, e.rotation);
  // Width factor and oblique angle on every text: a CAD program takes them from the text, not the style.
  tags.Real(41, e.width_factor);
  tags.Degrees(51, e.oblique);
  tags.Name(7, e.style.empty() ? "Standard" : std::string_view(e.style));
  int halign = static_cast<int>(e.halign);
  // Aligned, middle and fit exist only on the baseline.
  int valign = halign >= 3 ? 0 : static_cast<int>(e.valign);
  // Justifications of 0 (left, baseline) are what every reader assumes without them.
  if (halign != 0) tags.Int(72, halign);
  if (halign != 0 || valign != 0 || e.alignment_point != Point{}) tags.Xyz(11, e.alignment_point);
  tags.Raw(100, "AcDbText");
  if (valign != 0) tags.Int(73, valign);
}

void Write_Lw_Polyline(DxfTagWriter& tags, const LwPolyline& e, std::uint64_t handle, DxfOwner owner) {
  Write_Dxf_Entity_Common(tags, "LWPOLYLINE", e.props, handle, owner);
  tags.Raw(100, "AcDbPolyline");
  // The count first: AutoCAD ignores the closed flag otherwise.
  tags.Int(90, static_cast<long long>(e.vertices.size()));
  if (e.closed) tags.Int(70, 1);
  // Widths and bulges of 0 are the defaults; only the vertices that differ carry them.
  for (const Vertex& v : e.vertices) {
    tags.Xy(10, v.p);
    if (v.start_width != 0 || v.end_width != 0) {
      tags.Real(40, v.start_width);
      tags.Real(41, v.end_width);
    }
    if (v.bulge != 0) tags.Real(42, v.bulge);
  }
}

void Write_Polyline_2d(DxfTagWriter& tags, const Polyline2d& e, std::uint64_t handle, DxfOwner owner,
                       FreeHandles& free) {
  Write_Dxf_Entity_Common(tags, "POLYLINE", e.props, handle, owner);
  tags.Raw(100, "AcDb2dPolyline");
  tags.Int(66, 1);
  tags.Xyz(10, {0, 0});
  tags.Int(70, e.closed ? 1 : 0);
  for (const Vertex& v : e.vertices) {
    Write_Dxf_Entity_Common(tags, "VERTEX", e.props, free.Next(), owner);
    tags.Raw(100, "AcDbVertex");
    tags.Raw(100, "AcDb2dVertex");
    tags.Xyz(10, v.p);
    tags.Real(40, v.start_width);
    tags.Real(41, v.end_width);
    if (v.bulge != 0) tags.Real(42, v.bulge);
    tags.Int(70, 0);
  }
  Write_Dxf_Entity_Common(tags, "SEQEND", e.props, free.Next(), owner);
}

void Write_Block_Ref(DxfTagWriter& tags, const BlockRef& e, std::uint64_t handle, DxfOwner owner) {
  Write_Dxf_Entity_Common(tags, "INSERT", e.props, handle, owner);
  tags.Raw(100, "AcDbBlockReference");
  tags.Name(2, e.block_name);
  tags.Xyz(10, e.insertion);
  // Scales of 1 and no rotation are the defaults.
  if (e.x_scale != 1) tags.Real(41, e.x_scale);
  if (e.y_scale != 1) tags.Real(42, e.y_scale);
  if (e.z_scale != 1) tags.Real(43, e.z_scale);
  if (e.rotation != 0) tags.Degrees(50, e.rotation);
}

void Write_Line(DxfTagWriter& tags, const Line& e, std::uint64_t handle, DxfOwner owner) {
  Write_Dxf_Entity_Common(tags, "LINE", e.props, handle, owner);
  tags.Raw(100, "AcDbLine");
  tags.Xyz(10, e.start);
  tags.Xyz(11, e.end);
}

// CIRCLE, and the first part of ARC.
void Write_Circle_Record(DxfTagWriter& tags, std::string_view type, const EntityProps& props, Point center,
                         double radius, std::uint64_t handle, DxfOwner owner) {
  Write_Dxf_Entity_Common(tags, type, props, handle, owner);
  tags.Raw(100, "AcDbCircle");
  tags.Xyz(10, center);
  tags.Real(40, radius);
}

void Write_Arc(DxfTagWriter& tags, const Arc& e, std::uint64_t handle, DxfOwner owner) {
  Write_Circle_Record(tags, "ARC", e.props, e.center, e.radius, handle, owner);
  tags.Raw(100, "AcDbArc");
  tags.Degrees(50, e.start_angle);
  tags.Degrees(51, e.end_angle);
}

void Write_Solid(DxfTagWriter& tags, const Solid& e, std::uint64_t handle, DxfOwner owner) {
  Write_Dxf_Entity_Common(tags, "SOLID", e.props, handle, owner);
  tags.Raw(100, "AcDbTrace");
  for (int i = 0; i < 4; ++i) tags.Xyz(10 + i, e.corners[i]);
}

void Write_Point(DxfTagWriter& tags, const PointEntity& e, std::uint64_t handle, DxfOwner owner) {
  Write_Dxf_Entity_Common(tags, "POINT", e.props, handle, owner);
  tags.Raw(100, "AcDbPoint");
  tags.Xyz(10, e.location);
}

}  // namespace

void Write_Dxf_Entity(DxfTagWriter& tags, const Entity& entity, std::uint64_t handle, DxfOwner owner,
                      FreeHandles& free) {
  std::visit(
      [&](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Text>) Write_Text(tags, e, handle, owner);
        if constexpr (std::is_same_v<T, LwPolyline>) Write_Lw_Polyline(tags, e, handle, owner);
        if constexpr (std::is_same_v<T, Polyline2d>) Write_Polyline_2d(tags, e, handle, owner, free);
        if constexpr (std::is_same_v<T, Hatch>) Write_Dxf_Hatch(tags, e, handle, owner);
        if constexpr (std::is_same_v<T, BlockRef>) Write_Block_Ref(tags, e, handle, owner);
        if constexpr (std::is_same_v<T, Line>) Write_Line(tags, e, handle, owner);
        if constexpr (std::is_same_v<T, Circle>) {
          Write_Circle_Record(tags, "CIRCLE", e.props, e.center, e.radius, handle, owner);
        }
        if constexpr (std::is_same_v<T, Arc>) Write_Arc(tags, e, handle, owner);
        if constexpr (std::is_same_v<T, Solid>) Write_Solid(tags, e, handle, owner);
        if constexpr (std::is_same_v<T, PointEntity>) Write_Point(tags, e, handle, owner);
        // An UnknownEntity holds only its type and common properties, not its data, so there is
        // nothing faithful to write: it is left out, and the writer's result says so.
      },
      entity);
}

std::size_t Sub_Entity_Handles(const Entity& entity) {
  const auto* pline = std::get_if<Polyline2d>(&entity);
  return pline ? pline->vertices.size() + 1 : 0;  // its vertices and the SEQEND
}

void Write_Dxf_Entity_Common(DxfTagWriter& tags, std::string_view type, const EntityProps& props,
                             std::uint64_t handle, DxfOwner owner) {
  tags.Raw(0, type);
  tags.Handle(5, handle);
  tags.Handle(330, owner.handle);
  tags.Raw(100, "AcDbEntity");
  if (owner.paper) tags.Int(67, 1);
  tags.Name(8, props.layer.empty() ? "0" : std::string_view(props.layer));
  if (!props.linetype.empty() && props.linetype != "ByLayer") tags.Name(6, props.linetype);
  if (props.color != kColorByLayer) tags.Int(62, props.color);
  if (props.linetype_scale != 1.0) tags.Real(48, props.linetype_scale);
}

}  // namespace vever::cadhost
