#include "cadhost/dxf/dxf_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <streambuf>

#include "cadhost/dxf/dxf_block_cycles.h"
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

// An UnknownEntity holds only its type and common properties, so there is nothing faithful to
// write: the save leaves it out and says so, by count and type ("2 SPLINE, 1 MESH").
std::optional<std::string> Unsaved_Entities_Warning(const Drawing& drawing) {
  std::map<std::string, int> counts;
  int total = 0;
  auto count = [&](const std::vector<Entity>& entities) {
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
      : drawing_(drawing), options_(options), tags_(out, options.ansi_1252), handles_(drawing) {}

  base::Status Write();

 private:
  void Plan();
  void Write_Header();
  void Write_Classes();
  void Write_Blocks();
  void Write_Block(const DxfBlockOut& block, bool paper);
  void Write_Entities();
  void Write_Entity(const Entity& entity, std::size_t index, DxfOwner owner) {
    Write_Dxf_Entity(tags_, entity, handles_.Entity_Handle(index), owner, handles_);
  }

  const Drawing& drawing_;
  DxfWriteOptions options_;
  DxfTagWriter tags_;
  HandlePlan handles_;
  DxfWritePlan plan_;
  Box extents_;  // what the entities draw, as the renderer draws them
  std::uint64_t seed_ = 0;
};

void DocumentWriter::Plan() {
  plan_ = Plan_Dxf_Write(drawing_, handles_);
  seed_ = plan_.seed;
  extents_ = Model_Space_Extents(drawing_);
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
  for (std::size_t i = 0; i < model_count; ++i) {
    Write_Entity(drawing_.model_space[i], i, DxfOwner{plan_.fixed.model_record, false});
  }
  for (std::size_t i = 0; i < drawing_.paper_space.size(); ++i) {
    Write_Entity(drawing_.paper_space[i], model_count + i, DxfOwner{plan_.fixed.paper_record, true});
  }
  tags_.Raw(0, "ENDSEC");
}

// ------------------------------------------------------------------------------------ saving

// Writes straight to a file descriptor; the tag writer already hands over large blocks.
class FdStreamBuf : public std::streambuf {
 public:
  explicit FdStreamBuf(int fd) : fd_(fd) {}
  bool Failed() const { return failed_; }

 protected:
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    std::streamsize done = 0;
    while (done < size && !failed_) {
      ssize_t n = ::write(fd_, data + done, static_cast<std::size_t>(size - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failed_ = true;
        break;
      }
      done += n;
    }
    return done;
  }
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
  }

 private:
  int fd_;
  bool failed_ = false;
};

// mkstemp makes the file private; a saved drawing gets the mode of the file it replaces, or the
// usual one for a new file.
mode_t Mode_For(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string Folder_Of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

base::Status Write_Dxf(const Drawing& drawing, std::ostream& out, const DxfWriteOptions& options) {
  DocumentWriter writer(drawing, out, options);
  return writer.Write();
}

base::Status Save_Dxf(const Drawing& drawing, const std::string& path, const DxfWriteOptions& options) {
  // Streamed into a temporary file beside the target and renamed over it: a big drawing is never
  // held in memory as text, and a failed save leaves the old file as it was.
  std::string temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    return base::Status::Failure("Cannot write the drawing file " + path + ": " + std::strerror(errno));
  }
  base::Status status;
  {
    FdStreamBuf buffer(fd);
    std::ostream out(&buffer);
    status = Write_Dxf(drawing, out, options);
    if (status.ok && (buffer.Failed() || !out)) {
      status = base::Status::Failure("Cannot write the drawing file " + path + ": " + std::strerror(errno));
    }
  }
  if (status.ok && ::fsync(fd) != 0) {
    status = base::Status::Failure("Cannot write the drawing file " + path + ": " + std::strerror(errno));
  }
  ::fchmod(fd, Mode_For(path));
  if (::close(fd) != 0 && status.ok) {
    status = base::Status::Failure("Cannot write the drawing file " + path + ": " + std::strerror(errno));
  }
  if (status.ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    status = base::Status::Failure("Cannot write the drawing file " + path + ": " + std::strerror(errno));
  }
  if (!status.ok) {
    ::unlink(temp.c_str());
    return status;
  }
  int dir = ::open(Folder_Of(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return status;
}

}  // namespace vever::cadhost
