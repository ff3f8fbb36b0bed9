/*
 * Works out the tables, blocks and handles of a DXF file before any of it is written. The planner
 * copies the drawing's table entries, adds entries for names that are used but undefined, and then
 * draws handles for the completed lists. The three steps must run in that order: the second relies
 * on the name sets the first fills, and the third gives one handle or handle group to each entry
 * present by then. Block entries point at the drawing's own entity lists, so the drawing must
 * outlive the plan unchanged.
 */
#include "cadhost/dxf/dxf_write_plan.h"

#include <iterator>
#include <unordered_set>

#include "base/text_codec.h"
#include "cadhost/dxf/dxf_entity_writer.h"
#include "cadhost/dxf/dxf_names.h"

namespace vever::cadhost {

namespace {

TextStyle Named_Style(const std::string& name) {
  TextStyle style;
  style.name = name;
  return style;
}

// Compares whole names, so *Paper_Space0 counts as an ordinary block here.
bool Is_Layout_Block(std::string_view name) {
  return base::Equal_Ignoring_Case(name, "*Model_Space") || base::Equal_Ignoring_Case(name, "*Paper_Space");
}

// Names entities use, checked once each against a table. Entities of different kinds often take
// turns with a few names, so the last few seen are compared before the set is asked.
class NameCheck {
 public:
  template <typename Add>
  void Check(const std::string& name, Add add) {
    // Only slots already filled are compared. The set matches exact spelling, so the callback runs
    // once for each spelling, and the name sets it consults have the last word on duplicates.
    for (std::size_t i = 0; i < recent_count_; ++i) {
      if (recent_[i] == name) return;
    }
    if (recent_count_ < std::size(recent_)) ++recent_count_;
    recent_[next_recent_++ % std::size(recent_)] = name;
    if (seen_.insert(name).second) add(name);
  }

 private:
  std::string recent_[4];
  std::size_t recent_count_ = 0, next_recent_ = 0;
  std::unordered_set<std::string> seen_;
};

class WritePlanner {
 public:
  WritePlanner(const Drawing& drawing, HandlePlan& handles) : drawing_(drawing), handles_(handles) {}

  DxfWritePlan Plan() {
    Plan_Tables();
    Plan_Names_Used();
    Plan_Handles();
    // Moves the plan out, so a planner serves for one call.
    return std::move(plan_);
  }

 private:
  void Plan_Tables();
  void Plan_Names_Used();
  void Plan_Handles();
  std::size_t Count_Sub_Entity_Handles() const;

  const Drawing& drawing_;
  HandlePlan& handles_;
  DxfWritePlan plan_;
  DxfNameSet layer_names_, linetype_names_, style_names_, block_names_;
};

void WritePlanner::Plan_Tables() {
  auto add_layer = [&](const Layer& layer) {
    if (!layer.name.empty() && layer_names_.Insert(layer.name)) plan_.layers.push_back(layer);
  };
  // Standard entries the drawing lacks go in ahead of its own. Unnamed entries are dropped, and of
  // entries with the same name the first stays.
  if (!drawing_.Find_Layer("0")) add_layer(Layer{"0", 7, "Continuous"});
  for (auto& layer : drawing_.layers) add_layer(layer);

  auto add_linetype = [&](const Linetype& linetype) {
    if (!linetype.name.empty() && linetype_names_.Insert(linetype.name)) plan_.linetypes.push_back(linetype);
  };
  for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
    if (!drawing_.Find_Linetype(name)) add_linetype(Linetype{name, "", {}});
  }
  for (auto& linetype : drawing_.linetypes) add_linetype(linetype);

  auto add_style = [&](const TextStyle& style) {
    if (!style.name.empty() && style_names_.Insert(style.name)) plan_.styles.push_back(style);
  };
  if (!drawing_.Find_Text_Style("Standard")) add_style(Named_Style("Standard"));
  for (auto& style : drawing_.text_styles) add_style(style);

  // Entity indexes run through model space, paper space and then the blocks. With 10 and 5
  // entities in the spaces and 3 in the first block, the blocks start at 15 and 18.
  std::size_t index = drawing_.model_space.size() + drawing_.paper_space.size();
  for (auto& block : drawing_.blocks) {
    bool usable = !block.name.empty() && !Is_Layout_Block(block.name) && block_names_.Insert(block.name);
    if (usable) plan_.blocks.push_back(DxfBlockOut{block.name, block.base, &block.entities, index});
    // Advances for a skipped block too; otherwise later blocks would be matched with the handles
    // of other entities.
    index += block.entities.size();
  }
}

// Names that entities use but the tables lack get plain entries, so that the file stays
// consistent (a CAD program rejects or silently repairs dangling names).
void WritePlanner::Plan_Names_Used() {
  NameCheck layer_check, linetype_check, style_check, block_check;
  auto use_layer = [&](const std::string& name) {
    layer_check.Check(name, [&](const std::string& n) {
      if (!n.empty() && layer_names_.Insert(n)) plan_.layers.push_back(Layer{n, 7, "Continuous"});
    });
  };
  auto use_linetype = [&](const std::string& name) {
    linetype_check.Check(name, [&](const std::string& n) {
      if (!n.empty() && linetype_names_.Insert(n)) plan_.linetypes.push_back(Linetype{n, "", {}});
    });
  };
  auto use_style = [&](const std::string& name) {
    style_check.Check(name, [&](const std::string& n) {
      if (!n.empty() && style_names_.Insert(n)) plan_.styles.push_back(Named_Style(n));
    });
  };
  use_layer(drawing_.active_layer);
  use_linetype(drawing_.active_linetype);
  use_style(drawing_.active_text_style);
  // Adds to the linetypes only, so the layer list being walked does not change. Layers added later
  // use Continuous, which Plan_Tables has already provided.
  for (auto& layer : plan_.layers) use_linetype(layer.linetype);
  For_Each_Entity(drawing_, [&](const Entity& entity) {
    const EntityProps& props = Props_Of(entity);
    use_layer(props.layer);
    use_linetype(props.linetype);
    if (auto* text = std::get_if<Text>(&entity)) use_style(text->style);
    if (auto* ref = std::get_if<BlockRef>(&entity)) {
      block_check.Check(ref->block_name, [&](const std::string& n) {
        if (!n.empty() && !Is_Layout_Block(n) && block_names_.Insert(n)) {
          // A block that is only referenced gets an empty definition: no entity list, and its base
          // at the default point.
          plan_.blocks.push_back(DxfBlockOut{n, {}, nullptr, 0});
        }
      });
    }
  });
}

std::size_t WritePlanner::Count_Sub_Entity_Handles() const {
  std::size_t count = 0;
  auto add = [&](const Entity& entity) { count += Sub_Entity_Handles(entity); };
  for (auto& e : drawing_.model_space) add(e);
  for (auto& e : drawing_.paper_space) add(e);
  // Goes through the planned blocks rather than the drawing's, so entities of a skipped block take
  // no share.
  for (auto& block : plan_.blocks) {
    if (block.entities) {
      for (auto& e : *block.entities) add(e);
    }
  }
  return count;
}

void WritePlanner::Plan_Handles() {
  DxfFixedHandles& f = plan_.fixed;
  for (std::uint64_t* h : {&f.vport_table,        &f.ltype_table,  &f.layer_table,     &f.style_table,
                           &f.view_table,         &f.ucs_table,    &f.appid_table,     &f.dimstyle_table,
                           &f.block_record_table, &f.vport_active, &f.appid_acad,      &f.dimstyle_standard,
                           &f.model_record,       &f.paper_record, &f.model_begin,     &f.model_end,
                           &f.paper_begin,        &f.paper_end,    &f.root_dictionary, &f.group_dictionary,
                           &f.layout_dictionary,  &f.model_layout, &f.paper_layout}) {
    *h = handles_.Next_Free();
  }
  // The handle lists run parallel to the tables: entry i of one belongs to entry i of the other,
  // so no table may grow or be reordered after this.
  for (std::size_t i = 0; i < plan_.layers.size(); ++i) plan_.layer_handles.push_back(handles_.Next_Free());
  for (std::size_t i = 0; i < plan_.linetypes.size(); ++i) {
    plan_.linetype_handles.push_back(handles_.Next_Free());
  }
  for (std::size_t i = 0; i < plan_.styles.size(); ++i) plan_.style_handles.push_back(handles_.Next_Free());
  for (auto& block : plan_.blocks) {
    block.record = handles_.Next_Free();
    block.begin = handles_.Next_Free();
    block.end = handles_.Next_Free();
  }
  // Asked for last, when the handles above are all drawn, so that the seed also leaves room for
  // the extra handles entities need beyond their own.
  plan_.seed = handles_.Seed_After(Count_Sub_Entity_Handles());
}

}  // namespace

DxfWritePlan Plan_Dxf_Write(const Drawing& drawing, HandlePlan& handles) {
  return WritePlanner(drawing, handles).Plan();
}

}  // namespace vever::cadhost
