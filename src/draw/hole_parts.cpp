#include "draw/hole_parts.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "base/read_cache.h"
#include "base/thread_limit.h"

namespace vever::draw {

namespace {

// What a part shows, kept to be shown in order once the parts before it are shown. A question
// cannot wait for its answer: the part is drawn again where the answers are.
class PartUi : public base::Ui {
 public:
  void Show_Message(const std::string& text, base::MessageIcon icon, const std::string& title) override {
    shown_.push_back([=](base::Ui& ui) { ui.Show_Message(text, icon, title); });
  }
  base::InputAnswer Ask_Input(const std::string&, const std::string&, const std::string&) override {
    asked_ = true;
    return {true, {}};
  }
  bool Ask_Yes_No(const std::string&, base::MessageIcon) override {
    asked_ = true;
    return false;
  }
  void Set_Focus(const std::string& control) override {
    shown_.push_back([=](base::Ui& ui) { ui.Set_Focus(control); });
  }
  void Bring_To_Front(const std::string& caption) override {
    shown_.push_back([=](base::Ui& ui) { ui.Bring_To_Front(caption); });
  }
  void Show_Findings(const std::string& root, const base::Findings& findings,
                     const std::string& summary) override {
    shown_.push_back([=](base::Ui& ui) { ui.Show_Findings(root, findings, summary); });
  }

  bool Asked() const { return asked_; }
  void Show_On(base::Ui& ui) const {
    for (const auto& show : shown_) show(ui);
  }

 private:
  std::vector<std::function<void(base::Ui&)>> shown_;
  bool asked_ = false;
};

// One part: its holes, and once drawn its drawing, diagnostics and what it showed.
struct Part {
  int first = 0;
  int last = 0;
  PartUi ui;
  std::unique_ptr<cadhost::Document> doc;
  std::vector<context::Diagnostic> diagnostics;
  bool drawn = false;  // to the end, without a question or an exception
};

// A context like the command's, drawing into the part's branch.
std::unique_ptr<context::Context> Part_Context(const context::Context& ctx, Part& part) {
  auto own = std::make_unique<context::Context>(part.ui, ctx.settings, *ctx.session.host);
  context::Context& c = *own;
  c.commands = ctx.commands;
  c.controls = ctx.controls;
  c.profile = ctx.profile;
  c.pm_lines = ctx.pm_lines;
  c.pm_base = ctx.pm_base;
  c.zk_dir = ctx.zk_dir;
  c.boreholes = ctx.boreholes;
  c.hole_legend_items = ctx.hole_legend_items;
  c.sys_path_override = ctx.sys_path_override;
  c.tq_path_override = ctx.tq_path_override;
  c.support_library = ctx.support_library;
  c.title_boxes_initialised = ctx.title_boxes_initialised;
  c.keep_history = false;
  if (ctx.command_diagnostics_start) c.command_diagnostics_start = 0;
  cadhost::CadSession& s = c.session;
  s.acad_app = ctx.session.acad_app;
  s.acad_prefs = ctx.session.acad_prefs;
  s.acad_doc = part.doc.get();
  s.model_space = cadhost::ModelSpaceObject(part.doc.get(), ctx.session.model_space.Is_Paper_Space());
  s.paper_space = part.doc->PaperSpace();
  s.acad_util = part.doc->Utility();
  return own;
}

void Draw_Part(const context::Context& ctx, Part& part, const base::ReadCache* reads,
               const DrawHole& draw_hole) {
  try {
    // The context goes with what it read as soon as the part is drawn, on the thread that drew it.
    const std::unique_ptr<context::Context> own = Part_Context(ctx, part);
    // The part reads what the command has read from the command's cache, the rest into its own.
    own->read_cache.Read_Beside(reads);
    {
      const base::ReadCacheScope scope(own->read_cache);
      for (int hole = part.first; hole <= part.last; ++hole) draw_hole(*own, hole);
    }
    part.diagnostics = std::move(own->diagnostics);
    part.drawn = !part.ui.Asked();
  } catch (...) {
    part.drawn = false;  // drawn again on the command's own thread, where it fails as it would
  }
}

// Every part starts with a copy of the drawing's blocks: a drawing opened with large blocks of its
// own is drawn one hole after another rather than copied for each part.
constexpr std::size_t kMostBlockEntitiesCopied = 20'000;

std::size_t Block_Entities(const cadhost::Document& doc) {
  std::size_t count = 0;
  for (const cadhost::BlockDef& block : doc.Data().blocks) count += block.entities.size();
  return count;
}

int Threads_For(int holes, int asked) {
  if (asked > 0) return std::min(asked, holes);
  if (holes < kHolesInPartsFrom) return 1;
  return base::Threads_For_Work(kMostHoleThreads);
}

}  // namespace

void Draw_Holes_In_Parts(context::Context& ctx, int first, int last, const DrawHole& draw_hole, int threads) {
  const int holes = last - first + 1;
  if (holes <= 0) return;
  threads = Threads_For(holes, threads);
  cadhost::Document* doc = ctx.session.acad_doc;
  if (threads <= 1 || !doc || !ctx.session.host || Block_Entities(*doc) > kMostBlockEntitiesCopied) {
    for (int hole = first; hole <= last; ++hole) draw_hole(ctx, hole);
    return;
  }
  // More parts than threads, so a thread that drew short holes takes another part.
  const int part_count = std::min(holes, threads * 4);
  std::vector<Part> parts(static_cast<std::size_t>(part_count));
  for (int k = 0; k < part_count; ++k) {
    Part& part = parts[static_cast<std::size_t>(k)];
    part.first = first + holes * k / part_count;
    part.last = first + holes * (k + 1) / part_count - 1;
    part.doc = doc->Branch(k);
  }
  base::ReadCache* reads = base::Current_Read_Cache();
  if (reads) reads->Share_With_Readers();
  {
    std::atomic<int> next{0};
    const auto work = [&] {
      for (int k; (k = next.fetch_add(1, std::memory_order_relaxed)) < part_count;)
        Draw_Part(ctx, parts[static_cast<std::size_t>(k)], reads, draw_hole);
    };
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads; ++t) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // no more threads: those there and this one draw every part
      }
    }
    work();
  }
  // The leading parts drawn whole are taken back at once; from the first one not taken on, the
  // holes are drawn here.
  std::vector<cadhost::Document*> drawn;
  for (const Part& part : parts) {
    if (!part.drawn) break;
    drawn.push_back(part.doc.get());
  }
  const std::size_t taken = doc->Take_Branches(drawn, threads);
  // What the parts' threads freed goes back to the system instead of waiting in their heaps.
  malloc_trim(0);
  for (std::size_t k = 0; k < taken; ++k) {
    Part& part = parts[k];
    ctx.Take_Diagnostics(std::move(part.diagnostics));
    part.ui.Show_On(ctx.ui);
  }
  if (taken < parts.size()) {
    for (int hole = parts[taken].first; hole <= last; ++hole) draw_hole(ctx, hole);
  }
}

}  // namespace vever::draw
