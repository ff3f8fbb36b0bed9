// A drawing built through the automation operations as the drawing commands use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/ui.h"
#include "cadhost/cad_fixture.h"
#include "cadhost/session.h"

namespace vever::cadhost {
namespace {

using testing::CadFixture;

// The fixture's support folder starts with pattern and linetype files only, so each test here
// writes the block file it inserts.
class InsertBlockTest : public CadFixture {};

// The path asked for ends in KR_GC_H.dwg, but the folder holds only kr_gc_h.DXF. The insertion
// must find that file despite the other extension and letter case, and the block takes its
// spelling from the path asked for, not from the file on disk.
TEST_F(InsertBlockTest, ReadsTheDxfBesideADwgPathAndNamesTheBlockAfterTheFile) {
  support.Write("tq/kr_gc_h.DXF", testing::kSymbolDxf);
  BlockRefObject ref = Model().InsertBlock({100, 50}, support.File("tq/KR_GC_H.dwg"), 6, 10, 10, 0);

  EXPECT_EQ(ref.ObjectName(), "AcDbBlockReference");
  EXPECT_EQ(ref.Get().block_name, "KR_GC_H");
  EXPECT_EQ(ref.Get().insertion, (Point{100, 50}));
  EXPECT_EQ(ref.Get().x_scale, 6);
  const Drawing& d = doc->Data();
  const BlockDef* block = d.Find_Block("KR_GC_H");
  ASSERT_NE(block, nullptr);
  // The base point comes from $INSBASE in the header of the inserted file, not from the insertion
  // point.
  EXPECT_EQ(block->base, (Point{5, 2.5}));
  ASSERT_EQ(block->entities.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<Line>(block->entities[0]));
  EXPECT_TRUE(std::holds_alternative<Circle>(block->entities[1]));
  for (const auto& style : d.text_styles) EXPECT_FALSE(style.name.empty());
  const Layer* symb = d.Find_Layer("SYMB");
  ASSERT_NE(symb, nullptr);
  EXPECT_EQ(symb->color, 3);

  std::set<std::string> handles;
  for (const auto& e : block->entities) handles.insert(Props_Of(e).handle);
  for (const auto& e : d.model_space) handles.insert(Props_Of(e).handle);
  // Two entities in the block and one reference in model space make three. The symbol file gives
  // its entities no handles, so they are assigned on insertion and must differ across both lists.
  // An empty handle would still count as one distinct value, hence the separate check for it.
  EXPECT_EQ(handles.size(), 3u);
  EXPECT_EQ(handles.count(""), 0u);
}

TEST_F(InsertBlockTest, ADwgFileThatIsNotDxfGivesWayToItsDxf) {
  // The explicit length of 14 keeps the two NUL bytes and what follows; built from the literal
  // alone, the string would end after AC1018.
  support.Write("tq/sw.dwg", std::string("AC1018\0\0binary", 14));
  support.Write("tq/sw.dxf", testing::kSymbolDxf);
  EXPECT_EQ(Model().InsertBlock({0, 0}, support.File("tq/sw.dwg"), 1, 1, 1, 0).Get().block_name, "sw");
}

TEST_F(InsertBlockTest, ADefinedBlockIsReusedWithoutReadingTheFileAgain) {
  const std::string path = support.Write("tq/KR_BG_1.dxf", testing::kSymbolDxf);
  Model().InsertBlock({0, 0}, path, 1, 1, 1, 0);
  // With the file gone, the second insertion can succeed only from the definition already in the
  // drawing, which leaves one block and two references.
  std::filesystem::remove(path);
  BlockRefObject again = Model().InsertBlock({10, 0}, path, 1, 1, 1, 0);
  EXPECT_EQ(again.Get().block_name, "KR_BG_1");
  EXPECT_EQ(doc->Data().blocks.size(), 1u);
  EXPECT_EQ(doc->Data().model_space.size(), 2u);
}

TEST_F(InsertBlockTest, AFileThatIsNoUsableDrawingFails) {
  // The LINE breaks off after group code 10 with no value, so reading fails. The error must come
  // before the drawing is touched: neither a definition nor a reference may stay behind.
  const std::string path = support.Write("tq/bad.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n");
  EXPECT_THROW(Model().InsertBlock({0, 0}, path, 1, 1, 1, 0), Cad_Error);
  EXPECT_TRUE(doc->Data().blocks.empty());
  EXPECT_TRUE(doc->Data().model_space.empty());
}

TEST(TemplateTest, AnAcadTemplateOnTheSupportPathIsRead) {
  vever::testing::TempFolder support;
  support.Write("acad.dxf", testing::kSymbolDxf);
  Application app;
  // The search path has to be set before Add, which looks for the template there and accepts
  // acad.dxf for acad.dwt. The new document still gets a name of its own.
  app.Preferences().support_paths = {support.Path()};
  Document& doc = app.Documents().Add("acad.dwt");
  EXPECT_EQ(doc.Data().model_space.size(), 2u);
  EXPECT_NE(doc.Data().Find_Layer("SYMB"), nullptr);
  EXPECT_EQ(doc.Name(), "Drawing1.dwg");
}

using BuildDocumentTest = testing::SessionFixture;

TEST_F(BuildDocumentTest, CommandsBuildADrawingThroughTheHost) {
  Start_Drawing();

  ModelSpaceObject& model = session.model_space;
  PolylineObject column = model.AddLightWeightPolyline({8, 100, 8, 60, 12, 60, 12, 100});
  // Four vertices without a closing one make three segments, numbered 0 to 2.
  for (int segment = 0; segment < 3; ++segment) column.SetWidth(segment, 0.2, 0.2);
  PolylineObject terrain = model.AddLightWeightPolyline({0, 90, 50, 95, 100, 92});
  terrain.Linetype("QFHX");
  terrain.color(1);

  PolylineObject boundary = model.AddLightWeightPolyline({12, 100, 12, 80, 8, 80, 8, 100, 12, 100});
  HatchObject hatch = model.AddHatch(0, "sand", true);
  hatch.PatternScale(10);
  hatch.AppendOuterLoop({boundary});
  hatch.color(2);
  hatch.Layer("zk");
  hatch.Evaluate();
  hatch.Update();
  model.InsertBlock({10, 100}, support.File("tq/KR_SW.dwg"), 6, 10, 10, 0);

  EXPECT_TRUE(ui.Events().empty());
  const Drawing& d = session.acad_doc->Data();
  // In draw order: two texts from Start_Drawing, column, terrain, boundary, hatch, block
  // reference. The indexes below rely on this order.
  ASSERT_EQ(d.model_space.size(), 7u);
  const auto& title = std::get<Text>(d.model_space[0]);
  EXPECT_EQ(title.style, "HWXW");
  EXPECT_EQ(title.props.layer, "zk");
  EXPECT_EQ(std::get<Text>(d.model_space[1]).width_factor, 0.8);
  EXPECT_EQ(std::get<LwPolyline>(d.model_space[2]).vertices[2].start_width, 0.2);
  // The linetype was set as QFHX, but the entity stores the name as the table spells it.
  EXPECT_EQ(std::get<LwPolyline>(d.model_space[3]).props.linetype, "Qfhx");
  EXPECT_EQ(d.Find_Linetype("qfhx")->elements, (std::vector<double>{2, -1, 0, -1}));
  const auto& h = std::get<Hatch>(d.model_space[5]);
  EXPECT_EQ(h.loops.size(), 1u);
  ASSERT_EQ(h.pattern_lines.size(), 2u);
  // The second line of the sand pattern has dashes 2,-1, and the pattern scale of 10 turns the 2
  // into 20.
  EXPECT_NEAR(h.pattern_lines[1].dashes[0], 20, 1e-12);
  EXPECT_EQ(std::get<BlockRef>(d.model_space[6]).block_name, "KR_SW");
  EXPECT_NE(d.Find_Block("KR_SW"), nullptr);
  EXPECT_EQ(d.environment.at("MaxHatch"), "10000000");
}

}  // namespace
}  // namespace vever::cadhost
