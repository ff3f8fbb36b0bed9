/*
 * Decides which handle each entity is written under and which stay free for other records. The
 * HandlePlan constructor collects the entities' handles, sorts the distinct nonzero ones into
 * taken_, then replaces zeros and repeats with free ones. free_ reads taken_ through a pointer, so
 * that list must be complete before the first Next_Free.
 */
#include "cadhost/dxf/dxf_handles.h"

#include <algorithm>
#include <unordered_set>

namespace vever::cadhost {

std::uint64_t Parse_Handle(std::string_view text) { return EntityHandle::Parse(text); }

void Append_Handle(std::uint64_t value, std::string& out) { EntityHandle::Append(value, out); }

std::string Format_Handle(std::uint64_t value) {
  std::string out;
  Append_Handle(value, out);
  return out;
}

namespace {
// Handles come in a few increasing runs: model space in order, the entities sent to the back
// ahead of it, blocks after. Runs are merged in place; many short runs are sorted instead.
void Sort_Handles(std::vector<std::uint64_t>& handles) {
  constexpr std::size_t kMostRuns = 16;
  std::vector<std::size_t> run_starts{0};
  for (std::size_t i = 1; i < handles.size(); ++i) {
    if (handles[i] >= handles[i - 1]) continue;
    // Once sixteen runs are open, a further drop sorts the rest of the list into one last run, so
    // at most sixteen merges follow.
    if (run_starts.size() == kMostRuns) {
      std::sort(handles.begin() + static_cast<std::ptrdiff_t>(i), handles.end());
      run_starts.push_back(i);
      break;
    }
    run_starts.push_back(i);
  }
  auto at = [&](std::size_t index) { return handles.begin() + static_cast<std::ptrdiff_t>(index); };
  // Going from the back, everything from run k on is already sorted at each merge.
  for (std::size_t k = run_starts.size(); k-- > 1;) {
    std::inplace_merge(at(run_starts[k - 1]), at(run_starts[k]), handles.end());
  }
}
}  // namespace

HandlePlan::HandlePlan(const Drawing& drawing) {
  For_Each_Entity(drawing, [&](const Entity& e) { entity_handles_.push_back(Props_Of(e).handle.Value()); });
  std::vector<std::uint64_t> sorted = entity_handles_;
  Sort_Handles(sorted);
  std::unordered_set<std::uint64_t> doubled;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i] != 0 && sorted[i] == sorted[i - 1]) doubled.insert(sorted[i]);
  }
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  if (!sorted.empty() && sorted.front() == 0) sorted.erase(sorted.begin());
  taken_ = std::move(sorted);
  free_ = FreeHandles(taken_.data(), taken_.size());
  floor_seed_ = std::max<std::uint64_t>(drawing.next_handle, taken_.empty() ? 1 : taken_.back() + 1);

  std::unordered_set<std::uint64_t> seen;
  for (auto& h : entity_handles_) {
    // The first holder of a doubled value keeps it: 5, 5, 0 become 5, 1, 2.
    bool repeated = doubled.count(h) != 0 && !seen.insert(h).second;
    if (h == 0 || repeated) h = Next_Free();
  }
}

// With 1, 2 and 5 taken, three calls give 3, 4 and 6.
std::uint64_t FreeHandles::Next() {
  while (pos_ < count_ && taken_[pos_] < candidate_) ++pos_;
  while (pos_ < count_ && taken_[pos_] == candidate_) {
    ++candidate_;
    ++pos_;
  }
  return candidate_++;
}

std::uint64_t HandlePlan::Seed_After(std::size_t more) const {
  // A copy is advanced, so asking for the seed uses up no handles.
  FreeHandles ahead = free_;
  ahead.Skip(more);
  return std::max(floor_seed_, ahead.Above_Given());
}

}  // namespace vever::cadhost
