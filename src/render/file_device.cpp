/*
 * Passes a Qt writer's bytes straight to an atomic file or, once a replacement is set, through a
 * buffer that holds back a short tail. Commit has to come last, because it flushes that tail
 * before the file is committed.
 */
#include "render/file_device.h"

#include <QString>

namespace vever::render {

FileDevice::FileDevice(base::AtomicFile& file) : file_(file) {
  open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  if (!file_.Ok()) setErrorString(QString::fromStdString(file_.Error()));
}

void FileDevice::Replace_On_The_Way(QByteArray from, QByteArray to) {
  // A pair of unequal lengths is ignored, and a pair set earlier stays in force.
  if (from.size() != to.size()) return;
  from_ = std::move(from);
  to_ = std::move(to);
}

bool FileDevice::Pass(const char* data, qint64 size) {
  if (file_.Write(data, static_cast<std::size_t>(size))) return true;
  setErrorString(QString::fromStdString(file_.Error()));
  return false;
}

qint64 FileDevice::writeData(const char* data, qint64 size) {
  if (from_.isEmpty()) return Pass(data, size) ? size : -1;
  // Held back: the last bytes may be the start of `from` that the next write completes.
  held_.append(data, size);
  held_.replace(from_, to_);
  // The longest tail that can still begin a match: for a from of 5 bytes, 4 stay back.
  const qsizetype keep = from_.size() - 1;
  if (held_.size() > keep) {
    if (!Pass(held_.constData(), held_.size() - keep)) return -1;
    held_.remove(0, held_.size() - keep);
  }
  return size;
}

base::Status FileDevice::Commit() {
  if (!held_.isEmpty()) Pass(held_.constData(), held_.size());
  held_.clear();
  close();
  return file_.Commit();
}

}  // namespace vever::render
