#pragma once
// A batch: each profile drawn by a `vever run` child of its own, several at once, outputs that are
// still current skipped; what became of each profile, as it happens and at the end.
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "batch/profile_set.h"

namespace vever::batch {

struct BatchSettings {
  std::string program;                   // the vever executable each worker runs
  std::string out;                       // the output folder
  std::string recipe;                    // the recipe file: an input of every drawing
  std::vector<std::string> recipe_args;  // its lines as run arguments
  std::vector<std::string> more_inputs;  // files every drawing depends on besides (the manifest)
  std::optional<std::string> settings;   // passed on to each run
  std::optional<std::string> support;
  int jobs = 1;
  bool force = false;  // draw even when the outputs are current
  const std::atomic<bool>* cancel = nullptr;
};

enum class Outcome { Drawn, Failed, Skipped, Cancelled };

struct Findings {
  int errors = 0, warnings = 0, notes = 0;
};

struct ProfileResult {
  BatchProfile profile;
  Outcome outcome = Outcome::Cancelled;
  int entities = -1;                 // in the drawing's model space; -1 when not known
  std::optional<Findings> findings;  // of the data check, when it ran
  double seconds = 0;
  std::string message;  // why it failed
};

class BatchObserver {
 public:
  virtual ~BatchObserver() = default;
  virtual void Batch_Started(std::size_t /*total*/) {}
  virtual void Profile_Done(const ProfileResult& /*result*/, std::size_t /*done*/, std::size_t /*failed*/,
                            std::size_t /*total*/) {}
};

// The results in the order of the profiles.
std::vector<ProfileResult> Run_Batch(const std::vector<BatchProfile>& profiles, const BatchSettings& settings,
                                     BatchObserver& observer);

// <out>/<output><extension>
std::string Output_Path(const BatchSettings& settings, const BatchProfile& profile,
                        const std::string& extension);

// The argument vector of the profile's run: the data set, the recipe (the title and number of a
// manifest row set after the recipe's title-init, which would fill them from the profile), the
// outputs.
std::vector<std::string> Run_Arguments(const BatchSettings& settings, const BatchProfile& profile);

// Whether the DXF, PNG and PDF all exist and are newer than every file the drawing reads.
bool Is_Up_To_Date(const BatchSettings& settings, const BatchProfile& profile);

const char* Outcome_Name(Outcome outcome);

}  // namespace vever::batch
