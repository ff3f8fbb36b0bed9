#include "cadhost/dxf/dxf_writer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <thread>

#include "base/atomic_file.h"
#include "cadhost/dxf/dxf_block_cycles.h"
#include "cadhost/dxf/dxf_entity_section.h"
#include "cadhost/dxf/dxf_entity_writer.h"
#include "cadhost/dxf/dxf_handles.h"
#include "cadhost/dxf/dxf_object_writer.h"
#include "cadhost/dxf/dxf_table_writer.h"
#include "cadhost/dxf/dxf_tag_writer.h"
#include "cadhost/dxf/dxf_write_plan.h"
#include "cadhost/model/entity_geometry.h"

namespace vever::cadhost {

namespace {

// The view of the active viewport: the drawing's extents with a margin, or an A3 sheet when empty.
DxfView View_Of(const Box& extents) {
  DxfView view;
  if (extents.Valid()) {
    view.center = {(extents.min_x + extents.max_x) / 2, (extents.min_y + extents.max_y) / 2};
    view.height = std::max({extents.max_y - extents.min_y, (extents.max_x - extents.min_x) / 1.6, 1.0}) * 1.1;
  }
  return view;
}

// The extents of model space measured in `threads` ranges at once, each with a geometry of its own
// (they cache block hulls); boxes unite exactly, so the result is the one pass's.
Box Model_Space_Extents_On(const Drawing& drawing, int threads) {
  if (threads <= 1) return Model_Space_Extents(drawing);
  const EntityList& model = drawing.model_space;
  std::vector<Box> boxes(static_cast<std::size_t>(threads));
  std::vector<std::exception_ptr> failures(boxes.size());
  {
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < boxes.size(); ++t) {
      workers.emplace_back([&, t] {
        try {
          DrawingGeometry geometry(drawing);
          const std::size_t end = model.size() * (t + 1) / boxes.size();
          for (std::size_t i = model.size() * t / boxes.size(); i < end; ++i) {
            boxes[t].Add(geometry.Entity_Box(model[i]));
          }
        } catch (...) {
          failures[t] = std::current_exception();
        }
      });
    }
  }
  Box all;
  for (std::size_t t = 0; t < boxes.size(); ++t) {
    if (failures[t]) std::rethrow_exception(failures[t]);
    all.Add(boxes[t]);
  }
  return all;
}

// An UnknownEntity holds only its type and common properties, so there is nothing faithful to
// write: the save leaves it out and says so, by count and type ("2 SPLINE, 1 MESH").
std::optional<std::string> Unsaved_Entities_Warning(const Drawing& drawing) {
  std::map<std::string, int> counts;
  int total = 0;
  auto count = [&](const EntityList& entities) {
    for (const Entity& entity : entities) {
      if (const auto* unknown = std::get_if<UnknownEntity>(&entity)) {
        ++counts[unknown->type.empty() ? "?" : unknown->type];
        ++total;
      }
    }
  };
  count(drawing.model_space);
  count(drawing.paper_space);
  for (const BlockDef& block : drawing.blocks) count(block.entities);
  if (total == 0) return std::nullopt;
  std::string list;
  for (const auto& [type, n] : counts) list += (list.empty() ? "" : ", ") + std::to_string(n) + " " + type;
  return std::to_string(total) + (total == 1 ? " entity" : " entities") +
         " of a type this program does not keep could not be saved and " + (total == 1 ? "was" : "were") +
         " left out: " + list + ".";
}

// The file in section order. HEADER, CLASSES, BLOCKS and ENTITIES are written here; TABLES and
// OBJECTS by their own units, all from one plan.
class DocumentWriter {
 public:
  DocumentWriter(const Drawing& drawing, std::ostream& out, const DxfWriteOptions& options)
      : drawing_(drawing), options_(options), tags_(out, options.ansi_1252) {}

  base::Status Write();

 private:
  void Plan();
  void Write_Header();
  void Write_Classes();
  void Write_Blocks();
  void Write_Block(const DxfBlockOut& block, bool paper);
  void Write_Entities();
  int Threads() const {
    if (options_.threads > 0) return options_.threads;
    return Dxf_Entity_Threads(drawing_.model_space.size() + drawing_.paper_space.size());
  }
  void Write_Entity(const Entity& entity, std::size_t index, DxfOwner owner) {
    Write_Dxf_Entity(tags_, entity, handles_->Entity_Handle(index), owner, handles_->Free());
  }

  const Drawing& drawing_;
  DxfWriteOptions options_;
  DxfTagWriter tags_;
  std::optional<HandlePlan> handles_;  // made by Plan
  DxfWritePlan plan_;
  Box extents_;  // what the entities draw, as the renderer draws them
  std::uint64_t seed_ = 0;
};

void DocumentWriter::Plan() {
  const int threads = Threads();
  if (threads <= 1) {
    handles_.emplace(drawing_);
    plan_ = Plan_Dxf_Write(drawing_, *handles_);
    extents_ = Model_Space_Extents(drawing_);
  } else {
    // Each takes a pass over every entity: the extents are measured beside the handles and the plan.
    std::exception_ptr failure;
    {
      std::jthread measure([&] {
        try {
          extents_ = Model_Space_Extents_On(drawing_, threads);
        } catch (...) {
          failure = std::current_exception();
        }
      });
      handles_.emplace(drawing_);
      plan_ = Plan_Dxf_Write(drawing_, *handles_);
    }
    if (failure) std::rethrow_exception(failure);
  }
  seed_ = plan_.seed;
}

base::Status DocumentWriter::Write() {
  if (auto cycle = Find_Block_Cycle(drawing_)) {
    return base::Status::Failure("Block " + *cycle + " contains itself; the drawing cannot be saved as DXF.");
  }
  Plan();
  Write_Header();
  Write_Classes();
  Write_Dxf_Tables(tags_, plan_, View_Of(extents_));
  Write_Blocks();
  Write_Entities();
  Write_Dxf_Objects(tags_, plan_.fixed);
  tags_.Raw(0, "EOF");
  if (!tags_.Finish()) return base::Status::Failure("The DXF data could not be written.");
  if (tags_.Saw_Non_Finite()) {
    return base::Status::Failure("The drawing holds a coordinate or size that is not a finite number.");
  }
  base::Status status = base::Status::Success();
  if (auto warning = Unsaved_Entities_Warning(drawing_)) status.warnings.push_back(std::move(*warning));
  return status;
}

void DocumentWriter::Write_Header() {
  tags_.Raw(0, "SECTION");
  tags_.Raw(2, "HEADER");
  // Inside the section rather than before it: strict readers want the file to open with 0/SECTION.
  if (!options_.comment.empty()) tags_.String(999, options_.comment);
  auto var = [&](const char* name) { tags_.Raw(9, name); };
  var("$ACADVER");
  tags_.Raw(1, "AC1015");
  var("$ACADMAINTVER");
  tags_.Int(70, 4);
  var("$DWGCODEPAGE");
  tags_.Raw(3, options_.ansi_1252 ? "ANSI_1252" : "ANSI_936");
  var("$INSBASE");
  tags_.Xyz(10, {});
  Point low{1e20, 1e20}, high{-1e20, -1e20};
  if (extents_.Valid()) {
    low = {extents_.min_x, extents_.min_y};
    high = {extents_.max_x, extents_.max_y};
  }
  var("$EXTMIN");
  tags_.Xyz(10, low);
  var("$EXTMAX");
  tags_.Xyz(10, high);
  // Left out without a sheet, so a reader never takes a default for one.
  if (drawing_.limits) {
    var("$LIMMIN");
    tags_.Xy(10, drawing_.limits->min);
    var("$LIMMAX");
    tags_.Xy(10, drawing_.limits->max);
  }
  var("$LTSCALE");
  tags_.Real(40, 1.0);
  var("$TEXTSTYLE");
  tags_.String(7, drawing_.active_text_style.empty() ? "Standard" : drawing_.active_text_style);
  var("$CLAYER");
  tags_.String(8, drawing_.active_layer.empty() ? "0" : drawing_.active_layer);
  var("$CELTYPE");
  tags_.String(6, drawing_.active_linetype.empty() ? "ByLayer" : drawing_.active_linetype);
  var("$CECOLOR");
  tags_.Int(62, kColorByLayer);
  var("$DIMSTYLE");
  tags_.Raw(2, "Standard");
  var("$MEASUREMENT");
  tags_.Int(70, 1);
  var("$INSUNITS");
  tags_.Int(70, 4);
  var("$HANDSEED");
  tags_.Handle(5, seed_);
  tags_.Raw(0, "ENDSEC");
}

void DocumentWriter::Write_Classes() {
  tags_.Raw(0, "SECTION");
  tags_.Raw(2, "CLASSES");
  // LAYOUT objects are not built-in R2000 types; readers need their class.
  tags_.Raw(0, "CLASS");
  tags_.Raw(1, "LAYOUT");
  tags_.Raw(2, "AcDbLayout");
  tags_.Raw(3, "ObjectDBX Classes");
  tags_.Int(90, 0);
  tags_.Int(280, 0);
  tags_.Int(281, 0);
  tags_.Raw(0, "ENDSEC");
}

void DocumentWriter::Write_Block(const DxfBlockOut& block, bool paper) {
  const std::string& name = block.name;
  auto head = [&](const char* type, std::uint64_t handle, const char* subclass) {
    tags_.Raw(0, type);
    tags_.Handle(5, handle);
    tags_.Handle(330, block.record);
    tags_.Raw(100, "AcDbEntity");
    if (paper) tags_.Int(67, 1);
    tags_.Raw(8, "0");
    tags_.Raw(100, subclass);
  };
  head("BLOCK", block.begin, "AcDbBlockBegin");
  tags_.String(2, name);
  tags_.Int(70, !name.empty() && name[0] == '*' ? 1 : 0);  // '*' names are anonymous blocks
  tags_.Xyz(10, block.base);
  tags_.String(3, name);
  tags_.Raw(1, "");
  if (block.entities) {
    for (std::size_t i = 0; i < block.entities->size(); ++i) {
      Write_Entity((*block.entities)[i], block.first_index + i, DxfOwner{block.record, false});
    }
  }
  head("ENDBLK", block.end, "AcDbBlockEnd");
}

void DocumentWriter::Write_Blocks() {
  tags_.Raw(0, "SECTION");
  tags_.Raw(2, "BLOCKS");
  const DxfFixedHandles& f = plan_.fixed;
  // The layout blocks are empty: their entities are written in ENTITIES.
  Write_Block({"*Model_Space", {}, nullptr, 0, f.model_record, f.model_begin, f.model_end}, false);
  Write_Block({"*Paper_Space", {}, nullptr, 0, f.paper_record, f.paper_begin, f.paper_end}, true);
  for (auto& block : plan_.blocks) Write_Block(block, false);
  tags_.Raw(0, "ENDSEC");
}

void DocumentWriter::Write_Entities() {
  tags_.Raw(0, "SECTION");
  tags_.Raw(2, "ENTITIES");
  const std::size_t model_count = drawing_.model_space.size();
  const std::vector<DxfEntityRun> runs{
      {&drawing_.model_space, 0, DxfOwner{plan_.fixed.model_record, false}},
      {&drawing_.paper_space, model_count, DxfOwner{plan_.fixed.paper_record, true}}};
  Write_Dxf_Entity_Runs(tags_, runs, *handles_, handles_->Free(), options_.ansi_1252, Threads());
  tags_.Raw(0, "ENDSEC");
}

std::string program_comment;

}  // namespace

void Set_Program_Comment(std::string text) { program_comment = std::move(text); }
const std::string& Program_Comment() { return program_comment; }

base::Status Write_Dxf(const Drawing& drawing, std::ostream& out, const DxfWriteOptions& options) {
  DocumentWriter writer(drawing, out, options);
  return writer.Write();
}

base::Status Save_Dxf(const Drawing& drawing, const std::string& path, const DxfWriteOptions& options) {
  // Streamed into the file: a big drawing is never held in memory as text.
  base::AtomicFile file(path);
  if (!file.Opened()) return file.Opened();
  base::Status written = Write_Dxf(drawing, file.Stream(), options);
  // A failed write is told by the system's reason, not by the stream going bad.
  if (!file.Ok()) return base::Status::Failure(file.Error());
  if (!written) return written;
  base::Status committed = file.Commit();
  // What the drawing could not keep is still worth telling after a good save.
  if (committed) committed.warnings = written.warnings;
  return committed;
}

}  // namespace vever::cadhost
