#include "apps/shapesmith/drop_run.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>
#include <utility>

namespace shapesmith {
namespace {

QString progress_text(std::size_t number, std::size_t count, const std::string& path) {
    return QString::fromUtf8("正在转换第 %1 个文件，共 %2 个：\n%3")
        .arg(number)
        .arg(count)
        .arg(QFileInfo(QString::fromStdString(path)).fileName());
}

}  // namespace

DropRun::DropRun(DropHandler& handler, std::vector<ConversionJob> jobs, QWidget* window,
                 std::chrono::milliseconds progress_delay)
    : handler_(handler), jobs_(std::move(jobs)), window_(window) {
    progress_timer_.setSingleShot(true);
    progress_timer_.setInterval(progress_delay);
    connect(&progress_timer_, &QTimer::timeout, this, &DropRun::show_progress);
}

DropRun::~DropRun() {
    if (worker_) worker_->wait();
    delete progress_;
}

void DropRun::start() {
    progress_timer_.start();
    convert_next();
}

void DropRun::cancel() {
    cancelled_ = true;
}

void DropRun::convert_next() {
    if (cancelled_ || next_ == jobs_.size()) {
        finish();
        return;
    }
    if (progress_) {
        progress_->setValue(static_cast<int>(next_));
        progress_->setLabelText(progress_text(next_ + 1, jobs_.size(), jobs_[next_].input));
    }
    const ConversionJob job = jobs_[next_];
    worker_ = QThread::create([this, job] { converted_ = convert_file(job, &not_converted_); });
    connect(worker_, &QThread::finished, this, &DropRun::file_converted);
    worker_->start();
}

void DropRun::file_converted() {
    worker_->wait();
    worker_->deleteLater();
    worker_ = nullptr;
    const ConversionJob& job = jobs_[next_++];
    if (converted_)
        handler_.note_written(job);
    else
        handler_.report_failure(job);
    handler_.note_not_converted(std::exchange(not_converted_, {}));
    convert_next();
}

void DropRun::show_progress() {
    if (next_ == jobs_.size()) return;
    progress_ = new QProgressDialog(window_);
    progress_->setWindowTitle("Shapesmith");
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setCancelButtonText(QString::fromUtf8("取消"));
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(0);
    progress_->setRange(0, static_cast<int>(jobs_.size()));
    progress_->setValue(static_cast<int>(next_));
    progress_->setLabelText(progress_text(next_ + 1, jobs_.size(), jobs_[next_].input));
    connect(progress_, &QProgressDialog::canceled, this, &DropRun::cancel);
    progress_->show();
}

void DropRun::finish() {
    progress_timer_.stop();
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
        progress_ = nullptr;
    }
    handler_.report_done();
    emit finished();
}

}  // namespace shapesmith
