#pragma once
// The batch dialog: a folder of profiles, an output folder, start, progress and cancel. The
// drawing runs in worker processes of our own program (see batch/), watched from a thread.
#include <QDialog>
#include <atomic>
#include <string>
#include <thread>

class QLineEdit;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vever::entry {

class BatchDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BatchDialog(QWidget* parent = nullptr);
  ~BatchDialog() override;

  // The program each worker runs (our own executable unless a test says otherwise).
  void Set_Program(std::string program) { program_ = std::move(program); }
  bool Running() const { return worker_.joinable() && !finished_; }

 signals:
  void Batch_Finished(int failed);

 private:
  void Start();
  void Cancel();
  void Show_Progress(int done, int failed, int total, const QString& last);
  void Finish(int drawn, int failed, int skipped);
  void Join();

  QLineEdit* folder_;
  QLineEdit* out_;
  QPushButton* start_;
  QPushButton* cancel_;
  QProgressBar* bar_;
  QLabel* status_;
  std::string program_;
  std::atomic<bool> cancel_requested_{false};
  std::atomic<bool> finished_{false};
  std::thread worker_;
};

}  // namespace vever::entry
