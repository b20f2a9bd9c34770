// One drop's conversions, run so the window stays alive: each file is
// converted on a worker thread, one at a time in drop order, while the error
// boxes and the closing message appear on the interface thread in the order a
// blocking run would show them. A run that outlasts progress_delay shows its
// progress (file n of N), and cancelling it stops between files.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "apps/shapesmith/drop_handler.h"

class QProgressDialog;
class QThread;
class QWidget;

namespace shapesmith {

class DropRun : public QObject {
    Q_OBJECT

public:
    DropRun(DropHandler& handler, std::vector<ConversionJob> jobs, QWidget* window,
            std::chrono::milliseconds progress_delay);
    /// Waits for the file being converted, if any.
    ~DropRun() override;

    /// Converts the first file; the rest follow as each one ends.
    void start();
    /// Stops after the file being converted; the closing message still comes.
    void cancel();

    /// The progress dialog once it is shown, else null.
    QProgressDialog* progress() const { return progress_; }

signals:
    /// After the closing message: the run is over.
    void finished();

private:
    void convert_next();
    void file_converted();
    void show_progress();
    void finish();

    DropHandler& handler_;
    std::vector<ConversionJob> jobs_;
    QWidget* window_;
    std::size_t next_ = 0;
    bool cancelled_ = false;
    QThread* worker_ = nullptr;
    std::atomic<bool> converted_{false};
    std::string not_converted_;  ///< the worker's, read once it has ended
    QTimer progress_timer_;
    QProgressDialog* progress_ = nullptr;
};

}  // namespace shapesmith
