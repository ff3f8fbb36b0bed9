/*
 * Tests how a session attaches to a CAD host, prepares a drawing and draws texts in it.
 * Open_Session starts the host or joins the running one, fills the session's pointers and applies
 * a setup of styles, layers and commands; the layer, linetype and text routines then work on the
 * drawing held in the session. Errors take two ways: a host that cannot start is shown through the
 * ui, while a failing step goes to the session's report_failure callback. The routines therefore
 * need an opened session to have any effect.
 */
#include "cadhost/session.h"

#include <gtest/gtest.h>

#include "base/ui.h"
#include "cadhost/cad_fixture.h"

namespace vever::cadhost {
namespace {

// Each test gets a fresh headless host and a session that is wired to it but not yet opened. Only
// the step name of a failure is kept, so tests compare names and not message texts.
class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    session.host = &host;
    session.report_failure = [this](const std::string& step, const std::string&) {
      failures.push_back(step);
    };
  }

  // Needs a model space that is not empty and ends in a Text; std::get throws if the last entity
  // is of another kind.
  const Text& Last_Text() { return std::get<Text>(session.acad_doc->Data().model_space.back()); }

  HeadlessHost host;
  CadSession session;
  base::RecordingUi ui;
  std::vector<std::string> failures;
};

// The setup names layer "0", which the drawing already has. It must not appear twice, and it keeps
// its place before the new layers.
TEST_F(SessionTest, OpenPreparesTheStylesLayersAndCommandsOfItsSetup) {
  const SessionSetup setup{{{"TITLE", "stxinwei.ttf"}, {"BODY", "simfang.ttf"}},
                           {"frame", "0", "notes"},
                           {"(setenv \"MaxHatch\" \"500\")\r"}};
  Open_Session(session, ui, setup);
  ASSERT_NE(session.acad_doc, nullptr);
  const Drawing& d = session.acad_doc->Data();

  std::vector<std::pair<std::string, std::string>> styles;
  for (const auto& style : d.text_styles) styles.emplace_back(style.name, style.font_file);
  EXPECT_EQ(styles, (std::vector<std::pair<std::string, std::string>>{
                        {"Standard", "txt"}, {"TITLE", "stxinwei.ttf"}, {"BODY", "simfang.ttf"}}));
  std::vector<std::string> layers;
  for (const auto& layer : d.layers) layers.push_back(layer.name);
  EXPECT_EQ(layers, (std::vector<std::string>{"0", "frame", "notes"}));
  EXPECT_EQ(d.active_layer, "notes") << "the last layer stays current";
  EXPECT_EQ(d.active_text_style, "BODY") << "the last style becomes active";
  // The setup's command was carried out and not just stored: its setenv expression left the value
  // in the drawing's environment.
  EXPECT_EQ(d.environment.at("MaxHatch"), "500");
  EXPECT_TRUE(session.acad_app->Visible());
  EXPECT_TRUE(session.model_space);
  EXPECT_TRUE(session.paper_space.Is_Paper_Space());
  EXPECT_EQ(session.acad_prefs, &session.acad_app->Preferences());
  EXPECT_TRUE(ui.Events().empty());
  EXPECT_TRUE(failures.empty());
}

TEST_F(SessionTest, AnEmptySetupOnlyAttaches) {
  Open_Session(session, ui);
  ASSERT_NE(session.acad_doc, nullptr);
  const Drawing& d = session.acad_doc->Data();
  EXPECT_EQ(d.text_styles.size(), 1u);
  EXPECT_EQ(d.layers.size(), 1u);
  EXPECT_TRUE(d.environment.empty());
  EXPECT_TRUE(failures.empty());
}

// The test starts the application itself, so a start count of 1 means that neither Open_Session
// started another.
TEST_F(SessionTest, OpenAttachesToTheRunningApplication) {
  Application& running = host.Start();
  Open_Session(session, ui, testing::kSessionSetup);
  Open_Session(session, ui, testing::kSessionSetup);
  EXPECT_EQ(session.acad_app, &running);
  EXPECT_EQ(host.Start_Count(), 1);
  // A second session creates nothing twice.
  EXPECT_EQ(session.acad_doc->Data().text_styles.size(), 6u);
  EXPECT_EQ(session.acad_doc->Data().layers.size(), 6u);
}

TEST_F(SessionTest, UnavailableHostShowsTheStartErrorAndKeepsTheOldSession) {
  Open_Session(session, ui, testing::kSessionSetup);
  Document* before = session.acad_doc;
  // The first opening succeeded, so the session holds a valid document. The failed second one must
  // leave that pointer alone.
  host.Set_Unavailable(true);
  Open_Session(session, ui, testing::kSessionSetup);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"The CAD host cannot be started"}));
  EXPECT_EQ(session.acad_doc, before);
}

TEST_F(SessionTest, WithoutADrawingTheSessionObjectsStayUnsetAndEnsureDrawingAddsOne) {
  Application& app = host.Start();
  // Leaves the application running with no document, so attaching works but there is nothing to
  // prepare.
  app.Document_List().clear();
  Open_Session(session, ui, testing::kSessionSetup);
  EXPECT_EQ(session.acad_doc, nullptr);
  EXPECT_FALSE(session.model_space);
  EXPECT_FALSE(failures.empty());
  Add_Center_Text(session, {0, 0}, "lost");  // fails quietly

  // Adds a drawing only when there is none: the count goes from 0 to 1 here and stays at 1 on the
  // second call below.
  Ensure_Drawing(session, ui, testing::kSessionSetup);
  EXPECT_EQ(app.Documents().Count(), 1);
  Open_Session(session, ui, testing::kSessionSetup);
  ASSERT_NE(session.acad_doc, nullptr);
  EXPECT_EQ(session.acad_doc->Data().active_text_style, "FST");
  Ensure_Drawing(session, ui, testing::kSessionSetup);
  EXPECT_EQ(app.Documents().Count(), 1);
}

TEST_F(SessionTest, SetLayerKeepsTheActiveLayerWhenTheAddFails) {
  Open_Session(session, ui, testing::kSessionSetup);
  Set_Layer(session, "zk");
  // The name is refused when the layer is added, so the step that would make it current must not
  // take effect.
  Set_Layer(session, "bad|name");
  EXPECT_EQ(session.acad_doc->Data().active_layer, "zk");
  // Layer names match in any case, and the active name keeps its first spelling.
  Set_Layer(session, "ZK");
  EXPECT_EQ(session.acad_doc->Data().active_layer, "zk");
}

TEST_F(SessionTest, LoadLinetypeSkipsANameLoadedInAnyCase) {
  vever::testing::TempFolder support;
  support.Write("lin/revuruv.lin", "*Qfhx,other\nA,9,-9\n*DASHED,d\nA,.5,-.25\n");
  host.Set_Support_Paths({support.Path()});
  Open_Session(session, ui, testing::kSessionSetup);
  Drawing& d = session.acad_doc->Data();
  // Differs on purpose from the file's 9,-9: if the loader replaced the linetype, the elements
  // checked below would change.
  d.linetypes.push_back(Linetype{"Qfhx", "already here", {1, -1}});

  Load_Linetype(session, "qfhx", "revuruv.lin");
  EXPECT_EQ(d.Find_Linetype("qfhx")->elements, (std::vector<double>{1, -1}));
  Load_Linetype(session, "dashed", "revuruv.lin");
  ASSERT_NE(d.Find_Linetype("DASHED"), nullptr);
  Load_Linetype(session, "NOWHERE", "missing.lin");  // ignored
  // A second Qfhx, or an entry for the missing file, would raise this count.
  EXPECT_EQ(d.linetypes.size(), 5u);
}

TEST_F(SessionTest, StyledAndCenterTextsAreCentredOnThePoint) {
  Open_Session(session, ui, testing::kSessionSetup);
  Add_Styled_Text(session, {10, 20}, "剖面图", 7, 0.9, "LSH");
  EXPECT_EQ(Last_Text().style, "LSH");
  EXPECT_EQ(Last_Text().height, 7);
  EXPECT_EQ(Last_Text().halign, HAlign::Center);
  // A centred text is placed by its alignment point, so that is the field to compare with the
  // point passed in.
  EXPECT_EQ(Last_Text().alignment_point, (Point{10, 20}));
  EXPECT_EQ(Last_Text().width_factor, 0.9);

  Add_Center_Text(session, {1, 2}, "ZK1");
  EXPECT_EQ(Last_Text().style, "FST");
  EXPECT_EQ(Last_Text().height, 3);
  EXPECT_EQ(Last_Text().width_factor, 0.8);
  EXPECT_EQ(Last_Text().alignment_point, (Point{1, 2}));
}

TEST_F(SessionTest, FirstFailingStepEndsATextRoutine) {
  Open_Session(session, ui, testing::kSessionSetup);
  // The entity is created before its style is set, so an unknown style leaves a text in the
  // drawing. The steps after it, alignment and width factor, are not reached.
  Add_Styled_Text(session, {10, 20}, "title", 7, 0.9, "NOSTYLE");
  // The text stays as created: active style, left aligned, width factor 1.
  EXPECT_EQ(Last_Text().style, "FST");
  EXPECT_EQ(Last_Text().halign, HAlign::Left);
  EXPECT_EQ(Last_Text().width_factor, 1.0);
  EXPECT_EQ(failures, (std::vector<std::string>{"Add_Styled_Text"}));

  const std::size_t count = session.acad_doc->Data().model_space.size();
  // An empty string adds no entity, so the count must not move.
  Add_Fit_Text(session, {0, 0}, "", 12, 10);
  EXPECT_EQ(session.acad_doc->Data().model_space.size(), count);
}

TEST_F(SessionTest, FitTextWidthFollowsTheCharacterCount) {
  Open_Session(session, ui, testing::kSessionSetup);
  // The calls pass 12 and 10, and the factor drops just past each: 10 characters give 0.8, 11 and
  // 12 give 0.65, 13 give 0.45. Characters count, not bytes; the first text has 30 bytes and would
  // otherwise get 0.45.
  const struct {
    std::string text;
    double width_factor;
  } cases[] = {
      {"一二三四五六七八九十", 0.8},  // 10 characters, 30 bytes
      {"一二三四五六七八九十a", 0.65},
      {"abcdefghijkl", 0.65},
      {"一二三四五六七八九十一二三", 0.45},
  };
  for (const auto& c : cases) {
    Add_Fit_Text(session, {5, 5}, c.text, 12, 10);
    EXPECT_EQ(Last_Text().width_factor, c.width_factor) << c.text;
    EXPECT_EQ(Last_Text().halign, HAlign::Center);
    EXPECT_EQ(Last_Text().height, 3);
  }
}

}  // namespace
}  // namespace vever::cadhost
