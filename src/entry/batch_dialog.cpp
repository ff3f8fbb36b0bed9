/*
 * Collects a profile folder and an output folder, checks them, and runs the batch on a thread of
 * its own so the dialog stays responsive. Start fills the settings and launches the thread;
 * progress and the end come back as queued calls, so widgets are touched on the dialog's thread
 * only. Two atomic flags are shared with the worker: one asks it to stop, the other says it has
 * finished. The thread uses the dialog itself, so it must be joined before the dialog goes or
 * another batch starts.
 */
#include "entry/batch_dialog.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <thread>

#include "batch/batch_run.h"
#include "batch/recipe.h"
#include "batch/summary.h"
#include "batch/worker_pool.h"
#include "commands/process_setup.h"

namespace vever::entry {

namespace {

// Hands each end of a profile to the dialog's thread.
class DialogObserver : public batch::BatchObserver {
 public:
  // The observer does no thread switch itself; the callable given here has to post to the dialog's
  // thread.
  explicit DialogObserver(std::function<void(int, int, int, QString)> show) : show_(std::move(show)) {}
  void Profile_Done(const batch::ProfileResult& result, std::size_t done, std::size_t failed,
                    std::size_t total) override {
    show_(static_cast<int>(done), static_cast<int>(failed), static_cast<int>(total),
          QString::fromStdString(std::string(batch::Outcome_Name(result.outcome)) + " " +
                                 result.profile.profile));
  }

 private:
  std::function<void(int, int, int, QString)> show_;
};

QPushButton* Browse_Button(QWidget* parent, QLineEdit* into, const QString& title) {
  auto* button = new QPushButton(QString::fromUtf8("浏览..."), parent);
  QObject::connect(button, &QPushButton::clicked, parent, [parent, into, title] {
    const QString folder = QFileDialog::getExistingDirectory(parent, title, into->text());
    // A dismissed folder chooser returns an empty string, and the path already entered then stays.
    if (!folder.isEmpty()) into->setText(folder);
  });
  return button;
}

}  // namespace

BatchDialog::BatchDialog(QWidget* parent) : QDialog(parent), program_(batch::Own_Executable()) {
  setObjectName("BatchDialog");
  setWindowTitle(QString::fromUtf8("批量出图"));
  auto* grid = new QGridLayout(this);
  folder_ = new QLineEdit(this);
  folder_->setObjectName("BatchDialog.Folder");
  out_ = new QLineEdit(this);
  out_->setObjectName("BatchDialog.Out");
  grid->addWidget(new QLabel(QString::fromUtf8("剖面文件夹"), this), 0, 0);
  grid->addWidget(folder_, 0, 1);
  grid->addWidget(Browse_Button(this, folder_, QString::fromUtf8("剖面文件夹")), 0, 2);
  grid->addWidget(new QLabel(QString::fromUtf8("输出文件夹"), this), 1, 0);
  grid->addWidget(out_, 1, 1);
  grid->addWidget(Browse_Button(this, out_, QString::fromUtf8("输出文件夹")), 1, 2);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("BatchDialog.Progress");
  grid->addWidget(bar_, 2, 0, 1, 3);
  status_ = new QLabel(this);
  status_->setObjectName("BatchDialog.Status");
  // Profile names and error texts are shown literally, even when they contain something that looks
  // like markup.
  status_->setTextFormat(Qt::PlainText);
  grid->addWidget(status_, 3, 0, 1, 3);
  start_ = new QPushButton(QString::fromUtf8("开始"), this);
  start_->setObjectName("BatchDialog.Start");
  cancel_ = new QPushButton(QString::fromUtf8("取消"), this);
  cancel_->setObjectName("BatchDialog.Cancel");
  cancel_->setEnabled(false);
  grid->addWidget(start_, 4, 1, Qt::AlignRight);
  grid->addWidget(cancel_, 4, 2);
  connect(start_, &QPushButton::clicked, this, &BatchDialog::Start);
  connect(cancel_, &QPushButton::clicked, this, &BatchDialog::Cancel);
  resize(520, sizeHint().height());
}

// The stop request comes before the join, so the wait is not for the whole batch. The join is
// needed because the worker uses this object, and destroying a joinable std::thread terminates the
// program.
BatchDialog::~BatchDialog() {
  cancel_requested_ = true;
  Join();
}

void BatchDialog::Join() {
  if (worker_.joinable()) worker_.join();
}

void BatchDialog::Start() {
  if (Running()) return;
  // A worker that has finished but is not yet joined passes the check above. Assigning a new
  // thread over it would terminate the program, so it is joined first.
  Join();
  batch::BatchSettings settings;
  settings.program = program_;
  settings.out = out_->text().toStdString();
  settings.recipe =
      commands::Default_Support_Library(commands::Executable_Folder()) + "/recipes/default.recipe";
  const batch::Recipe recipe = batch::Read_Recipe(settings.recipe);
  const batch::ProfileSet set = batch::Find_Folder_Profiles(folder_->text().toStdString(), std::nullopt);
  // The first reason found wins: recipe, profile folder, output folder, then an empty set. Nothing
  // in the dialog but the status text has changed by then, so a refused start can simply be
  // repeated.
  std::string why = recipe.error.empty() ? set.error : recipe.error;
  if (why.empty() && settings.out.empty()) why = "输出文件夹未选择";
  if (why.empty() && set.profiles.empty()) why = "文件夹中没有剖面文件 (.PM)";
  if (!why.empty()) {
    status_->setText(QString::fromStdString(why));
    return;
  }
  settings.recipe_args = recipe.args;
  // hardware_concurrency may return 0 when the count is unknown; at least one job is asked for.
  settings.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  settings.cancel = &cancel_requested_;
  // Cleared before the thread exists, or a cancel of the previous batch would stop this one at
  // once.
  cancel_requested_ = false;
  finished_ = false;
  bar_->setRange(0, static_cast<int>(set.profiles.size()));
  bar_->setValue(0);
  start_->setEnabled(false);
  cancel_->setEnabled(true);
  // Settings and profiles are captured by value because Start returns while the thread is still
  // running.
  worker_ = std::thread([this, settings, profiles = set.profiles] {
    DialogObserver observer([this](int done, int failed, int total, const QString& last) {
      QMetaObject::invokeMethod(
          this, [=, this] { Show_Progress(done, failed, total, last); }, Qt::QueuedConnection);
    });
    const auto results = batch::Run_Batch(profiles, settings, observer);
    (void)batch::Write_Summaries(settings.out, "summary", results);
    // Indexed by the outcome's numeric value, which must stay within 0 to 3. The first three slots
    // are passed on as drawn, failed and skipped.
    int counts[4] = {};
    for (const auto& result : results) ++counts[static_cast<int>(result.outcome)];
    // Set before Finish is queued, so Running() is already false while the thread is still
    // joinable.
    finished_ = true;
    QMetaObject::invokeMethod(
        this, [=, this] { Finish(counts[0], counts[1], counts[2]); }, Qt::QueuedConnection);
  });
}

void BatchDialog::Cancel() {
  cancel_requested_ = true;
  cancel_->setEnabled(false);
}

void BatchDialog::Show_Progress(int done, int failed, int total, const QString& last) {
  bar_->setValue(done);
  // The name is appended after the arg calls, so a percent sign in it is not taken for a
  // placeholder. Done 3, total 10 and failed 1 begin the line with "3/10".
  status_->setText(QString::fromUtf8("%1/%2，失败 %3：").arg(done).arg(total).arg(failed) + last);
}

void BatchDialog::Finish(int drawn, int failed, int skipped) {
  Join();
  start_->setEnabled(true);
  cancel_->setEnabled(false);
  status_->setText(QString::fromUtf8("完成：%1 张出图，%2 张未变，%3 张失败%4")
                       .arg(drawn)
                       .arg(skipped)
                       .arg(failed)
                       .arg(cancel_requested_ ? QString::fromUtf8("（已取消）") : QString()));
  // Emitted last, when the thread is joined and the buttons are reset, so a slot finds the dialog
  // idle.
  emit Batch_Finished(failed);
}

}  // namespace vever::entry
