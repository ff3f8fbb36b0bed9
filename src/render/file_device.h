#pragma once
// Qt's writers (QImage, QSvgGenerator, QPdfWriter) writing into an atomic file.
#include <QByteArray>
#include <QIODevice>

#include "base/atomic_file.h"
#include "base/status.h"

namespace vever::render {

// Every write reaches the file or fails with the file's reason, also when the Qt writer does
// not look at what write() returned: the file keeps the failure and Commit reports it.
class FileDevice : public QIODevice {
 public:
  explicit FileDevice(base::AtomicFile& file);

  // Bytes to change on their way to the file, found across writes too. `to` is as long as
  // `from`, so no offset in the file moves.
  void Replace_On_The_Way(QByteArray from, QByteArray to);

  bool isSequential() const override { return true; }

  // Writes what is held back, closes the device and commits the file.
  base::Status Commit();

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override;

 private:
  bool Pass(const char* data, qint64 size);

  base::AtomicFile& file_;
  QByteArray from_, to_, held_;
};

}  // namespace vever::render
