#pragma once
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/status.h"

namespace vever::base {

// Whose file it is decides what a symbolic link at its path means.
enum class FileRole {
  // A path the user chose (an output named on the command line or in a dialog, the settings
  // store): written through links to the real file, as a shell's ">" does, so a link set up on
  // purpose keeps working.
  kNamedByUser,
  // A file the program keeps in a data set (legend list, terrain lines, imported files): a link
  // there is replaced by a regular file, so a write never lands outside the data set.
  kInDataSet,
};

// One file being written: open, stream, commit. The rules, the same for every file Vever writes:
// - an absent path or a regular file is written to a temporary beside it (".vever-PID-XXXXXX.tmp")
//   and renamed over it by Commit; until then, and whenever anything fails, the old file is
//   whole. The new file keeps the permissions of the file it replaces; a new one gets 0666 less
//   the umask;
// - an existing path that is neither (a character device, a FIFO, /dev/stdout) is written
//   through directly; a folder is refused;
// - links follow the file's role (FileRole);
// - every write is checked: the first failure is kept, later writes are dropped, and Commit
//   reports it with the system's reason;
// - an object destroyed without a successful Commit removes its temporary;
// - temporaries left by writers that died (their process is gone and they have not been touched
//   for a minute) are removed by the next save into that folder.
class AtomicFile {
 public:
  explicit AtomicFile(std::string path, FileRole role = FileRole::kNamedByUser);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Whether the output could be opened, with the reason when not.
  const Status& Opened() const { return opened_; }
  bool Ok() const;

  std::ostream& Stream();
  // Writes bytes; false once anything has failed.
  bool Write(const char* data, std::size_t size);
  // "cannot write PATH: reason" for the first failure, empty while all is well.
  std::string Error() const;

  // For a library that opens the file by name: closes our handle and gives the name to write
  // into (the temporary, or the device itself). Commit then syncs what the library wrote.
  std::string Hand_Over();

  // Writes out what is buffered and syncs it, without putting the file in place yet: for files
  // that must all be written before any of them replaces its old one.
  Status Flush();

  // Writes out, syncs and puts the file in place. Idempotent; fails with the first error.
  Status Commit();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Status opened_;
};

// Opens, writes and commits `bytes` in one step.
Status Write_File_Atomic(const std::string& path, std::string_view bytes,
                         FileRole role = FileRole::kNamedByUser);

// The file a write through `path` reaches: links followed, folders made canonical; for a file
// that does not exist yet, where it would be made.
std::string Real_Path(const std::string& path);

// Whether what a writer left beside its target (a temporary, a folder being built) is abandoned:
// the writer `pid` is gone and the entry has not been touched for a minute (a writer in another
// PID namespace or on another host looks gone but keeps writing).
bool Is_Left_By_Dead_Writer(const std::string& path, long pid);

// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> Read_File_Bytes(const std::string& path);

}  // namespace vever::base
