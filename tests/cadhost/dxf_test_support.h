/*
 * Turns drawings into DXF text and the text into tags that can be looked up, so that a test can
 * check single values without going through the reader. The usual path is a drawing, Dxf_Text,
 * Tags_Of, Record_Of and then Values_Of, each working on the result of the one before. Run_Checker
 * stands apart: it hands a saved file to an outside tool.
 */
#pragma once
// Shared pieces of the DXF tests: a drawing with every kind of content, the written tags, and the
// outside checkers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cadhost/dxf/dxf_writer.h"
#include "cadhost/model/drawing.h"
#include "common/dxf_checkers.h"

namespace vever::cadhost::testing {

inline double Radians(double degrees) { return degrees * M_PI / 180; }

inline Drawing Sample_Drawing() {
  Drawing d;
  // The dash lengths without their signs add up to 2 + 1 + 0 + 1 = 4, the total the table test
  // expects.
  d.linetypes.push_back({"DASHDOT", "Dash dot __ . __", {2, -1, 0, -1}});
  d.layers.push_back({"地层", 3, "DASHDOT"});
  d.layers.push_back({"TEXT", 7, "Continuous"});
  d.layers.push_back({"冻结", 5, "Continuous", Layer::kFrozen | Layer::kLocked, false});
  TextStyle fst;
  fst.name = "FST";
  fst.font_file = "simsun.ttf";
  fst.width_factor = 0.8;
  d.text_styles.push_back(fst);
  d.active_layer = "地层";
  d.active_text_style = "FST";

  BlockDef mark{"MARK", {1, 1}, {}};
  Circle ring;
  ring.props.handle = d.New_Handle();
  ring.center = {1, 1};
  ring.radius = 0.5;
  mark.entities.push_back(ring);
  d.blocks.push_back(mark);

  Text text;
  text.props.handle = d.New_Handle();
  text.props.layer = "TEXT";
  text.text = "中风化 50% 😀";
  text.insertion = text.alignment_point = {10, 20};
  text.halign = HAlign::Center;
  text.valign = VAlign::Middle;
  text.rotation = Radians(30);
  text.oblique = 0.2;
  text.width_factor = 0.7;
  text.style = "FST";
  d.model_space.push_back(text);

  LwPolyline pline;
  pline.props.handle = d.New_Handle();
  pline.props.layer = "地层";
  pline.props.linetype = "DASHDOT";
  pline.props.color = 1;
  pline.props.linetype_scale = 2;
  // Each vertex holds its point, start width, end width and bulge. The closing segment is 1 wide
  // and runs diagonally from (50, 50), so its edge reaches 0.5 / sqrt(2), about 0.354, above that
  // corner and sets the top of the extents.
  pline.vertices = {{{0, 0}, 0, 2, 0}, {{50, 0}, 2, 0, 0.5}, {{50, 50}, 1, 1, 0}};
  pline.closed = true;
  d.model_space.push_back(pline);

  Hatch hatch;
  hatch.props.handle = d.New_Handle();
  hatch.pattern_name = "CODE12";
  hatch.pattern_scale = 2;
  hatch.pattern_angle = Radians(30);
  hatch.loops.push_back({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}});
  // The offset and dashes are written as they stand, -10.928 for code 45, and are not multiplied
  // by the pattern scale of 2.
  hatch.pattern_lines.push_back({Radians(120), {0, 0}, {-10.928, 2.928}, {8, -8}});
  hatch.pattern_lines.push_back({Radians(30), {1, 1}, {0, 4}, {}});
  d.model_space.push_back(hatch);

  Hatch solid;
  solid.props.handle = d.New_Handle();
  solid.solid = true;
  solid.pattern_name = "SOLID";
  solid.pattern_type = PatternType::Predefined;
  // The second list holds one bulge per point; all three are written, zeros included.
  solid.loops.push_back({{{0, 0}, {10, 0}, {10, 10}}, {0, 0.5, 0}});
  d.model_space.push_back(solid);

  BlockRef ref;
  ref.props.handle = d.New_Handle();
  ref.block_name = "MARK";
  ref.insertion = {5, 5};
  ref.rotation = 1;
  ref.x_scale = 2;
  d.model_space.push_back(ref);

  Polyline2d old;
  old.props.handle = d.New_Handle();
  old.vertices = {{{0, 0}, 1, 1, 0}, {{3, 3}, 0, 0.5, 0.3}};
  d.model_space.push_back(old);

  Arc arc;
  arc.props.handle = d.New_Handle();
  // The upper half circle spans x from -7 to -3 but goes no lower than y = -5, which gives the
  // minimum extents.
  arc.center = {-5, -5};
  arc.radius = 2;
  arc.end_angle = M_PI;
  d.model_space.push_back(arc);

  Line line;
  line.props.handle = d.New_Handle();
  line.end = {3, 4};
  d.model_space.push_back(line);

  Solid fill;
  fill.props.handle = d.New_Handle();
  fill.corners[1] = {1, 0};
  fill.corners[2] = {0, 1};
  fill.corners[3] = {1, 1};
  d.model_space.push_back(fill);

  PointEntity point;
  point.props.handle = d.New_Handle();
  point.location = {7, 8};
  d.model_space.push_back(point);

  Line frame;
  frame.props.handle = d.New_Handle();
  frame.end = {420, 297};
  d.paper_space.push_back(frame);
  d.limits = Limits{{-20, -10}, {821, 584}};
  return d;
}

inline std::string Dxf_Text(const Drawing& d, const DxfWriteOptions& options = {}) {
  std::ostringstream out;
  base::Status status = Write_Dxf(d, out, options);
  // A failed write marks the test as failed but does not stop it; the caller gets whatever had
  // been written by then.
  EXPECT_TRUE(status.ok) << status.message;
  return out.str();
}

struct Tag {
  int code;
  std::string value;
};

// The file as tags (values without line ends).
inline std::vector<Tag> Tags_Of(const std::string& text) {
  std::vector<Tag> tags;
  std::istringstream in(text);
  std::string code, value;
  // Takes two lines at a time; a last code without a value is dropped.
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    // Throws if the code line holds no number, as happens when a stray line break inside a value
    // shifts the pairs.
    tags.push_back({std::stoi(code), value});
  }
  return tags;
}

// The tags of the first record of that type whose tags include the given (code, value), up to the
// next code 0.
inline std::vector<Tag> Record_Of(const std::vector<Tag>& tags, const std::string& type, int code = -1,
                                  const std::string& value = {}) {
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (tags[i].code != 0 || tags[i].value != type) continue;
    std::vector<Tag> record;
    for (std::size_t j = i + 1; j < tags.size() && tags[j].code != 0; ++j) record.push_back(tags[j]);
    // A negative code means that the first record of the type will do.
    if (code < 0) return record;
    for (auto& t : record) {
      // Values are compared as raw bytes, so a Chinese name must be given in the file's encoding.
      if (t.code == code && t.value == value) return record;
    }
  }
  // An empty result means that nothing matched, but a record without tags looks the same.
  return {};
}

// Keeps the order of the file, so repeated codes can be checked vertex by vertex or line by line.
inline std::vector<std::string> Values_Of(const std::vector<Tag>& record, int code) {
  std::vector<std::string> values;
  for (auto& t : record) {
    if (t.code == code) values.push_back(t.value);
  }
  return values;
}

struct ToolRun {
  bool available = false;
  // Stays -1 when the tool did not run, so check available first.
  int exit_code = -1;
  std::string output;
};

// Runs a DXF referee on a file ("check_dxf.py": ezdxf's audit, "dxf_lint.py": the shared lint);
// unavailable when python3-ezdxf or the shared tools are missing.
inline ToolRun Run_Checker(const std::string& tool, const std::string& file) {
  ToolRun run;
  const auto checked = vever::testing::Run_Dxf_Checker(tool, {file});
  if (!checked) return run;
  run.available = true;
  run.exit_code = checked->exit_code;
  run.output = checked->output;
  return run;
}

}  // namespace vever::cadhost::testing
