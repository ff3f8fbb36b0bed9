/*
 * Drives SettingsStore against INI files in temporary folders and checks both the values it
 * answers and the exact bytes it leaves on disk. Lookups ignore case; Find_Value tells what the
 * file holds, while Get_Value falls back to the default table and then to an empty text. A write
 * changes one key, ends lines with LF and otherwise keeps the content of the other lines, even
 * those the reader cannot use. Later tests cover refused and failed writes, change detection, the
 * environment behind the default path, and two processes writing at once.
 */
#include "base/settings_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/child_process.h"
#include "common/temp_folder.h"

namespace vever::base {
namespace {

using testing::TempFolder;

// /proc/self/exe is the Linux link to the running program, so the expected folder does not depend
// on the working directory.
std::string Own_Folder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

TEST(SettingsDefaults, EveryKeyOfTheTable) {
  // An empty string is a default in its own right; std::nullopt means the table has no such key in
  // that section.
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"pmpath", "pmpath1", Own_Folder()},
      {"PMPATH", "PMPATH1", Own_Folder()},
      {"pmpath", "pmName", "PM1"},
      {"pmpath", "pmname", "PM1"},
      {"pmpath", "Zkpath1", Own_Folder()},
      {"pmpath", "pmdrive", Own_Folder()},
      {"PMpath", "PM_Refresh", ""},
      {"YXMX", "gchname", "请输入工程名称"},
      {"yxmx", "GCHNAME", "请输入工程名称"},
      {"YXMX", "TH", "地-01"},
      {"Yxmx", "tqpath", ""},
      {"yxmx", "syspath", ""},
      {"YXMX", "SysPath", ""},
      {"yxmx", "pmname", std::nullopt},  // a key of another section
      {"other", "TH", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SettingsStore::Default_Value(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(SettingsStore, AbsentKeysAndFilesGiveTheDefaults) {
  TempFolder folder;
  const SettingsStore store(folder.File("none/tbrxpath.ini"));
  EXPECT_EQ(store.Get_Value("YXMX", "TH"), "地-01");
  EXPECT_EQ(store.Get_Value("pmpath", "pmName"), "PM1");
  EXPECT_EQ(store.Get_Value("nope", "nope"), "");
  // Get_Value answered this same key from the defaults. Find_Value looks at the file alone, so a
  // caller can tell a stored value from a default one.
  EXPECT_FALSE(store.Find_Value("YXMX", "TH"));
}

TEST(SettingsStore, SectionsAndKeysIgnoreCase) {
  TempFolder folder;
  SettingsStore store(folder.File("cfg/tbrxpath.ini"));  // the folder is made on first write
  ASSERT_TRUE(store.Set_Value("PMpath", "PM_Refresh", "1"));
  ASSERT_TRUE(store.Set_Value("pmpath", "pmname", "ZB1-1.PM"));
  ASSERT_TRUE(store.Set_Value("Yxmx", "SysPath", "D:\\gc\\sys"));
  EXPECT_EQ(store.Get_Value("pmpath", "pm_refresh"), "1");
  EXPECT_EQ(store.Get_Value("PMPATH", "pmName"), "ZB1-1.PM");
  EXPECT_EQ(store.Get_Value("yxmx", "syspath"), "D:\\gc\\sys");
  // Blanks around the section and key are ignored in a lookup, on top of the case.
  EXPECT_EQ(store.Find_Value(" YXMX ", "SYSPATH "), "D:\\gc\\sys");
  // One section under its first spelling; new keys keep the spelling they were given.
  EXPECT_EQ(folder.Read("cfg/tbrxpath.ini"),
            "[PMpath]\nPM_Refresh=1\npmname=ZB1-1.PM\n\n[Yxmx]\nSysPath=D:\\gc\\sys\n");
}

TEST(SettingsStore, ChangingAKeyKeepsItsLineAndTheRestOfTheFile) {
  TempFolder folder;
  const std::string path = folder.Write("s.ini",
                                        "; written by hand\r\n[YXMX]\r\nGchName = 老项目\r\nTH=地-02\r\n\r\n"
                                        "[pmpath]\r\npmpath1=/data\r\n");
  SettingsStore store(path);
  EXPECT_EQ(store.Get_Value("yxmx", "gchname"), " 老项目");  // the value is what follows "="
  ASSERT_TRUE(store.Set_Value("yxmx", "gchname", "新项目"));
  // A new key goes after the last key of its section, before the blank line that parts it from
  // [pmpath]. Only the first "=" divides a line, so the value may hold "=" and ";".
  ASSERT_TRUE(store.Set_Value("YXMX", "note", "a=b;c"));
  EXPECT_EQ(folder.Read("s.ini"),
            "; written by hand\n[YXMX]\nGchName=新项目\nTH=地-02\nnote=a=b;c\n\n[pmpath]\npmpath1=/data\n");
  EXPECT_EQ(store.Get_Value("YXMX", "NOTE"), "a=b;c");
}

TEST(SettingsStore, DamagedFileStillReadsAndTheNextWriteKeepsEveryLine) {
  TempFolder folder;
  const std::string overlong = "long=" + std::string(200000, 'x');
  // The length 10 is passed because std::string would otherwise stop at the NUL inside
  // "bin\0ary=1". The usable gchname stands after the overlong and binary lines, so reading has to
  // go on past them.
  const std::string odd_lines = "key before any section=1\n\x01\x02\xFF\xFE garbage\n[YXMX]\nTH=地-05\n" +
                                overlong + "\nno equals sign\n" + std::string("bin\0ary=1\n", 10) +
                                "gchname=工程\n[broken\n[]\n=x\n";
  const std::string path = folder.Write("s.ini", odd_lines);
  SettingsStore store(path);
  EXPECT_EQ(store.Get_Value("YXMX", "TH"), "地-05");
  EXPECT_EQ(store.Get_Value("YXMX", "gchname"), "工程");
  // The line is in the file but too long for the reader, so the key counts as absent and, having
  // no default, gives an empty text.
  EXPECT_EQ(store.Get_Value("YXMX", "long"), "");
  EXPECT_EQ(store.Get_Value("YXMX", "binary"), "");
  ASSERT_TRUE(store.Set_Value("PMpath", "PM_Refresh", "0"));
  EXPECT_EQ(store.Get_Value("YXMX", "TH"), "地-05");
  EXPECT_EQ(store.Get_Value("PMpath", "PM_Refresh"), "0");
  // What the reader does not take is still there, byte for byte.
  EXPECT_EQ(folder.Read("s.ini"), odd_lines + "\n[PMpath]\nPM_Refresh=0\n");
}

// Another tool wrote a value in GBK: it reads as what it says, and writing other keys keeps its
// bytes.
TEST(SettingsStore, GbkValuesReadAndStay) {
  TempFolder folder;
  const std::string gbk_name = "gchname=\xB9\xA4\xB3\xCC";  // 工程
  // The file mixes encodings: gchname is in GBK, TH in UTF-8. Converting the whole file on a write
  // would change the gchname bytes compared below.
  const std::string path = folder.Write("s.ini", "[YXMX]\r\n" + gbk_name + "\r\nTH=地-05\r\n");
  SettingsStore store(path);
  EXPECT_EQ(store.Get_Value("YXMX", "gchname"), "工程");
  ASSERT_TRUE(store.Set_Value("YXMX", "TH", "地-06"));
  EXPECT_EQ(folder.Read("s.ini"), "[YXMX]\n" + gbk_name + "\nTH=地-06\n");
  EXPECT_EQ(store.Get_Value("YXMX", "gchname"), "工程");
}

// Folders are made one after another, not by recursion: a deep path works, and one beyond what
// the system accepts is refused with a reason instead of exhausting the stack.
TEST(SettingsStore, DeepFoldersAreMadeOrRefused) {
  TempFolder folder;
  std::string deep = folder.Path();
  // 300 levels of two characters add 600 to the path, well within the 4096 bytes Linux accepts.
  for (int i = 0; i < 300; ++i) deep += "/d";
  SettingsStore store(deep + "/s.ini");
  EXPECT_TRUE(store.Set_Value("YXMX", "TH", "1"));
  EXPECT_EQ(store.Get_Value("YXMX", "TH"), "1");
  std::string endless = folder.Path();
  // 200000 levels make a path of over 400000 characters, far beyond that limit.
  for (int i = 0; i < 200000; ++i) endless += "/e";
  // Run in a child process, so that an exhausted stack would end the child and show up as a wrong
  // exit code instead of taking the whole test program down.
  const int code = testing::Run_In_Child([&] {
    const Status status = SettingsStore(endless + "/s.ini").Set_Value("YXMX", "TH", "1");
    return !status && status.message.find("File name too long") != std::string::npos ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
}

TEST(SettingsStore, RefusesWhatWouldCorruptTheFile) {
  TempFolder folder;
  SettingsStore store(folder.File("s.ini"));
  ASSERT_TRUE(store.Set_Value("YXMX", "TH", "地-01"));
  const std::string before = folder.Read("s.ini");
  // Each row would break the file's structure or not read back as given: "a\nb=c" would add a key
  // b, "YX]MX" would close its header early, "T=H" would be read as the key T, and "\xFF" is not
  // valid UTF-8.
  struct Case {
    std::string section, key, value;
  } cases[] = {
      {"YXMX", "TH", "a\nb=c"}, {"YXMX", "TH", "a\rb"}, {"YX]MX", "TH", "1"},
      {"", "TH", "1"},          {"YXMX", "", "1"},      {"YXMX", "T=H", "1"},
      {"YXMX", "[x", "1"},      {"YX\nMX", "TH", "1"},  {"YXMX", "TH", std::string(70000, 'x')},
      {"YXMX", "TH", "\xFF"},
  };
  for (const Case& c : cases) {
    const Status status = store.Set_Value(c.section, c.key, c.value);
    EXPECT_FALSE(status) << c.section << "/" << c.key;
    EXPECT_FALSE(status.message.empty());
  }
  EXPECT_EQ(folder.Read("s.ini"), before);
}

TEST(SettingsStore, FailedWriteReportsAndKeepsTheFile) {
  TempFolder folder;
  // A regular file where the folder should be makes creation fail for every user; removed write
  // permission would not stop root.
  folder.Write("blocker", "a file where a folder should be");
  SettingsStore store(folder.File("blocker/s.ini"));
  EXPECT_FALSE(store.Set_Value("YXMX", "TH", "1"));
  // The default, not the "1" that never reached the disk.
  EXPECT_EQ(store.Get_Value("YXMX", "TH"), "地-01");
}

TEST(SettingsStore, HasChangedSeesEveryWrite) {
  TempFolder folder;
  SettingsStore writer(folder.File("s.ini"));
  // Two stores on one path, so the watcher can learn of a write only from the file itself, not
  // from the writer's memory.
  SettingsStore watcher(folder.File("s.ini"));
  EXPECT_FALSE(watcher.Has_Changed());  // nothing there yet, nothing changed
  ASSERT_TRUE(writer.Set_Value("PMpath", "PM_Refresh", "1"));
  EXPECT_TRUE(watcher.Has_Changed());
  // The call before took the new state as seen, so without another write there is nothing to
  // report.
  EXPECT_FALSE(watcher.Has_Changed());
  // Same size, written at once: the new file is a new inode.
  ASSERT_TRUE(writer.Set_Value("PMpath", "PM_Refresh", "0"));
  EXPECT_TRUE(watcher.Has_Changed());
  std::filesystem::remove(folder.File("s.ini"));
  // Removing the file counts as a change too, and again is reported once.
  EXPECT_TRUE(watcher.Has_Changed());
  EXPECT_FALSE(watcher.Has_Changed());
}

TEST(SettingsStore, DefaultPathFollowsTheEnvironment) {
  // own names the settings file itself, while xdg and home are folders the rest of the path is
  // added to. An empty variable counts as unset, and a relative XDG_CONFIG_HOME is passed over for
  // HOME.
  struct Case {
    const char* own;
    const char* xdg;
    const char* home;
    std::string path;
  } cases[] = {
      {"/tmp/t.ini", "/x", "/h", "/tmp/t.ini"},
      {nullptr, "/x", "/h", "/x/vever/tbrxpath.ini"},
      {"", "", "/h", "/h/.config/vever/tbrxpath.ini"},
      {nullptr, "relative", "/h", "/h/.config/vever/tbrxpath.ini"},
  };
  const char* names[] = {"VEVER_SETTINGS", "XDG_CONFIG_HOME", "HOME"};
  // Copies, since the pointer from getenv may not outlive the setenv calls below. An empty
  // optional marks a variable that was not set, so that the last loop unsets it again instead of
  // leaving it empty for other tests.
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(names[i])) saved[i] = v;
  for (const Case& c : cases) {
    const char* values[] = {c.own, c.xdg, c.home};
    for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
    EXPECT_EQ(SettingsStore::Default_Path(), c.path);
  }
  for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

// Two processes, each with its own store object, write distinct keys many times: with the lock
// around the read-modify-write, no update is lost, whether both name the store by one path or
// one of them through a link the user made to it (which stays a link).
TEST(SettingsStore, ConcurrentWritersLoseNoUpdate) {
  for (const bool through_link : {false, true}) {
    TempFolder folder;
    const std::string path = folder.File("s.ini");
    const std::string link = folder.File("link.ini");
    if (through_link) {
      // The target is relative and resolves from the link's own folder, so both names lead to the
      // same s.ini.
      ASSERT_EQ(symlink("s.ini", link.c_str()), 0);
    }
    const std::string names[2] = {through_link ? link : path, path};
    constexpr int kWrites = 60;
    pid_t children[2];
    for (int writer = 0; writer < 2; ++writer) {
      children[writer] = testing::Start_Child([&] {
        SettingsStore store(names[writer]);
        bool ok = true;
        // Set_Value stands left of the &&, so it still runs after an earlier failure: all 60
        // writes are tried and ok remembers whether one failed.
        for (int i = 0; i < kWrites; ++i)
          ok = store.Set_Value(writer == 0 ? "YXMX" : "pmpath",
                               "k" + std::to_string(writer) + "_" + std::to_string(i), std::to_string(i)) &&
               ok;
        return ok ? 0 : 1;
      });
    }
    // Waited for only after both children are started, so that their writes can overlap.
    for (pid_t child : children) EXPECT_EQ(testing::Wait_Child(child), 0);
    const SettingsStore reader(path);
    // Keys differ by writer and number (k0_5, k1_5), so a write that saved an outdated copy of the
    // file would show as a missing key. The lookup uses the other case on purpose.
    for (int writer = 0; writer < 2; ++writer)
      for (int i = 0; i < kWrites; ++i)
        EXPECT_EQ(reader.Find_Value(writer == 0 ? "yxmx" : "PMPATH",
                                    "K" + std::to_string(writer) + "_" + std::to_string(i)),
                  std::to_string(i))
            << (through_link ? "through a link" : "one path");
    if (through_link) {
      // Replacing the file under the link's name would turn the link into a separate regular file,
      // and the two writers would no longer share one store.
      EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
  }
}

}  // namespace
}  // namespace vever::base
