/*
 * Checks the state of a new drawing once a session has been opened on it: text styles, layers, the
 * active layer and style, and the hatch limit. Ensure_Drawing runs first, then Open_Cad_Session
 * sets up the document that the test reads.
 */
#include "draw/profile_session.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cadhost/automation/automation.h"

namespace vever::draw {
namespace {

TEST(ProfileSessionTest, OpensWithTheProfileStylesLayersAndHatchLimit) {
  cadhost::HeadlessHost host;
  cadhost::CadSession session;
  // The session keeps only a pointer, so the host is declared before it and outlives it.
  session.host = &host;
  base::RecordingUi ui;
  Ensure_Drawing(session, ui);
  Open_Cad_Session(session, ui);
  ASSERT_NE(session.acad_doc, nullptr);
  const cadhost::Drawing& d = session.acad_doc->Data();

  std::vector<std::pair<std::string, std::string>> styles;
  for (const auto& style : d.text_styles) styles.emplace_back(style.name, style.font_file);
  // Compared as a whole list, so a missing, extra, repeated or reordered style fails.
  EXPECT_EQ(styles, (std::vector<std::pair<std::string, std::string>>{{"Standard", "txt"},
                                                                      {"LSH", "simli.ttf"},
                                                                      {"HWXW", "stxinwei.ttf"},
                                                                      {"KSH", "simkai.ttf"},
                                                                      {"ST", "simfang.ttf"},
                                                                      {"FST", "simfang.ttf"}}));
  std::vector<std::string> layers;
  for (const auto& layer : d.layers) layers.push_back(layer.name);
  EXPECT_EQ(layers, (std::vector<std::string>{"0", "1", "2", "3", "孔深高程", "zk"}));
  // Layer 0 is active although others follow it in the list, whereas the active text style is the
  // last one.
  EXPECT_EQ(d.active_layer, "0");
  EXPECT_EQ(d.active_text_style, "FST");
  EXPECT_EQ(d.environment.at("MaxHatch"), "10000000");
  EXPECT_TRUE(ui.Events().empty());
}

}  // namespace
}  // namespace vever::draw
