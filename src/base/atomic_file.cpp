#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vever::base {

namespace {

std::string Folder_Of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string Why(const std::string& path, const char* what, int err) {
  return "cannot write " + path + ": " + what + ": " + std::strerror(err);
}

// The file a rename must replace: the target of a symbolic link, so the link survives.
std::string Real_Target(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(path.c_str(), resolved))
    return resolved;
  return path;
}

bool Write_All(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

Status Write_File_Atomic(const std::string& path, std::string_view bytes) {
  if (path.empty()) return Status::Failure("cannot write a file without a name");
  const std::string target = Real_Target(path);
  const std::string folder = Folder_Of(target);
  struct stat old_st;
  const bool had_old = stat(target.c_str(), &old_st) == 0;
  if (had_old && S_ISDIR(old_st.st_mode)) return Status::Failure("cannot write " + path + ": it is a folder");

  std::string temp = folder + "/.vever-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return Status::Failure(Why(path, "cannot create a temporary file", errno));

  auto abandon = [&](const char* what) {
    const int err = errno;
    close(fd);
    unlink(temp.c_str());
    return Status::Failure(Why(path, what, err));
  };
  const mode_t mode = had_old ? (old_st.st_mode & 07777) : 0644;
  if (fchmod(fd, mode) != 0) return abandon("cannot set permissions");
  if (!Write_All(fd, bytes)) return abandon("write failed");
  if (fsync(fd) != 0) return abandon("flush failed");
  if (close(fd) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    return Status::Failure(Why(path, "close failed", err));
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    return Status::Failure(Why(path, "rename failed", err));
  }
  // Make the rename itself durable; a failure here no longer endangers either version.
  const int dir_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return Status::Success();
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
