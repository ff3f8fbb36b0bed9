#include "base/settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/atomic_file.h"
#include "base/line_file.h"
#include "base/text_codec.h"

namespace vever::base {

namespace {

// Lines longer than this are treated as damage, not as settings.
constexpr std::size_t kMaxLine = 65536;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// One line of the file as understood: a section header, a key line, or kept text.
struct IniLine {
  enum class Kind { Keep, Section, Key } kind = Kind::Keep;
  std::string text;  // the line as stored
  std::string name;  // section or key name
  std::string value;
};

// Lines the reader takes for settings; any other line is kept as it is but never read.
bool Is_Sound_Line(std::string_view line) {
  if (line.size() > kMaxLine) return false;
  for (char c : line)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
  return true;
}

// What a sound line says, decoded as the data files are (another tool may have written GBK);
// nullopt when its bytes are neither UTF-8 nor GBK.
std::optional<std::string> Line_Text(const std::string& raw) {
  std::string text = Decode_Text(raw);
  if (text != raw && text.find("\xEF\xBF\xBD") != std::string::npos) return std::nullopt;
  return text;
}

// Every line of the file, each kept as its bytes; the ones understood also as section or key.
std::vector<IniLine> Parse_Ini(std::string_view bytes) {
  std::vector<IniLine> lines;
  for (std::string& raw : Split_Lines(bytes)) {
    IniLine line;
    const std::optional<std::string> text = Is_Sound_Line(raw) ? Line_Text(raw) : std::nullopt;
    if (text) {
      const std::string_view t = Trim(*text);
      const auto eq = text->find('=');
      if (!t.empty() && t.front() == '[' && t.back() == ']' && t.size() > 2) {
        line.kind = IniLine::Kind::Section;
        line.name = std::string(Trim(t.substr(1, t.size() - 2)));
      } else if (!t.empty() && t.front() != ';' && t.front() != '#' && eq != std::string::npos &&
                 !Trim(std::string_view(*text).substr(0, eq)).empty()) {
        line.kind = IniLine::Kind::Key;
        line.name = std::string(Trim(std::string_view(*text).substr(0, eq)));
        line.value = text->substr(eq + 1);
      }
    }
    line.text = std::move(raw);
    lines.push_back(std::move(line));
  }
  return lines;
}

// Index of the first key line of the section (any spelling, any of its headers); -1 when absent.
long Find_Key(const std::vector<IniLine>& lines, std::string_view section, std::string_view key) {
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const IniLine& line = lines[i];
    if (line.kind == IniLine::Kind::Section)
      inside = Equal_Ignoring_Case(line.name, section);
    else if (inside && line.kind == IniLine::Kind::Key && Equal_Ignoring_Case(line.name, key))
      return static_cast<long>(i);
  }
  return -1;
}

void Put_Value(std::vector<IniLine>& lines, std::string_view section, std::string_view key,
               std::string_view value) {
  IniLine entry;
  entry.kind = IniLine::Kind::Key;
  if (const long at = Find_Key(lines, section, key); at >= 0) {
    IniLine& line = lines[static_cast<std::size_t>(at)];
    line.value = std::string(value);
    line.text = line.name + "=" + line.value;
    return;
  }
  entry.name = std::string(key);
  entry.value = std::string(value);
  entry.text = entry.name + "=" + entry.value;
  // After the last line of the first header of the section, else in a new section at the end.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != IniLine::Kind::Section || !Equal_Ignoring_Case(lines[i].name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end].kind != IniLine::Kind::Section) ++end;
    while (end > i + 1 && lines[end - 1].kind == IniLine::Kind::Keep && Trim(lines[end - 1].text).empty())
      --end;
    lines.insert(lines.begin() + static_cast<long>(end), std::move(entry));
    return;
  }
  if (!lines.empty() && !Trim(lines.back().text).empty()) lines.push_back(IniLine{});
  IniLine header;
  header.kind = IniLine::Kind::Section;
  header.name = std::string(section);
  header.text = "[" + header.name + "]";
  lines.push_back(std::move(header));
  lines.push_back(std::move(entry));
}

std::string Serialize(const std::vector<IniLine>& lines) {
  std::string out;
  for (const IniLine& line : lines) out += line.text + "\n";
  return out;
}

std::string Check_Names(std::string_view section, std::string_view key, std::string_view value) {
  auto has_break = [](std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
  };
  if (section.empty()) return "the section name is empty";
  if (key.empty()) return "the key name is empty";
  if (has_break(section) || section.find(']') != std::string_view::npos)
    return "the section name contains a line break or \"]\"";
  if (has_break(key) || key.find('=') != std::string_view::npos)
    return "the key name contains a line break or \"=\"";
  if (key.front() == '[' || key.front() == ';' || key.front() == '#')
    return "the key name starts with \"[\", \";\" or \"#\"";
  if (has_break(value)) return "the value contains a line break";
  if (key.size() + value.size() + 1 > kMaxLine) return "the value is too long";
  if (!Is_Valid_Utf8(section) || !Is_Valid_Utf8(key) || !Is_Valid_Utf8(value))
    return "the text is not valid UTF-8";
  return {};
}

std::string Folder_Of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The missing folders from the outermost in, without recursion: a path may have thousands of parts.
bool Make_Folders(const std::string& folder) {
  if (folder.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::vector<std::string> missing;
  std::string at = folder;
  struct stat st;
  while (!at.empty() && stat(at.c_str(), &st) != 0) {
    if (errno != ENOENT) return false;
    missing.push_back(at);
    at = Folder_Of(at);
  }
  if (!at.empty() && !S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    if (mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) return false;
  return true;
}

// Holds the advisory lock of the store; the store itself is replaced by rename, so the lock
// lives in a file of its own.
class StoreLock {
 public:
  explicit StoreLock(const std::string& store_path) {
    fd_ = open((store_path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      error_ = std::strerror(errno);
      return;
    }
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      error_ = std::strerror(errno);
      close(fd_);
      fd_ = -1;
      return;
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

std::string Own_Folder() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  const std::string exe(buffer, static_cast<std::size_t>(n));
  const std::string folder = Folder_Of(exe);
  return folder.empty() ? "." : folder;
}

struct FileStamp {
  std::int64_t mtime_ns = -1, size = -1, inode = -1;
};

FileStamp Stamp_Of(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return {static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_ino)};
}

std::string Home_Folder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

SettingsStore::SettingsStore(std::string file_path) : path_(std::move(file_path)) {
  const FileStamp stamp = Stamp_Of(path_);
  seen_mtime_ns_ = stamp.mtime_ns;
  seen_size_ = stamp.size;
  seen_inode_ = stamp.inode;
}

std::string SettingsStore::Default_Path() {
  if (const char* own = std::getenv("VEVER_SETTINGS"); own && *own) return own;
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
    config = xdg;
  else
    config = Home_Folder() + "/.config";
  return config + "/vever/" + kApplication + ".ini";
}

std::optional<std::string> SettingsStore::Find_Value(std::string_view section, std::string_view key) const {
  section = Trim(section);
  key = Trim(key);
  const auto bytes = Read_File_Bytes(path_);
  if (!bytes) return std::nullopt;
  const auto lines = Parse_Ini(*bytes);
  const long at = Find_Key(lines, section, key);
  if (at < 0) return std::nullopt;
  return lines[static_cast<std::size_t>(at)].value;
}

std::string SettingsStore::Get_Value(std::string_view section, std::string_view key) const {
  if (auto stored = Find_Value(section, key)) return *stored;
  return Default_Value(section, key).value_or(std::string());
}

Status SettingsStore::Set_Value(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  if (const std::string bad = Check_Names(section, key, value); !bad.empty())
    return Status::Failure("cannot store " + std::string(section) + "/" + std::string(key) + ": " + bad);
  if (!Make_Folders(Folder_Of(path_)))
    return Status::Failure("cannot create the folder of " + path_ + ": " + std::strerror(errno));
  // The store may be a link the user made on purpose: the lock and the write go to the real file,
  // so writers that name it by different paths still take turns.
  const std::string real = Real_Path(path_);
  const StoreLock lock(real);
  if (!lock.Held()) return Status::Failure("cannot lock " + real + ".lock: " + lock.Error());
  std::vector<IniLine> lines;
  if (const auto bytes = Read_File_Bytes(real)) lines = Parse_Ini(*bytes);
  Put_Value(lines, section, key, value);
  return Write_File_Atomic(real, Serialize(lines), FileRole::kNamedByUser);
}

bool SettingsStore::Has_Changed() {
  const FileStamp now = Stamp_Of(path_);
  const bool changed = now.mtime_ns != seen_mtime_ns_ || now.size != seen_size_ || now.inode != seen_inode_;
  seen_mtime_ns_ = now.mtime_ns;
  seen_size_ = now.size;
  seen_inode_ = now.inode;
  return changed;
}

std::optional<std::string> SettingsStore::Default_Value(std::string_view section, std::string_view key) {
  struct Entry {
    const char* section;
    const char* key;
    const char* value;  // nullptr: the folder of the program's own file
  };
  static const Entry kTable[] = {
      {"pmpath", "pmpath1", nullptr}, {"pmpath", "pmName", "PM1"},  {"pmpath", "Zkpath1", nullptr},
      {"pmpath", "pmdrive", nullptr}, {"PMpath", "PM_Refresh", ""}, {"YXMX", "gchname", "请输入工程名称"},
      {"YXMX", "TH", "地-01"},        {"Yxmx", "tqpath", ""},       {"yxmx", "syspath", ""},
  };
  section = Trim(section);
  key = Trim(key);
  for (const Entry& entry : kTable) {
    if (!Equal_Ignoring_Case(entry.section, section) || !Equal_Ignoring_Case(entry.key, key)) continue;
    if (entry.value) return std::string(entry.value);
    return Own_Folder();
  }
  return std::nullopt;
}

}  // namespace vever::base
