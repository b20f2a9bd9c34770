// The BAS result panel both dialogs show after writing a comment: a small
// window beside the dialog with the comment on the player's stage, its size,
// what it could not show, buttons that copy it or open its file, and the
// settings that place and time it. A changed setting is kept between runs and
// signalled, for the dialog to convert again and show the new result.
#pragma once

#include <QDialog>
#include <QString>

#include "platform/bas_panel.h"
#include "platform/desktop_ui.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;

namespace platform {

/// Where a window goes beside its owner, both by their frames' top left.
struct BesidePlaces {
    QPoint owner, window;
};

/// A window of outer size window beside owner's frame on a screen's
/// available area: to its right, else its left, below or above, the first
/// place that leaves the owner uncovered; when none does but the two fit
/// side by side, the owner moves over (as little as it can) to make room;
/// else the place (those or a corner of the screen) that covers least of
/// it.
BesidePlaces place_beside(const QRect& owner, const QSize& window, const QRect& available);

class QtBasPanel : public QDialog, public BasPanelView {
    Q_OBJECT

public:
    /// Copies and opens through ui. The settings are read from and kept in
    /// QSettings(organisation, application), the dialog's own file;
    /// default_text names the program's own place and size.
    QtBasPanel(DesktopUi& ui, const QString& organisation, const QString& application,
               const QString& default_text, QWidget* owner);

    /// The settings as the controls stand.
    BasSettings settings() const override;
    /// Shows result, and the window beside its owner when it is hidden.
    void show_result(BasResult result) override;
    /// The result shown.
    const BasResult& result() const { return result_; }

signals:
    /// A setting was changed by the user; it is already kept.
    void settings_changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QWidget* build_placement(const QString& default_text);
    QWidget* build_times();
    QDoubleSpinBox* number_box(const char* name, double minimum, double maximum,
                               const QString& suffix);
    void load_settings();
    void setting_changed();
    void copy();
    void open_file();
    void place_beside_owner();

    DesktopUi& ui_;
    QString organisation_, application_;
    BasResult result_;
    QLabel* preview_ = nullptr;
    QLabel* size_ = nullptr;
    QLabel* not_converted_ = nullptr;
    QLabel* copy_note_ = nullptr;
    QCheckBox* by_default_ = nullptr;
    QDoubleSpinBox *x_ = nullptr, *y_ = nullptr, *width_ = nullptr;
    QDoubleSpinBox *fade_in_ = nullptr, *fade_out_ = nullptr, *start_ = nullptr;
    bool placed_ = false;
};

}  // namespace platform
