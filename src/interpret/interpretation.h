#pragma once
// The whole interpretation of a ground model: the files it proposes beside the .PM, or the
// findings that stop it.
#include <optional>
#include <string>
#include <vector>

#include "interpret/ground_model.h"

namespace vever::interpret {

// A unit list the user keeps beside the .PM (".-cu", ".-bu"), used as it stands.
struct UnitList {
  std::string file;
  std::vector<std::string> codes;
};

struct InterpretOptions {
  double pinch_fraction = 0.5;
  std::string pm_base;  // where the unit lists belong, for the messages
  std::optional<UnitList> litho_list;
  std::optional<UnitList> strata_list;
};

struct ProposedFile {
  std::string extension;  // ".-c1"
  std::vector<std::string> lines;
};

struct Interpretation {
  // In the order they are offered: lithology list and boundaries, strata list and boundaries,
  // weathering limits, permeability limits, water table. A unit list that exists is not among
  // them, nor is a line without points.
  std::vector<ProposedFile> files;
  base::Findings findings;  // an Error among them stops the interpretation: files is then empty
};

Interpretation Interpret_Ground(const GroundModel& model, const InterpretOptions& options);

// "distance,elevation" in the general number form.
std::string Point_Line(const data::ProfilePoint& point);

// The codes of a unit list file's lines: blanks around a code are dropped, empty lines skipped.
std::vector<std::string> Unit_List_Codes(const std::vector<std::string>& lines);

}  // namespace vever::interpret
