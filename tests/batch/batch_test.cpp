// vever batch on small collections of copies of the example: failures stay with their profile,
// current outputs are skipped, shards split a collection, manifests, names no shell may read.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "batch/profile_set.h"
#include "cadhost/dxf/dxf_reader.h"
#include "cli/batch_command.h"
#include "common/normalised_drawing.h"
#include "common/temp_folder.h"

namespace vever::batch {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Builds collections of example copies in a scratch folder, runs the batch command on them in this
// process and reads back the summary it wrote. gtest makes a new fixture for each test, so no test
// finds outputs of another to skip.
class BatchTest : public ::testing::Test {
 protected:
  // The example profile under `folder`/profile with the stem `stem`, its holes in `folder`/boreholes.
  std::string Add_Profile(const std::string& folder, const std::string& stem = "ZB1-1") {
    const fs::path root = fs::path(scratch_.Path()) / folder;
    fs::create_directories(root / "profile");
    for (const auto& entry : fs::directory_iterator(std::string(VEVER_SOURCE_DIR) + "/examples/profile")) {
      const std::string name = entry.path().filename().string();
      // Everything from the first dot is kept, so ZB1-1.PM becomes stem.PM and the files beside it
      // still share one stem. Each source name needs a dot, as substr throws on npos. Neither copy
      // here overwrites, so a folder can take one profile only.
      fs::copy_file(entry.path(), root / "profile" / (stem + name.substr(name.find('.'))));
    }
    fs::copy(std::string(VEVER_SOURCE_DIR) + "/examples/boreholes", root / "boreholes",
             fs::copy_options::recursive);
    return (root / "profile" / (stem + ".PM")).string();
  }

  int Batch(Args args) {
    // The common options follow the test's own. A case passing --jobs 0 therefore also carries
    // --jobs 2, and is still expected to be refused. The settings file lies in the scratch folder,
    // which keeps a user's settings out of the result.
    args.insert(args.end(), {"--out", Out(), "--settings", scratch_.File("settings.ini"), "--support",
                             VEVER_SUPPORT_BUILD_DIR, "--jobs", "2"});
    std::ostringstream out;
    // Cleared so that err_ holds the messages of the latest run alone.
    err_.str("");
    return cli::Run_Batch_Command(args, out, err_, VEVER_BINARY);
  }

  // What follows the profile on each row of a summary, by the profile's path in the scratch folder.
  std::map<std::string, std::string> Rows(const std::string& name = "summary.csv") {
    std::map<std::string, std::string> rows;
    std::istringstream in(scratch_.Read("out/" + name));
    std::string line;
    std::getline(in, line);
    // The tests pick fields by position, so a changed column order has to show up here first.
    EXPECT_EQ(line, "profile,status,entities,errors,warnings,notes,seconds,message");
    while (std::getline(in, line)) {
      std::string profile = line.substr(0, line.find(','));
      // A quoted path may contain commas, so it ends at the closing quote instead. Doubled quotes
      // inside a path are not handled.
      if (line.starts_with('"')) profile = line.substr(1, line.find('"', 1) - 1);
      // The search for the separating comma starts behind the path, plus two for its quotes. In
      // "a,b.PM",drawn the path has 6 characters, the search starts at 8, and the rest begins with
      // drawn. Keys are relative to the scratch folder, such as col/good/profile/ZB1-1.PM.
      rows[fs::path(profile).lexically_relative(scratch_.Path()).string()] =
          line.substr(line.find(',', profile.size() + (line.starts_with('"') ? 2 : 0)) + 1);
    }
    return rows;
  }

  // Status of each profile in a summary.
  std::map<std::string, std::string> Summary(const std::string& name = "summary.csv") {
    std::map<std::string, std::string> statuses;
    for (const auto& [profile, rest] : Rows(name)) statuses[profile] = rest.substr(0, rest.find(','));
    return statuses;
  }

  std::string Out() const { return scratch_.File("out"); }
  // True only when all three output formats exist.
  bool Drawn(const std::string& output) const {
    for (const char* extension : {".dxf", ".png", ".pdf"})
      if (!fs::exists(Out() + "/" + output + extension)) return false;
    return true;
  }

  vever::testing::TempFolder scratch_{"vever_batch"};
  std::ostringstream err_;
};

TEST_F(BatchTest, BrokenProfileFailsAloneThenCurrentOutputsAreSkipped) {
  Add_Profile("col/good");
  const std::string broken = Add_Profile("col/broken");
  // Replaces just the parameter file; the other files of this copy stay intact.
  scratch_.Write("col/broken/profile/ZB1-1.PM", "garbage\r\n");
  const std::string good = "col/good/profile/ZB1-1.PM", bad = "col/broken/profile/ZB1-1.PM";

  // Exit code 1 says that a profile failed, although the other one was drawn.
  EXPECT_EQ(Batch({scratch_.File("col")}), 1) << err_.str();
  EXPECT_TRUE(Drawn("good/profile/ZB1-1"));
  EXPECT_FALSE(fs::exists(Out() + "/broken/profile/ZB1-1.dxf"));
  // A failed profile leaves no drawing, but its log remains to tell why.
  EXPECT_TRUE(fs::exists(Out() + "/broken/profile/ZB1-1.log"));
  EXPECT_EQ(Summary(), (std::map<std::string, std::string>{{bad, "failed"}, {good, "drawn"}}));
  EXPECT_NE(scratch_.Read("out/summary.json").find("\"failed\":1"), std::string::npos);

  // The failed profile is tried again rather than skipped, and the exit code stays 1.
  EXPECT_EQ(Batch({scratch_.File("col")}), 1);
  EXPECT_EQ(Summary(), (std::map<std::string, std::string>{{bad, "failed"}, {good, "skipped"}}));

  fs::remove_all(scratch_.File("col/broken"));
  EXPECT_EQ(Batch({scratch_.File("col")}), 0);
  // The summary describes the latest run, so the removed profile is gone from it.
  EXPECT_EQ(Summary(), (std::map<std::string, std::string>{{good, "skipped"}}));
  EXPECT_EQ(Batch({scratch_.File("col"), "--force"}), 0);
  EXPECT_EQ(Summary(), (std::map<std::string, std::string>{{good, "drawn"}}));

  // A hole file changed after the drawing makes it stale.
  fs::last_write_time(scratch_.File("col/good/boreholes/ZK1.-c"),
                      fs::last_write_time(Out() + "/good/profile/ZB1-1.pdf") + std::chrono::seconds(1));
  // The hole file was dated one second after the PDF, so the result does not hang on how finely
  // the file system keeps time.
  EXPECT_EQ(Batch({scratch_.File("col")}), 0);
  EXPECT_EQ(Summary(), (std::map<std::string, std::string>{{good, "drawn"}}));
}

TEST_F(BatchTest, EachProfileHasTheFindingsOfItsOwnCheck) {
  // errors, warnings, notes of each profile's data check: a clean copy, one whose .PM is
  // unreadable (five empty parameters), and copies with one and two stray hole files.
  for (const char* folder : {"col/a", "col/b", "col/c", "col/d", "col/e"}) Add_Profile(folder);
  scratch_.Write("col/b/profile/ZB1-1.PM", "garbage\r\n");
  // Each stray is a valid hole file under a name foreign to the copied profile, and each one adds
  // one note.
  for (const char* stray : {"col/c/boreholes/ZK99.ZK", "col/e/boreholes/ZK98.ZK", "col/e/boreholes/ZK99.ZK"})
    fs::copy_file(scratch_.File("col/a/boreholes/ZK1.ZK"), scratch_.File(stray));
  scratch_.Write("quick.recipe", "draw\n");
  EXPECT_EQ(Batch({scratch_.File("col"), "--recipe", scratch_.File("quick.recipe")}), 1) << err_.str();
  std::map<std::string, std::string> findings;
  for (const auto& [profile, rest] : Rows()) {
    std::istringstream fields(rest);
    std::string status, entities, errors, warnings, notes;
    // entities is read only to keep the fields after it in step; its value is not compared.
    for (std::string* field : {&status, &entities, &errors, &warnings, &notes})
      std::getline(fields, *field, ',');
    // The search starts at 4, behind "col/", so col/c/profile/ZB1-1.PM gives the key col/c, here
    // with the value "drawn 0,0,1".
    findings[profile.substr(0, profile.find('/', 4))] = status + " " + errors + "," + warnings + "," + notes;
  }
  EXPECT_EQ(findings, (std::map<std::string, std::string>{{"col/a", "drawn 0,0,0"},
                                                          {"col/b", "failed 5,0,0"},
                                                          {"col/c", "drawn 0,0,1"},
                                                          {"col/d", "drawn 0,0,0"},
                                                          {"col/e", "drawn 0,0,2"}}));
}

TEST_F(BatchTest, TwoShardsDrawTheWholeSetOnce) {
  for (const char* folder : {"col/a", "col/b", "col/c"}) Add_Profile(folder);
  scratch_.Write("quick.recipe", "draw\n");
  const Args common{scratch_.File("col"), "--recipe", scratch_.File("quick.recipe")};
  Args first = common, second = common;
  first.insert(first.end(), {"--shard", "0/2"});
  second.insert(second.end(), {"--shard", "1/2"});
  ASSERT_EQ(Batch(first), 0) << err_.str();
  ASSERT_EQ(Batch(second), 0) << err_.str();
  // Each shard has a summary of its own, so the second run does not replace the rows of the first.
  std::map<std::string, std::string> all = Summary("summary-0-of-2.csv");
  const auto other = Summary("summary-1-of-2.csv");
  EXPECT_EQ(all.size(), 2u);
  // emplace reports false for a key already present, which catches a profile drawn by both shards.
  // Two rows plus one new one make the three profiles.
  for (const auto& [profile, status] : other) EXPECT_TRUE(all.emplace(profile, status).second) << profile;
  EXPECT_EQ(all.size(), 3u);
  for (const char* output : {"a/profile/ZB1-1", "b/profile/ZB1-1", "c/profile/ZB1-1"})
    EXPECT_TRUE(Drawn(output));
}

TEST(ShardTest, EveryProfileInExactlyOneShard) {
  std::vector<BatchProfile> profiles(7);
  for (std::size_t i = 0; i < profiles.size(); ++i) profiles[i].output = std::to_string(i);
  // Fewer shards than profiles, as many, and more; with 9 shards for 7 profiles some stay empty.
  for (const int count : {1, 3, 7, 9}) {
    std::vector<std::string> seen;
    for (int index = 0; index < count; ++index)
      for (const BatchProfile& p : Take_Shard(profiles, index, count)) seen.push_back(p.output);
    // Shards need not be consecutive runs, so order is removed before comparing. A profile lost or
    // taken twice still changes the list.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"})) << count;
  }
}

TEST_F(BatchTest, ManifestPathsAreRelativeToTheManifest) {
  Add_Profile("set/one");
  Add_Profile("set/two");
  // The first row sets every column. The second leaves title, number and output empty, so its
  // drawing goes to the profile's own path, two/profile/ZB1-1.
  scratch_.Write("set/manifest.csv",
                 "profile,boreholes,title,number,output\n"
                 "one/profile/ZB1-1.PM,one/boreholes,一号勘探线剖面,图-07,sheets/first\n"
                 "two/profile/ZB1-1.PM,two/boreholes,,,\n");
  ASSERT_EQ(Batch({scratch_.File("set/manifest.csv"), "--book", scratch_.File("out/book.pdf")}), 0)
      << err_.str();
  EXPECT_TRUE(Drawn("sheets/first"));
  EXPECT_TRUE(Drawn("two/profile/ZB1-1"));
  const auto read = cadhost::Read_Dxf_File(Out() + "/sheets/first.dxf");
  ASSERT_TRUE(read.drawing);
  // The title and number from the manifest have to arrive as texts in the drawing itself.
  const std::string model = vever::testing::Normalise_Drawing(*read.drawing);
  EXPECT_NE(model.find("TEXT \"一号勘探线剖面\""), std::string::npos);
  EXPECT_NE(model.find("TEXT \"图-07\""), std::string::npos);
  const std::string book = scratch_.Read("out/book.pdf");
  EXPECT_TRUE(book.starts_with("%PDF"));
  // The page tree of the PDF counts two pages, one for each profile.
  EXPECT_NE(book.find("/Count 2"), std::string::npos);
}

TEST_F(BatchTest, HostileNamesArePassedThroughUnchanged) {
  // A shell reading this name would split it at the semicolon and run both touch commands.
  const std::string stem = "1-1 ;$(touch pwned) `touch pwned2`";
  Add_Profile("col/a b;$(x)", stem);
  scratch_.Write("quick.recipe", "draw\n");
  // A touch run by a shell would create its file in the working directory, so that is moved to
  // where the test looks for it.
  fs::current_path(scratch_.Path());
  ASSERT_EQ(Batch({scratch_.File("col"), "--recipe", scratch_.File("quick.recipe")}), 0) << err_.str();
  EXPECT_TRUE(Drawn("a b;$(x)/profile/" + stem));
  EXPECT_EQ(Summary(),
            (std::map<std::string, std::string>{{"col/a b;$(x)/profile/" + stem + ".PM", "drawn"}}));
  EXPECT_FALSE(fs::exists(scratch_.File("pwned")));
  EXPECT_FALSE(fs::exists(scratch_.File("pwned2")));
  // The scratch folder is deleted after the test, and later tests need a working directory that
  // exists.
  fs::current_path(VEVER_SOURCE_DIR);
}

TEST_F(BatchTest, UnusableArgumentsAreRefusedBeforeDrawing) {
  Add_Profile("col/a");
  scratch_.Write("bad.recipe", "draw\nno-such-command\n");
  // The first case names no collection at all. In --shard the index counts from 0, so 2/2 lies
  // past the last shard. The bad recipe starts with a good line, yet nothing may be drawn before
  // the whole recipe is accepted.
  const Args cases[] = {
      {},
      {scratch_.File("col"), "--jobs", "0"},
      {scratch_.File("col"), "--shard", "2/2"},
      {scratch_.File("missing")},
      {scratch_.File("col"), "--recipe", scratch_.File("bad.recipe")},
      {scratch_.File("col/a/boreholes")},  // no .PM below
  };
  for (const Args& args : cases) {
    // Exit code 2 marks a refused call, as distinct from 1 for a profile that failed.
    EXPECT_EQ(Batch(args), 2) << (args.empty() ? "" : args.back());
    EXPECT_NE(err_.str().find("vever batch: "), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(Out() + "/a"));
}

}  // namespace
}  // namespace vever::batch
