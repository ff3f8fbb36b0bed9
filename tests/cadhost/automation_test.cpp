/*
 * Drives the CAD host through its automation objects and checks the resulting drawing data.
 * Objects such as PolylineObject and TextObject reach their entity by handle in the document, so
 * they keep working when entities move and fail once the entity is gone. Active layer, linetype
 * and text style are document state that must be set before an entity is added. Table names match
 * whatever their case, and the stored spelling wins. Failing operations throw Cad_Error; a table
 * of small callbacks runs through one parameterised test, while the other tests cover draw order,
 * handles, hatches, selection sets and documents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "cadhost/cad_fixture.h"

namespace vever::cadhost {
namespace {

using testing::CadFixture;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class AutomationTest : public CadFixture {};

// The active names are given in another case than the table holds. Entities take the table's
// spelling: "ZK" becomes "zk", and "QFHX" becomes "Qfhx" as the linetype file writes it.
TEST_F(AutomationTest, NewEntitiesTakeTheActiveLayerLinetypeAndTextStyle) {
  doc->Layers().Add("zk");
  doc->ActiveLayer(LayerObject{"ZK"});
  doc->Linetypes().Load("qfhx", "revuruv.lin");
  doc->ActiveLinetype(LinetypeObject{"QFHX"});
  doc->ActiveTextStyle(doc->TextStyles().Add("FST"));

  TextObject text = Model().AddText("孔深", {1, 2}, 3);
  PolylineObject line = Model().AddLightWeightPolyline({0, 0, 5, 5});

  EXPECT_EQ(text.Get().props.layer, "zk");
  EXPECT_EQ(text.Get().props.linetype, "Qfhx");
  EXPECT_EQ(text.Get().style, "FST");
  EXPECT_EQ(line.Layer(), "zk");
  EXPECT_EQ(line.Linetype(), "Qfhx");
  EXPECT_NE(text.Handle(), line.Handle());
  EXPECT_EQ(line.ObjectName(), "AcDbPolyline");
  EXPECT_EQ(line.Coordinates(), (std::vector<double>{0, 0, 5, 5}));
}

// Setting the alignment point must not move the insertion point; the two are stored apart, and 1
// selects centre alignment.
TEST_F(AutomationTest, TextPropertiesUseTableSpellingsAndKeepTheAlignmentPoint) {
  doc->TextStyles().Add("FST");
  TextObject text = Model().AddText("Q4", {10, 20}, 3);
  text.StyleName("fst");
  text.HorizontalAlignment(1);
  text.TextAlignmentPoint({11, 21});
  text.ScaleFactor(0.8);
  text.Rotation(0.5);

  const Text& t = text.Get();
  EXPECT_EQ(t.style, "FST");
  EXPECT_EQ(t.halign, HAlign::Center);
  EXPECT_EQ(t.insertion, (Point{10, 20}));
  EXPECT_EQ(t.alignment_point, (Point{11, 21}));
  EXPECT_DOUBLE_EQ(t.width_factor, 0.8);
  EXPECT_DOUBLE_EQ(t.rotation, 0.5);
}

TEST_F(AutomationTest, SetWidthReachesEveryVertexAndLinetypeOptionsApply) {
  PolylineObject line = Model().AddLightWeightPolyline({0, 0, 1, 0, 2, 0});
  for (int i = 0; i < 3; ++i) line.SetWidth(i, 0.3, 0.3);
  // A later call replaces the widths of its own vertex only: vertex 0 now tapers from 0 to 1 while
  // vertex 2 keeps 0.3.
  line.SetWidth(0, 0, 1);
  line.LinetypeScale(0.5);
  line.color(3);

  const LwPolyline& p = line.Get();
  EXPECT_EQ(p.vertices[0].start_width, 0);
  EXPECT_EQ(p.vertices[0].end_width, 1);
  EXPECT_EQ(p.vertices[2].end_width, 0.3);
  EXPECT_EQ(p.props.linetype_scale, 0.5);
  EXPECT_EQ(line.color(), 3);
}

// Every failure rule of the host: the operation throws Cad_Error with a description.
struct FailureCase {
  // Becomes part of the test name, so it must be unique in the table and hold only letters, digits
  // and underscores.
  const char* name;
  // Receives the running fixture, so each row starts from a fresh application and document. It
  // must end in a Cad_Error.
  std::function<void(CadFixture&)> run;
};

class FailureRuleTest : public CadFixture, public ::testing::WithParamInterface<FailureCase> {};

// The Cad_Error may come from any step of a callback, so the steps that prepare a row have to
// succeed for it to exercise the rule it is named after. A row must also leave the number of open
// documents as it was.
const FailureCase kFailureCases[] = {
    {"layer_missing", [](CadFixture& f) { f.Square(0, 0, 1).Layer("nowhere"); }},
    {"active_layer_missing",
     [](CadFixture& f) { f.Square(0, 0, 1).Doc().ActiveLayer(LayerObject{"nowhere"}); }},
    {"linetype_not_loaded", [](CadFixture& f) { f.Square(0, 0, 1).Linetype("DASHED"); }},
    {"active_linetype_not_loaded",
     [](CadFixture& f) { f.Square(0, 0, 1).Doc().ActiveLinetype(LinetypeObject{"DASHED"}); }},
    {"set_width_negative_index", [](CadFixture& f) { f.Square(0, 0, 1).SetWidth(-1, 1, 1); }},
    {"set_width_past_last_vertex", [](CadFixture& f) { f.Square(0, 0, 1).SetWidth(5, 1, 1); }},
    {"set_width_nan", [](CadFixture& f) { f.Square(0, 0, 1).SetWidth(0, kNaN, 1); }},
    {"set_width_negative", [](CadFixture& f) { f.Square(0, 0, 1).SetWidth(0, -1, 1); }},
    {"empty_text",
     [](CadFixture& f) {
       f.Model().AddText("", {0, 0}, 3);
     }},
    {"text_at_nan",
     [](CadFixture& f) {
       f.Model().AddText("a", {kNaN, 0}, 3);
     }},
    {"text_height_zero",
     [](CadFixture& f) {
       f.Model().AddText("a", {0, 0}, 0);
     }},
    {"text_style_missing",
     [](CadFixture& f) {
       f.Model().AddText("a", {0, 0}, 3).StyleName("nowhere");
     }},
    {"oblique_beyond_85_degrees",
     [](CadFixture& f) {
       // The angle is in radians: 1.6 is about 91.7 degrees, past the limit of 85.
       f.Model().AddText("a", {0, 0}, 3).ObliqueAngle(1.6);
     }},
    {"width_factor_infinite",
     [](CadFixture& f) {
       f.Model().AddText("a", {0, 0}, 3).ScaleFactor(kInf);
     }},
    {"alignment_out_of_range",
     [](CadFixture& f) {
       f.Model().AddText("a", {0, 0}, 3).HorizontalAlignment(6);
     }},
    {"polyline_one_vertex",
     [](CadFixture& f) {
       f.Model().AddLightWeightPolyline({0, 0});
     }},
    {"polyline_odd_coordinates",
     [](CadFixture& f) {
       // Coordinates are x, y pairs, so the fifth number is an x without its y.
       f.Model().AddLightWeightPolyline({0, 0, 1, 1, 2});
     }},
    {"polyline_infinite_vertex",
     [](CadFixture& f) {
       f.Model().AddLightWeightPolyline({0, 0, kInf, 1});
     }},
    {"colour_out_of_range", [](CadFixture& f) { f.Square(0, 0, 1).color(257); }},
    {"insert_missing_block",
     [](CadFixture& f) {
       f.Model().InsertBlock({0, 0}, f.support.File("none.dwg"), 1, 1, 1, 0);
     }},
    {"insert_unreadable_block",
     [](CadFixture& f) {
       // The explicit length of 9 keeps the bytes after the embedded zero; built from the literal
       // alone, the string would end after "AC1015".
       f.Model().InsertBlock({0, 0}, f.support.Write("tq/bin.dwg", std::string("AC1015\0\x01\x02", 9)), 1, 1,
                             1, 0);
     }},
    {"insert_zero_scale",
     [](CadFixture& f) {
       // The block file is a real one here, so that the zero scale is what gets refused.
       f.Model().InsertBlock({0, 0}, f.support.Write("tq/sym.dxf", testing::kSymbolDxf), 0, 1, 1, 0);
     }},
    {"hatch_pattern_nowhere", [](CadFixture& f) { f.Model().AddHatch(0, "nowhere", true); }},
    {"hatch_pattern_not_in_its_file",
     [](CadFixture& f) {
       // The file is found by the pattern's name, but it defines only "other"; a matching file
       // name is not enough.
       f.support.Write("pat/clay.pat", "*other\n0,0,0,0,1\n");
       f.Model().AddHatch(0, "clay", true);
     }},
    {"hatch_pattern_name_with_a_folder",
     [](CadFixture& f) {
       // The file does exist one folder above pat, where the relative name would lead, so the
       // refusal is about the name and not about a missing file.
       f.support.Write("elsewhere.pat", "*elsewhere\n0,0,0,0,1\n");
       f.Model().AddHatch(0, "../elsewhere", true);
     }},
    {"hatch_type_out_of_range", [](CadFixture& f) { f.Model().AddHatch(3, "sand", true); }},
    {"hatch_scale_infinite", [](CadFixture& f) { f.Model().AddHatch(0, "sand", true).PatternScale(kInf); }},
    {"evaluate_without_boundary", [](CadFixture& f) { f.Model().AddHatch(0, "sand", true).Evaluate(); }},
    {"open_boundary",
     [](CadFixture& f) {
       // The three points neither return to the start nor carry the closed flag, so they bound no
       // area.
       PolylineObject open = f.Model().AddLightWeightPolyline({0, 0, 1, 0, 1, 1});
       f.Model().AddHatch(0, "sand", true).AppendOuterLoop({open});
     }},
    {"evaluate_pattern_nowhere",
     [](CadFixture& f) {
       // A hatch read from a drawing whose pattern this machine lacks.
       Hatch hatch;
       // Put straight into the drawing data, the hatch skips the pattern check of AddHatch, which
       // leaves Evaluate to find that the pattern is missing.
       hatch.props.handle = "ABC";
       hatch.pattern_name = "nowhere";
       hatch.loops.push_back({{{0, 0}, {1, 0}, {1, 1}}, {}});
       f.doc->Data().model_space.push_back(hatch);
       HatchObject(f.doc, "ABC").Evaluate();
     }},
    {"point_pick_cancelled",
     [](CadFixture& f) {
       // Static because the application is given its address and still has it after this callback
       // returns; a plain local would be destroyed too early.
       static ScriptedPickSource picks;
       picks.Queue_Cancel();
       f.app->Set_Pick_Source(&picks);
       f.doc->Utility().GetPoint("pick");
     }},
    {"entity_pick_with_empty_queue",
     [](CadFixture& f) {
       static ScriptedPickSource picks;
       f.app->Set_Pick_Source(&picks);
       Point at;
       f.doc->Utility().GetEntity(at, "pick");
     }},
    {"pick_without_source", [](CadFixture& f) { f.doc->Utility().GetPoint("pick"); }},
    {"selection_set_name_in_use",
     [](CadFixture& f) {
       // The second name differs only in case, which still counts as the same name.
       f.doc->SelectionSets().Add("Myss");
       f.doc->SelectionSets().Add("MYSS");
     }},
    {"selection_set_used_after_delete",
     [](CadFixture& f) {
       SelectionSet set = f.doc->SelectionSets().Add("Myss");
       set.Delete();
       set.Highlight(true);
     }},
    {"linetype_missing_from_file", [](CadFixture& f) { f.doc->Linetypes().Load("NOWHERE", "revuruv.lin"); }},
    {"linetype_file_missing", [](CadFixture& f) { f.doc->Linetypes().Load("DASHED", "acad.lin"); }},
    {"default_entity", [](CadFixture&) { EntityObject().Layer("0"); }},
    {"default_text", [](CadFixture&) { TextObject().Height(3); }},
    {"default_model_space",
     [](CadFixture&) {
       ModelSpaceObject().AddText("a", {0, 0}, 3);
     }},
    {"default_utility", [](CadFixture&) { UtilityObject().GetPoint("pick"); }},
    {"default_text_style", [](CadFixture&) { TextStyleObject().fontFile("simfang.ttf"); }},
    {"erased_entity",
     [](CadFixture& f) {
       // The object outlives its entity: clearing the model space removes the handle it looks up,
       // so the next change must throw instead of writing elsewhere.
       PolylineObject square = f.Square(0, 0, 1);
       f.doc->Data().model_space.clear();
       square.SetWidth(0, 1, 1);
     }},
    {"template_nowhere", [](CadFixture& f) { f.app->Documents().Add("nowhere.dwt"); }},
    {"no_coordinates_of_text",
     [](CadFixture& f) {
       f.Model().AddText("a", {0, 0}, 3).Coordinates();
     }},
};

// Runs one row. An empty description means that either nothing was thrown or the error had no
// text, and both fail the test. An exception of another type is not caught here.
TEST_P(FailureRuleTest, ThrowsCadErrorWithADescription) {
  // Compared again at the end, so that a failed Documents().Add leaves no half-made document in
  // the list.
  const std::size_t before_docs = app->Document_List().size();
  std::string description;
  try {
    GetParam().run(*this);
  } catch (const Cad_Error& error) {
    description = error.Description();
  }
  EXPECT_FALSE(description.empty()) << "no Cad_Error";
  EXPECT_EQ(app->Document_List().size(), before_docs);
}

// Names each test after its row instead of its index, so a failure points at the rule.
INSTANTIATE_TEST_SUITE_P(Rules, FailureRuleTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each add has to check its arguments before it stores anything; otherwise a refused call would
// leave a broken entity in the drawing.
TEST_F(AutomationTest, FailedAddsLeaveModelSpaceUnchanged) {
  EXPECT_THROW(Model().AddText("", {0, 0}, 3), Cad_Error);
  EXPECT_THROW(Model().AddLightWeightPolyline({0, 0}), Cad_Error);
  EXPECT_THROW(Model().AddHatch(0, "nowhere", true), Cad_Error);
  EXPECT_THROW(Model().InsertBlock({0, 0}, "/nowhere/x.dwg", 1, 1, 1, 0), Cad_Error);
  EXPECT_TRUE(doc->Data().model_space.empty());
}

// Setting the layer shows that an object reaches its entity in paper space too, although
// Find_Entity gives positions in model space only and answers -1 here.
TEST_F(AutomationTest, PaperSpaceAddsToPaperSpace) {
  PolylineObject line = doc->PaperSpace().AddLightWeightPolyline({0, 0, 1, 1});
  line.Layer("0");
  EXPECT_EQ(doc->Data().paper_space.size(), 1u);
  EXPECT_TRUE(doc->Data().model_space.empty());
  EXPECT_EQ(doc->PaperSpace().Count(), 1);
  EXPECT_EQ(doc->Find_Entity(line.Handle()), -1);  // not a model-space entity
}

TEST_F(AutomationTest, HandleLookupFollowsDirectChangesToTheDrawing) {
  PolylineObject first = Square(0, 0, 1);
  PolylineObject second = Square(5, 5, 1);
  TextObject third = Model().AddText("x", {9, 9}, 2);
  auto& space = doc->Data().model_space;
  // Erased behind the document's back, with no call to tell it. Later entities move down by one,
  // so a remembered position for the second square would now point at the text.
  space.erase(space.begin());

  EXPECT_EQ(doc->Find_Entity(second.Handle()), 0);
  EXPECT_EQ(doc->Find_Entity(third.Handle()), 1);
  EXPECT_EQ(doc->Find_Entity(first.Handle()), -1);
  second.SetWidth(0, 2, 2);
  EXPECT_EQ(std::get<LwPolyline>(space[0]).vertices[0].start_width, 2);

  // Replacing the whole drawing also re-indexes.
  Drawing other;
  // Built by hand with its own handle, so after the assignment only "77" may be found and the old
  // handles must not resolve.
  LwPolyline kept;
  kept.props.handle = "77";
  kept.vertices = {Vertex{{0, 0}}, Vertex{{1, 0}}};
  other.model_space.push_back(kept);
  doc->Data() = other;
  EXPECT_EQ(doc->Find_Entity("77"), 0);
  EXPECT_EQ(doc->Find_Entity(second.Handle()), -1);
}

// Settling moves each entity once along the cycles of the new order: whatever the mix, the
// entities sent back come first in their own order and the rest follow in theirs.
TEST_F(AutomationTest, SettlingKeepsBothOrdersForAnyMix) {
  // Each letter is one square, b for sent back and f for left in front. The mixes include ones
  // already in order, all front and all back. For "fbfbfbbf" the squares end up as 1, 3, 5, 6, 0,
  // 2, 4, 7.
  const std::vector<std::string> mixes = {"bbff", "fbfbfbbf", "ffffb", "bfffffbbfbf", "ffff", "bbb"};
  for (const std::string& mix : mixes) {
    doc->Data().model_space.clear();
    std::vector<std::string> back, front;
    for (std::size_t i = 0; i < mix.size(); ++i) {
      const std::string handle = Square(static_cast<double>(i), 0, 1).Handle();
      (mix[i] == 'b' ? back : front).push_back(handle);
      if (mix[i] == 'b') doc->Send_To_Back(handle);
    }
    // The order is compared only after this call, once all squares of the mix have been made and
    // sent back.
    doc->Settle_Draw_Order();
    std::vector<std::string> expected = back;
    expected.insert(expected.end(), front.begin(), front.end());
    std::vector<std::string> order;
    for (const Entity& e : doc->Data().model_space) order.push_back(Handle_Of(e).str());
    EXPECT_EQ(order, expected) << mix;
  }
}

// Entities sent back go beneath the rest in their own order; objects made before still reach
// their own entity at its new place, and lookups by handle find the new places.
TEST_F(AutomationTest, SendToBackMovesEntitiesAndObjectsFollowThem) {
  PolylineObject first = Square(0, 0, 1);
  TextObject label = Model().AddText("a", {9, 9}, 2);
  PolylineObject fill = Square(5, 5, 1);
  PolylineObject other_fill = Square(7, 7, 1);
  // The later square is sent back first, yet it ends above the other fill: among entities sent
  // back, their order in the drawing counts, not the order of the calls.
  doc->Send_To_Back(other_fill.Handle());
  doc->Send_To_Back(fill.Handle());
  doc->Settle_Draw_Order();

  EXPECT_EQ(doc->Find_Entity(fill.Handle()), 0);
  EXPECT_EQ(doc->Find_Entity(other_fill.Handle()), 1);
  EXPECT_EQ(doc->Find_Entity(first.Handle()), 2);
  EXPECT_EQ(doc->Find_Entity(label.Handle()), 3);
  label.Height(4);
  first.SetWidth(0, 3, 3);
  EXPECT_EQ(std::get<Text>(doc->Data().model_space[3]).height, 4);
  EXPECT_EQ(std::get<LwPolyline>(doc->Data().model_space[2]).vertices[0].start_width, 3);
  // The fill now at the bottom holds the place the first square had. Its width is still 0, so the
  // write above followed the handle and not the old position.
  EXPECT_EQ(std::get<LwPolyline>(doc->Data().model_space[0]).vertices[0].start_width, 0);
}

// Winding the counter back by one makes the next handle it would give equal to one in use. The new
// square must get another, since objects find their entities by handle alone.
TEST_F(AutomationTest, NewHandlesNeverRepeatOnesAlreadyInTheDrawing) {
  LwPolyline read;
  read.props.handle = doc->Data().New_Handle();
  read.vertices = {Vertex{{0, 0}}, Vertex{{1, 0}}};
  doc->Data().model_space.push_back(read);
  doc->Data().next_handle -= 1;  // as a drawing read with a stale handle seed
  PolylineObject added = Square(0, 0, 1);
  EXPECT_NE(added.Handle(), read.props.handle);
}

// A command runs only when an Enter follows it, as a carriage return or a line feed. "Pending" has
// none in its own call and stays unset even after the next call, and other commands such as ZOOM
// leave the environment alone. Names match whatever their case, so the last value replaces the
// first under the key "MaxHatch".
TEST_F(AutomationTest, SendCommandKeepsSetenvValuesEndedByCarriageReturn) {
  doc->SendCommand(std::string("(setenv \"MaxHatch\" \"10000000\")") + '\r');
  doc->SendCommand("(setenv \"Pending\" \"1\")");               // no Enter yet: not run
  doc->SendCommand("ZOOM E\r( setenv \"maxhatch\" \"5\" )\n");  // the name as first spelt
  const auto& env = doc->Data().environment;
  EXPECT_EQ(env.size(), 1u);
  EXPECT_EQ(env.at("MaxHatch"), "5");
}

TEST_F(AutomationTest, SelectionSetsHoldPickedEntitiesUntilDeleted) {
  PolylineObject square = Square(0, 0, 1);
  SelectionSet set = doc->SelectionSets().Add("Myss");
  // The same entity given twice is held once, hence the count of 1.
  set.AddItems({square, square});
  set.Highlight(true);
  EXPECT_EQ(set.Count(), 1);
  EXPECT_EQ(doc->SelectionSets().Item("myss").Item(0).Handle(), square.Handle());
  EXPECT_TRUE(doc->selection_sets[0].highlighted);
  set.Delete();
  EXPECT_THROW(doc->SelectionSets().Item("Myss"), Cad_Error);
  // Deleting a set frees its name; without that a second run of the same selection would fail as a
  // name in use.
  EXPECT_NO_THROW(doc->SelectionSets().Add("Myss"));
}

// The stored name and dashes come from the file, not from the caller's spelling. In the elements a
// positive number is a dash, a negative one a gap and 0 a dot. Loading a linetype that is already
// there is an error, not a silent reload.
TEST_F(AutomationTest, LinetypeLoadReadsTheDefinitionOnce) {
  doc->Linetypes().Load("qfhx", "revuruv.lin");
  const Linetype* qfhx = doc->Data().Find_Linetype("QFHX");
  ASSERT_NE(qfhx, nullptr);
  EXPECT_EQ(qfhx->name, "Qfhx");
  EXPECT_EQ(qfhx->elements, (std::vector<double>{2, -1, 0, -1}));
  EXPECT_THROW(doc->Linetypes().Load("Qfhx", "revuruv.lin"), Cad_Error);
  // A path to the file works as well as a name on the support path.
  doc->Linetypes().Load("DASHED", support.File("lin/revuruv.lin"));
  EXPECT_EQ(doc->Linetypes().Item(doc->Linetypes().Count() - 1).Name, "DASHED");
}

TEST_F(AutomationTest, HatchPatternFollowsScaleAngleAndBoundary) {
  PolylineObject boundary = Square(0, 0, 4);  // closed by ending where it starts
  HatchObject hatch = Model().AddHatch(0, "SAND", true);
  hatch.PatternScale(10);
  hatch.PatternAngle(0.5);
  hatch.AppendOuterLoop({boundary});
  hatch.Layer("0");

  const Hatch& h = hatch.Get();
  ASSERT_EQ(h.loops.size(), 1u);
  // The square has five vertices, the last repeating the first; the loop keeps four, since a loop
  // is closed without the repeat.
  EXPECT_EQ(h.loops[0].points.size(), 4u);
  EXPECT_EQ(h.pattern_name, "sand");
  EXPECT_EQ(h.pattern_type, PatternType::Custom);
  EXPECT_TRUE(h.associative);

  // The expected lines are made from the unscaled pattern in one step. Scale and angle were set
  // one after the other on the hatch, so its lines are compared within a tolerance.
  const auto expected = Scale_Pattern(doc->Hatch_Pattern("sand"), 10, 0.5);
  ASSERT_EQ(h.pattern_lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(h.pattern_lines[i].angle, expected[i].angle, 1e-12);
    EXPECT_NEAR(h.pattern_lines[i].offset.x, expected[i].offset.x, 1e-9);
    EXPECT_NEAR(h.pattern_lines[i].offset.y, expected[i].offset.y, 1e-9);
    ASSERT_EQ(h.pattern_lines[i].dashes.size(), expected[i].dashes.size());
    for (std::size_t k = 0; k < expected[i].dashes.size(); ++k) {
      EXPECT_NEAR(h.pattern_lines[i].dashes[k], expected[i].dashes[k], 1e-9);
    }
  }
  hatch.Evaluate();
  // Evaluate is held to exact equality with the one-step result, so no rounding from the separate
  // changes may remain.
  EXPECT_EQ(hatch.Get().pattern_lines, expected);
  EXPECT_NO_THROW(hatch.Update());
}

// Hatches of one pattern, scale and angle share their lines; changing one hatch's scale leaves
// the others as they were.
TEST_F(AutomationTest, HatchesShareTheirPatternLinesUntilOneIsChanged) {
  PolylineObject boundary = Square(0, 0, 4);
  HatchObject first = Model().AddHatch(0, "SAND", true);
  HatchObject second = Model().AddHatch(0, "sand", true);
  const Hatch& one = first.Get();
  EXPECT_TRUE(one.pattern_lines.Shares_With(second.Get().pattern_lines));

  // The second hatch has to get lines of its own here; writing into the shared ones would rescale
  // the first hatch too.
  second.PatternScale(10);
  EXPECT_EQ(first.Get().pattern_lines, Scale_Pattern(doc->Hatch_Pattern("sand"), 1, 0));
  EXPECT_FALSE(first.Get().pattern_lines == second.Get().pattern_lines);

  // Both hatches now have scale 10 but got there separately. Evaluating them must bring them back
  // to one shared set of lines; each needs a boundary first, as Evaluate throws without one.
  first.PatternScale(10);
  for (HatchObject* hatch : {&first, &second}) {
    hatch->AppendOuterLoop({boundary});
    hatch->Evaluate();
  }
  EXPECT_TRUE(first.Get().pattern_lines.Shares_With(second.Get().pattern_lines));
  EXPECT_EQ(second.Get().pattern_lines, Scale_Pattern(doc->Hatch_Pattern("sand"), 10, 0));
}

// "solid" needs no pattern file and has no lines. The boundary both repeats its first point and is
// flagged closed, and still gives only four loop points.
TEST_F(AutomationTest, SolidHatchIsBuiltIn) {
  PolylineObject boundary = Square(0, 0, 2);
  boundary.Closed(true);
  HatchObject hatch = Model().AddHatch(0, "solid", false);
  hatch.AppendOuterLoop({boundary});
  hatch.Evaluate();
  EXPECT_TRUE(hatch.Get().solid);
  EXPECT_TRUE(hatch.Get().pattern_lines.empty());
  EXPECT_EQ(hatch.Get().loops[0].points.size(), 4u);  // the closing vertex is not doubled
}

// Adding a document makes it the active one, but references to earlier documents stay valid, so
// the first can be made active again through its old pointer.
TEST_F(AutomationTest, DocumentsAddMakesANumberedEmptyDrawingActive) {
  EXPECT_EQ(app->Documents().Count(), 1);
  EXPECT_EQ(doc->Name(), "Drawing1.dwg");
  Document& added = app->Documents().Add("acad.dwt");
  EXPECT_EQ(added.Name(), "Drawing2.dwg");
  EXPECT_EQ(&app->ActiveDocument(), &added);
  EXPECT_EQ(added.Data(), Drawing());
  app->Activate(*doc);
  EXPECT_EQ(&app->ActiveDocument(), doc);
}

// Attach only finds an application that has been started, while Start makes one with a single
// document or returns the one already running. Marking the host unavailable makes both throw, even
// with an application running.
TEST(HeadlessHostTest, AttachNeedsAStartedApplicationAndUnavailableFailsBoth) {
  HeadlessHost host;
  EXPECT_THROW(host.Attach(), Cad_Error);
  Application& started = host.Start();
  EXPECT_EQ(&host.Attach(), &started);
  EXPECT_EQ(&host.Start(), &started);  // no second application
  EXPECT_EQ(started.Documents().Count(), 1);
  host.Set_Unavailable(true);
  EXPECT_THROW(host.Attach(), Cad_Error);
  EXPECT_THROW(host.Start(), Cad_Error);

  // An application built directly has no document yet, so asking for the active one throws.
  Application empty;
  EXPECT_THROW(empty.ActiveDocument(), Cad_Error);
}

// An old-style 2D polyline returns three numbers per vertex, here 9 for 3 vertices with z = 0,
// where a lightweight polyline returns pairs. Code that steps through the coordinates must look at
// ObjectName to choose its stride.
TEST_F(AutomationTest, CoordinatesOfA2dPolylineCarryZ) {
  Polyline2d old;
  old.props.handle = "2D";
  old.vertices = {Vertex{{1, 2}}, Vertex{{3, 4}}, Vertex{{5, 6}}};
  doc->Data().model_space.push_back(old);
  EntityObject picked(doc, "2D");
  EXPECT_EQ(picked.ObjectName(), "AcDb2dPolyline");
  EXPECT_EQ(picked.Coordinates(), (std::vector<double>{1, 2, 0, 3, 4, 0, 5, 6, 0}));
}

}  // namespace
}  // namespace vever::cadhost
