/*
 * Turns the current DXF record, together with any records that belong to it, into one entity and
 * leaves the stream at the record after. The common properties are read first, then the type name
 * picks a reader that goes over the same tags for its own codes. Codes a reader does not know are
 * passed over, and fields without a tag keep their defaults. Doubtful input is mostly reported as
 * an issue and read on, while a wrong vertex count or a polyline cut off by the end of the stream
 * goes to Fail.
 */
#include "cadhost/dxf/dxf_entity_reader.h"

#include <cmath>
#include <string>
#include <utility>

#include "cadhost/dxf/dxf_hatch_reader.h"
#include "cadhost/dxf/dxf_strings.h"
#include "cadhost/dxf/dxf_tag_values.h"

namespace vever::cadhost {

namespace {

// Made anew for each entity. record_ is bound once and is expected to show the next record after
// in_.Advance(), so whatever is needed from the old one must be read or copied before that.
class EntityReader {
 public:
  explicit EntityReader(DxfRecordStream& in) : in_(in), record_(in.Record()) {}
  std::optional<Entity> Entity_Of_Record(bool& paper);
  bool Handle_Malformed() const { return handle_malformed_; }

 private:
  bool Read_Common(const DxfTag& tag, EntityProps& props, bool& paper);
  EntityProps Props_Of_Record(bool& paper);
  Text Read_Text(EntityProps props);
  Text Read_Mtext(EntityProps props);
  LwPolyline Read_Lw_Polyline(EntityProps props);
  Entity Read_Polyline(EntityProps props);
  BlockRef Read_Insert(EntityProps props);
  Line Read_Line(EntityProps props);
  Circle Read_Circle(EntityProps props);
  Arc Read_Arc(EntityProps props);
  Solid Read_Solid(EntityProps props);
  PointEntity Read_Point(EntityProps props);
  void Skip_Sequence();

  DxfRecordStream& in_;
  const DxfRecord& record_;        // the stream's current record
  bool handle_malformed_ = false;  // the record's handle text was no handle
};

bool EntityReader::Read_Common(const DxfTag& tag, EntityProps& props, bool& paper) {
  switch (tag.code) {
    case 5:
      props.handle = EntityHandle(Trimmed(tag.value));
      // Malformed means there was text but no handle came of it; a blank value does not count.
      handle_malformed_ = props.handle.empty() && !Trimmed(tag.value).empty();
      return true;
    case 8:
      props.layer = in_.Name_Of(tag);
      return true;
    case 6:
      props.linetype = in_.Name_Of(tag);
      return true;
    case 62: {
      long long color = Int_Of(tag);
      // 0 to 256 are accepted; -3 or 300 is reported and becomes by layer.
      if (color < 0 || color > 256) {
        in_.Issue(tag.line, "colour " + std::to_string(color) + " read as by layer");
        color = kColorByLayer;
      }
      props.color = static_cast<int>(color);
      return true;
    }
    case 48:
      props.linetype_scale = Real_Of(tag);
      return true;
    case 67:
      // Without this tag, paper keeps the value the caller gave it.
      paper = Int_Of(tag) == 1;
      return true;
    default:
      return false;
  }
}

EntityProps EntityReader::Props_Of_Record(bool& paper) {
  EntityProps props;
  for (auto& tag : record_.tags) Read_Common(tag, props, paper);
  return props;
}

// Reads the entity at the current record and moves past it (with its vertices or attributes).
std::optional<Entity> EntityReader::Entity_Of_Record(bool& paper) {
  std::string type(Trimmed(record_.Type()));
  // Must come before the readers, as some of them move the stream on.
  EntityProps props = Props_Of_Record(paper);
  std::optional<Entity> entity;
  if (type == "TEXT") {
    entity = Read_Text(props);
  } else if (type == "MTEXT") {
    entity = Read_Mtext(props);
  } else if (type == "LWPOLYLINE") {
    entity = Read_Lw_Polyline(props);
  } else if (type == "POLYLINE") {
    // Returns at once, because the Advance at the end would swallow the record after the polyline.
    return Read_Polyline(props);  // has moved past SEQEND
  } else if (type == "HATCH") {
    entity = Read_Dxf_Hatch(in_, props);
  } else if (type == "INSERT") {
    // Read before Advance, when record_ still shows the INSERT. The reference itself is kept; the
    // records of its attributes are skipped.
    bool attributes = false;
    for (auto& tag : record_.tags) {
      if (tag.code == 66) attributes = Int_Of(tag) == 1;
    }
    entity = Read_Insert(props);
    in_.Advance();
    if (attributes) {
      in_.Issue(record_.head.line, "attributes of a block reference are not kept");
      Skip_Sequence();
    }
    return entity;
  } else if (type == "LINE") {
    entity = Read_Line(props);
  } else if (type == "CIRCLE") {
    entity = Read_Circle(props);
  } else if (type == "ARC") {
    entity = Read_Arc(props);
  } else if (type == "SOLID") {
    entity = Read_Solid(props);
  } else if (type == "POINT") {
    entity = Read_Point(props);
  } else if (type == "VERTEX" || type == "SEQEND" || type == "ATTRIB") {
    // No entity comes of it, so the caller gets nullopt although the record has been passed.
    in_.Issue(record_.head.line, type + " without its polyline or block reference is ignored");
  } else {
    // A type without a reader keeps its name and common properties.
    entity = UnknownEntity{props, type};
  }
  in_.Advance();
  return entity;
}

// Skips records up to and including SEQEND.
void EntityReader::Skip_Sequence() {
  while (in_.Has_Record() && !Is(record_.Type(), "SEQEND")) {
    // Stops in front of the end of the section or block without passing it, so a missing SEQEND
    // does not hide that end from the caller.
    if (Is(record_.Type(), "ENDSEC") || Is(record_.Type(), "ENDBLK")) return;
    in_.Advance();
  }
  if (in_.Has_Record()) in_.Advance();
}

Text EntityReader::Read_Text(EntityProps props) {
  Text text;
  text.props = props;
  for (auto& tag : record_.tags) {
    switch (tag.code) {
      case 1:
        text.text = Decode_Text_Codes(in_.Text_Of(tag));
        break;
      case 10:
        text.insertion.x = Real_Of(tag);
        break;
      case 20:
        text.insertion.y = Real_Of(tag);
        break;
      case 11:
        text.alignment_point.x = Real_Of(tag);
        break;
      case 21:
        text.alignment_point.y = Real_Of(tag);
        break;
      case 40:
        text.height = Real_Of(tag);
        break;
      case 41:
        text.width_factor = Real_Of(tag);
        break;
      case 50:
        text.rotation = Radians_Of(tag);
        break;
      case 51:
        text.oblique = Radians_Of(tag);
        break;
      case 7:
        text.style = in_.Name_Of(tag);
        break;
      case 72: {
        long long h = Int_Of(tag);
        // The range is tested before the cast so that the enum never holds a value outside its
        // list; 7 is read as Left.
        text.halign = h >= 0 && h <= 5 ? static_cast<HAlign>(h) : HAlign::Left;
        break;
      }
      case 73: {
        long long v = Int_Of(tag);
        text.valign = v >= 0 && v <= 3 ? static_cast<VAlign>(v) : VAlign::Baseline;
        break;
      }
      default:
        break;
    }
  }
  return text;
}

Text EntityReader::Read_Mtext(EntityProps props) {
  Text text;
  text.props = props;
  // The chunks and the last part are kept apart and joined after the loop, so the text comes out
  // right even if code 1 precedes a code 3.
  std::string raw;
  std::string last;
  Point direction{1, 0};
  bool has_direction = false;
  long long attachment = 1;
  for (auto& tag : record_.tags) {
    switch (tag.code) {
      case 3:
        raw += in_.Decoder().Decode(tag.value);
        break;  // chunks before the last part in 1
      case 1:
        last = in_.Decoder().Decode(tag.value);
        break;
      case 10:
        text.insertion.x = Real_Of(tag);
        break;
      case 20:
        text.insertion.y = Real_Of(tag);
        break;
      case 11:
        direction.x = Real_Of(tag);
        has_direction = true;
        break;
      case 21:
        direction.y = Real_Of(tag);
        has_direction = true;
        break;
      case 40:
        text.height = Real_Of(tag);
        break;
      case 50:
        text.rotation = Radians_Of(tag);
        break;
      case 71:
        attachment = Int_Of(tag);
        break;
      case 7:
        text.style = in_.Name_Of(tag);
        break;
      default:
        break;
    }
  }
  // Joined before decoding, since a formatting code may be split between two chunks. Escapes are
  // decoded after stripping, so the characters they yield are not taken for formatting codes.
  text.text = Decode_Text_Codes(Decode_Unicode_Escapes(Strip_Mtext_Codes(raw + last)));
  // The direction wins over the angle of code 50, whichever tag comes first. (0, 2) gives a
  // quarter turn; (0, 0) has no angle and leaves the rotation alone.
  if (has_direction && (direction.x != 0 || direction.y != 0))
    text.rotation = std::atan2(direction.y, direction.x);
  if (attachment < 1 || attachment > 9) attachment = 1;
  static constexpr HAlign kColumns[] = {HAlign::Left, HAlign::Center, HAlign::Right};
  static constexpr VAlign kRows[] = {VAlign::Top, VAlign::Middle, VAlign::Bottom};
  // The attachment counts along rows of three: 6 gives column 5 % 3 = 2, Right, and row 5 / 3 = 1,
  // Middle. Values outside 1 to 9 were set to 1, top left.
  text.halign = kColumns[(attachment - 1) % 3];
  text.valign = kRows[(attachment - 1) / 3];
  // Code 11 is the direction here, not an alignment point, so the insertion point serves as both.
  text.alignment_point = text.insertion;
  return text;
}

LwPolyline EntityReader::Read_Lw_Polyline(EntityProps props) {
  LwPolyline pline;
  pline.props = props;
  std::optional<double> constant_width;
  std::size_t declared = 0;
  const DxfTag* count_tag = nullptr;
  // The vertex being read goes into the list when the next one starts, complete.
  std::optional<Vertex> last;
  for (auto& tag : record_.tags) {
    switch (tag.code) {
      case 90:
        declared = Count_Of(tag);
        count_tag = &tag;
        break;
      case 70:
        pline.closed = (Int_Of(tag) & 1) != 0;
        break;
      case 43:
        constant_width = Real_Of(tag);
        break;
      case 10:
        // Code 10 starts a vertex, and the codes after it belong to that vertex. The sequence 10,
        // 20, 42, 10, 20 gives two vertices with the bulge on the first. Widths and bulges before
        // the first code 10 are ignored.
        if (last) pline.vertices.push_back(*last);
        last = Vertex{{Real_Of(tag), 0}};
        break;
      case 20:
        if (last) last->p.y = Real_Of(tag);
        break;
      case 40:
        if (last) last->start_width = Real_Of(tag);
        break;
      case 41:
        if (last) last->end_width = Real_Of(tag);
        break;
      case 42:
        if (last) last->bulge = Real_Of(tag);
        break;
      default:
        break;
    }
  }
  // No further code 10 follows the last vertex, so it is added here; a record without vertices
  // adds none.
  if (last) pline.vertices.push_back(*last);
  // Checked only when the record has a count.
  if (count_tag && declared != pline.vertices.size()) {
    Fail(*count_tag, "LWPOLYLINE declares " + std::to_string(declared) + " vertices but has " +
                         std::to_string(pline.vertices.size()));
  }
  // Applied after the loop because the tag may stand before or after the vertices. A vertex with
  // either width set keeps both, so 0 and 2 stay 0 and 2.
  if (constant_width) {
    for (std::size_t i = 0; i < pline.vertices.size(); ++i) {
      Vertex v = pline.vertices[i];
      if (v.start_width != 0 || v.end_width != 0) continue;
      v.start_width = v.end_width = *constant_width;
      // v is a copy, so the widths reach the list only through Set.
      pline.vertices.Set(i, v);
    }
  }
  return pline;
}

// POLYLINE with its VERTEX records up to SEQEND; moves past them. Only 2D polylines are modelled.
Entity EntityReader::Read_Polyline(EntityProps props) {
  Polyline2d pline;
  pline.props = props;
  long long flags = 0;
  double start_width = 0, end_width = 0;
  // These widths are the defaults for vertices that have no width tags of their own.
  for (auto& tag : record_.tags) {
    if (tag.code == 70) flags = Int_Of(tag);
    if (tag.code == 40) start_width = Real_Of(tag);
    if (tag.code == 41) end_width = Real_Of(tag);
  }
  pline.closed = (flags & 1) != 0;
  // A copy, because Advance replaces the record while the messages below still need the POLYLINE's
  // own tag.
  const DxfTag head = record_.head;
  in_.Advance();
  while (in_.Has_Record() && Is(record_.Type(), "VERTEX")) {
    Vertex v{{}, start_width, end_width, 0};
    long long vertex_flags = 0;
    for (auto& tag : record_.tags) {
      switch (tag.code) {
        case 10:
          v.p.x = Real_Of(tag);
          break;
        case 20:
          v.p.y = Real_Of(tag);
          break;
        case 40:
          v.start_width = Real_Of(tag);
          break;
        case 41:
          v.end_width = Real_Of(tag);
          break;
        case 42:
          v.bulge = Real_Of(tag);
          break;
        case 70:
          vertex_flags = Int_Of(tag);
          break;
        default:
          break;
      }
    }
    if ((vertex_flags & 16) == 0) pline.vertices.push_back(v);  // 16: a spline frame point
    in_.Advance();
  }
  // The end of the stream goes to Fail. Any other record in place of SEQEND is an issue only, and
  // it is left for the next read.
  if (!in_.Has_Record()) Fail(head, "POLYLINE without SEQEND (truncated?)");
  if (Is(record_.Type(), "SEQEND")) {
    in_.Advance();
  } else {
    in_.Issue(head.line, "POLYLINE without SEQEND");
  }
  // Decided after the vertices are passed, so the stream stands behind the whole sequence here
  // too. Flags 9 hold bit 8 and give an UnknownEntity with the common properties; the vertices
  // read are dropped.
  if (flags & (8 | 16 | 64)) return UnknownEntity{pline.props, "POLYLINE"};  // 3D polyline or mesh
  return pline;
}

// Keeps the block's name as read and does not look the block up, so the reference may name a block
// that the drawing does not hold.
BlockRef EntityReader::Read_Insert(EntityProps props) {
  BlockRef ref;
  ref.props = props;
  for (auto& tag : record_.tags) {
    switch (tag.code) {
      case 2:
        ref.block_name = in_.Name_Of(tag);
        break;
      case 10:
        ref.insertion.x = Real_Of(tag);
        break;
      case 20:
        ref.insertion.y = Real_Of(tag);
        break;
      case 41:
        ref.x_scale = Real_Of(tag);
        break;
      case 42:
        ref.y_scale = Real_Of(tag);
        break;
      case 43:
        ref.z_scale = Real_Of(tag);
        break;
      case 50:
        ref.rotation = Radians_Of(tag);
        break;
      default:
        break;
    }
  }
  return ref;
}

Line EntityReader::Read_Line(EntityProps props) {
  Line line;
  line.props = props;
  for (auto& tag : record_.tags) {
    switch (tag.code) {
      case 10:
        line.start.x = Real_Of(tag);
        break;
      case 20:
        line.start.y = Real_Of(tag);
        break;
      case 11:
        line.end.x = Real_Of(tag);
        break;
      case 21:
        line.end.y = Real_Of(tag);
        break;
      default:
        break;
    }
  }
  return line;
}

Circle EntityReader::Read_Circle(EntityProps props) {
  Circle circle;
  circle.props = props;
  for (auto& tag : record_.tags) {
    if (tag.code == 10) circle.center.x = Real_Of(tag);
    if (tag.code == 20) circle.center.y = Real_Of(tag);
    if (tag.code == 40) circle.radius = Real_Of(tag);
  }
  return circle;
}

Arc EntityReader::Read_Arc(EntityProps props) {
  Arc arc;
  arc.props = props;
  for (auto& tag : record_.tags) {
    switch (tag.code) {
      case 10:
        arc.center.x = Real_Of(tag);
        break;
      case 20:
        arc.center.y = Real_Of(tag);
        break;
      case 40:
        arc.radius = Real_Of(tag);
        break;
      case 50:
        // Both angles are converted to radians, like the rotations of texts and block references.
        arc.start_angle = Radians_Of(tag);
        break;
      case 51:
        arc.end_angle = Radians_Of(tag);
        break;
      default:
        break;
    }
  }
  return arc;
}

Solid EntityReader::Read_Solid(EntityProps props) {
  Solid solid;
  solid.props = props;
  for (auto& tag : record_.tags) {
    // The last digit of the code is the corner: 12 and 22 set x and y of corners[2]. The range
    // tests keep the index within 0 to 3.
    if (tag.code >= 10 && tag.code <= 13) solid.corners[tag.code - 10].x = Real_Of(tag);
    if (tag.code >= 20 && tag.code <= 23) solid.corners[tag.code - 20].y = Real_Of(tag);
  }
  return solid;
}

PointEntity EntityReader::Read_Point(EntityProps props) {
  PointEntity point;
  point.props = props;
  for (auto& tag : record_.tags) {
    if (tag.code == 10) point.location.x = Real_Of(tag);
    if (tag.code == 20) point.location.y = Real_Of(tag);
  }
  return point;
}

}  // namespace

// An entity whose handle text was malformed is still returned, with an empty handle, and the
// stream is told of it. Records that yield no entity are not noted. For a polyline the handle
// judged is that of the POLYLINE record, since its vertices do not go through Read_Common.
std::optional<Entity> Read_Dxf_Entity(DxfRecordStream& in, bool& paper) {
  EntityReader reader(in);
  std::optional<Entity> entity = reader.Entity_Of_Record(paper);
  if (entity && reader.Handle_Malformed()) in.Note_Malformed_Handle();
  return entity;
}

}  // namespace vever::cadhost
