#include "base/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <streambuf>

#include "base/read_cache.h"

namespace vever::base {

namespace {

constexpr const char* kTempPrefix = ".vever-";
constexpr const char* kTempSuffix = ".tmp";
// A dead writer's temporary is removed only when it has not been touched for this long: a writer
// in another PID namespace or on another host looks dead to kill() but keeps writing.
constexpr std::time_t kStaleSeconds = 60;
constexpr int kMaxLinkHops = 40;

std::string Folder_Of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string Name_Of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Write_All(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Written data of a temporary is sent to the disk in steps of this size as the file grows, so that
// the fsync before the rename waits for the last step only, not for the whole file.
constexpr off_t kWritebackStep = 8 << 20;

// A buffered stream onto a descriptor that keeps the first failure and drops what follows it.
class FdBuf : public std::streambuf {
 public:
  FdBuf() { setp(buffer_, buffer_ + sizeof buffer_); }
  // early_writeback for a regular file that will be synced: its pages are sent as it grows.
  void Attach(int fd, bool early_writeback) {
    fd_ = fd;
    early_writeback_ = early_writeback;
  }
  void Fail(int err) {
    if (error_ == 0) error_ = err;
  }
  int Error() const { return error_; }
  bool Flush() {
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_, buffer_ + sizeof buffer_);
    if (error_ == 0 && pending > 0) Put(buffer_, pending);
    return error_ == 0;
  }

 protected:
  int_type overflow(int_type ch) override {
    if (!Flush()) return traits_type::eof();
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
  }
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    if (error_ != 0) return 0;
    const auto room = epptr() - pptr();
    if (size <= room) {
      std::memcpy(pptr(), data, static_cast<std::size_t>(size));
      pbump(static_cast<int>(size));
      return size;
    }
    // Large blocks go straight to the descriptor.
    if (!Flush()) return 0;
    return Put(data, static_cast<std::size_t>(size)) ? size : 0;
  }
  int sync() override { return Flush() ? 0 : -1; }

 private:
  bool Put(const char* data, std::size_t size) {
    if (!Write_All(fd_, data, size)) {
      Fail(errno);
      return false;
    }
    written_ += static_cast<off_t>(size);
    if (early_writeback_ && written_ - sent_ >= kWritebackStep) {
      // Only a start: the write-out goes on beside the writer; errors surface at the fsync.
      ::sync_file_range(fd_, sent_, written_ - sent_, SYNC_FILE_RANGE_WRITE);
      sent_ = written_;
    }
    return true;
  }

  int fd_ = -1;
  int error_ = 0;
  bool early_writeback_ = false;
  off_t written_ = 0;  // bytes written to the descriptor
  off_t sent_ = 0;     // of which the write-out has been started
  char buffer_[65536];
};

mode_t New_File_Mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool Is_Temp_Name(const std::string& name, pid_t& pid) {
  const std::size_t prefix = std::strlen(kTempPrefix), suffix = std::strlen(kTempSuffix);
  if (name.size() <= prefix + suffix || name.compare(0, prefix, kTempPrefix) != 0 ||
      name.compare(name.size() - suffix, suffix, kTempSuffix) != 0)
    return false;
  char* end = nullptr;
  const long value = std::strtol(name.c_str() + prefix, &end, 10);
  if (end == name.c_str() + prefix || *end != '-' || value <= 0 || value > INT_MAX) return false;
  pid = static_cast<pid_t>(value);
  return true;
}

bool Writer_Is_Gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the temporaries of dead writers. A folder is looked at once a minute at most, so
// writing many files into one folder does not read it again for each.
void Remove_Stale_Temporaries(const std::string& folder) {
  static std::mutex mutex;
  static std::map<std::string, std::time_t> swept;
  const std::time_t now = std::time(nullptr);
  {
    std::lock_guard lock(mutex);
    auto [at, fresh] = swept.try_emplace(folder, now);
    if (!fresh && now - at->second < kStaleSeconds) return;
    at->second = now;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    pid_t pid = 0;
    if (!Is_Temp_Name(name, pid) || pid == ::getpid()) continue;
    const std::string path = folder + "/" + name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (Is_Left_By_Dead_Writer(path, pid)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

}  // namespace

bool Is_Left_By_Dead_Writer(const std::string& path, long pid) {
  struct stat st;
  if (pid <= 0 || pid > INT_MAX || pid == ::getpid() || ::lstat(path.c_str(), &st) != 0) return false;
  return std::time(nullptr) - st.st_mtime >= kStaleSeconds && Writer_Is_Gone(static_cast<pid_t>(pid));
}

struct AtomicFile::Impl {
  std::string path;    // as named
  std::string target;  // what the rename replaces, or the file written directly
  std::string temp;    // empty when writing directly
  std::string step;    // what failed, for the message
  int fd = -1;
  bool handed_over = false;
  bool committed = false;
  FdBuf buf;
  std::ostream stream{&buf};

  void Fail(const char* what, int err) {
    if (buf.Error() != 0) return;
    step = what ? what : "";
    buf.Fail(err);
    stream.setstate(std::ios::badbit);
  }
  Status Open(FileRole role);
  void Discard() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!temp.empty()) ::unlink(temp.c_str());
  }
};

Status AtomicFile::Impl::Open(FileRole role) {
  if (path.empty()) {
    Fail("no file named", ENOENT);
    return Status::Failure("cannot write a file without a name");
  }
  struct stat st;
  const bool is_link = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  const bool replace_link = is_link && role == FileRole::kInDataSet;
  const bool exists = replace_link || ::stat(path.c_str(), &st) == 0;
  if (exists && !replace_link && S_ISDIR(st.st_mode)) {
    Fail("it is a folder", EISDIR);
    return Status::Failure("cannot write " + path + ": it is a folder");
  }
  if (exists && !replace_link && !S_ISREG(st.st_mode)) {
    // A device or a FIFO is the destination itself: nothing to rename over it.
    target = path;
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  } else {
    target = replace_link ? path : Real_Path(path);
    const std::string folder = Folder_Of(target);
    Remove_Stale_Temporaries(folder);
    temp = folder + "/" + kTempPrefix + std::to_string(::getpid()) + "-XXXXXX" + kTempSuffix;
    fd = ::mkstemps(temp.data(), static_cast<int>(std::strlen(kTempSuffix)));
    if (fd < 0) {
      temp.clear();
      Fail("cannot create a temporary file", errno);
    } else if (::fchmod(fd, exists && !replace_link ? (st.st_mode & 07777) : New_File_Mode()) != 0) {
      Fail("cannot set permissions", errno);
    }
  }
  if (fd < 0 && buf.Error() == 0) Fail(nullptr, errno);
  buf.Attach(fd, !temp.empty());
  if (buf.Error() != 0) {
    Discard();
    Status failed = Status::Failure("cannot write " + path + ": ");
    failed.message += step.empty() ? std::strerror(buf.Error()) : step + ": " + std::strerror(buf.Error());
    return failed;
  }
  return Status::Success();
}

AtomicFile::AtomicFile(std::string path, FileRole role) : impl_(std::make_unique<Impl>()) {
  impl_->path = std::move(path);
  opened_ = impl_->Open(role);
}

AtomicFile::~AtomicFile() {
  if (!impl_->committed) impl_->Discard();
}

bool AtomicFile::Ok() const { return impl_->buf.Error() == 0; }

std::ostream& AtomicFile::Stream() { return impl_->stream; }

bool AtomicFile::Write(const char* data, std::size_t size) {
  impl_->stream.write(data, static_cast<std::streamsize>(size));
  return Ok();
}

std::string AtomicFile::Error() const {
  const int err = impl_->buf.Error();
  if (err == 0) return {};
  if (!opened_) return opened_.message;
  std::string message = "cannot write " + impl_->path + ": ";
  if (!impl_->step.empty()) message += impl_->step + ": ";
  return message + std::strerror(err);
}

std::string AtomicFile::Hand_Over() {
  Impl& d = *impl_;
  if (d.fd >= 0 && !d.handed_over) {
    d.buf.Flush();
    if (::close(d.fd) != 0) d.Fail("close failed", errno);
    d.fd = -1;
    d.buf.Attach(-1, false);  // writes after this are a mistake, and fail
    d.handed_over = true;
  }
  return d.temp.empty() ? d.target : d.temp;
}

Status AtomicFile::Flush() {
  Impl& d = *impl_;
  if (d.committed) return Status::Success();
  if (d.handed_over && d.fd < 0 && !d.temp.empty() && Ok()) {
    d.fd = ::open(d.temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (d.fd < 0) d.Fail("the written file is gone", errno);
  }
  if (d.fd >= 0) {
    d.buf.Flush();
    // Devices and FIFOs have nothing to sync.
    if (Ok() && !d.temp.empty() && ::fsync(d.fd) != 0) d.Fail("flush failed", errno);
  }
  return Ok() ? Status::Success() : Status::Failure(Error());
}

Status AtomicFile::Commit() {
  Impl& d = *impl_;
  if (d.committed) return Status::Success();
  Flush();
  if (d.fd >= 0) {
    if (::close(d.fd) != 0) d.Fail("close failed", errno);
    d.fd = -1;
  }
  if (Ok() && !d.temp.empty() && ::rename(d.temp.c_str(), d.target.c_str()) != 0)
    d.Fail("rename failed", errno);
  if (!Ok()) {
    d.Discard();
    return Status::Failure(Error());
  }
  d.committed = true;
  Note_Own_Write();
  if (!d.temp.empty()) {
    // Make the rename itself durable; a failure here no longer endangers either version.
    const int dir_fd = ::open(Folder_Of(d.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
      ::fsync(dir_fd);
      ::close(dir_fd);
    }
  }
  return Status::Success();
}

Status Write_File_Atomic(const std::string& path, std::string_view bytes, FileRole role) {
  AtomicFile file(path, role);
  if (!file.Opened()) return file.Opened();
  file.Write(bytes.data(), bytes.size());
  return file.Commit();
}

std::string Real_Path(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), target, sizeof target - 1);
    if (n <= 0) break;
    const std::string next(target, static_cast<std::size_t>(n));
    at = next.front() == '/' ? next : Folder_Of(at) + "/" + next;
  }
  char folder[PATH_MAX];
  if (!::realpath(Folder_Of(at).c_str(), folder)) return at;
  const std::string base = folder;
  return (base == "/" ? base : base + "/") + Name_Of(at);
}

std::optional<std::string> Read_File_Bytes(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  std::string bytes;
  if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return bytes;
}

}  // namespace vever::base
