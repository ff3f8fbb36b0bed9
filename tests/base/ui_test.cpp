/*
 * Checks that RecordingUi logs the calls made on it and answers questions from a script. Answers
 * are queued before the questions come, are used up in the order queued, and give way to defaults
 * when none is left.
 */
#include "base/ui.h"

#include <gtest/gtest.h>

namespace vever::base {
namespace {

using Event = RecordingUi::Event;

TEST(RecordingUi, RecordsEverythingInOrder) {
  RecordingUi ui;
  ui.Show_Message("剖面文件不存在", MessageIcon::Information, "提示");
  ui.Set_Focus("txt_zppath");
  ui.Bring_To_Front("AutoCAD");
  ui.Show_Message("done");
  const std::vector<Event> expected = {
      {Event::Kind::Message, "剖面文件不存在", "提示", MessageIcon::Information},
      {Event::Kind::Focus, "txt_zppath", "", MessageIcon::None},
      {Event::Kind::Front, "AutoCAD", "", MessageIcon::None},
      {Event::Kind::Message, "done", "", MessageIcon::None},
  };
  EXPECT_EQ(ui.Events(), expected);
  // Messages keeps the texts of the message events and leaves out focus and window changes.
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"剖面文件不存在", "done"}));
  ui.Clear();
  EXPECT_TRUE(ui.Events().empty());
}

TEST(RecordingUi, PlaysBackAnswersThenFallsBack) {
  RecordingUi ui;
  ui.Queue_Input({false, "12"});
  ui.Queue_Input({true, ""});
  ui.Queue_Yes_No(true);

  EXPECT_EQ(ui.Ask_Input("层数", "输入", "3").text, "12");
  EXPECT_TRUE(ui.Ask_Input("层数", "输入", "3").cancelled);
  // Both queued inputs are used up, so the offered default "3" comes back as if accepted. The
  // second yes/no question below falls back to no.
  const InputAnswer unscripted = ui.Ask_Input("层数", "输入", "3");
  EXPECT_FALSE(unscripted.cancelled);
  EXPECT_EQ(unscripted.text, "3");

  EXPECT_TRUE(ui.Ask_Yes_No("继续?"));
  EXPECT_FALSE(ui.Ask_Yes_No("继续?"));

  // Three inputs and two yes/no questions: unscripted ones are logged too.
  ASSERT_EQ(ui.Events().size(), 5u);
  EXPECT_EQ(ui.Events()[0], (Event{Event::Kind::Input, "层数", "输入", MessageIcon::None}));
  EXPECT_EQ(ui.Events()[3], (Event{Event::Kind::YesNo, "继续?", "", MessageIcon::Question}));
  EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
}  // namespace vever::base
