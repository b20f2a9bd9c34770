// Shapesmith's window: a fixed-size dialog whose picture takes dropped SVG
// files, with three checkboxes under it (stay on top, write beside the
// sources, compress), a context menu that chooses the faithful conversion and
// BAS output, remembered between runs, and a line on the picture that says
// which output a drop will write. A BAS drop of one file shows its result in
// the BAS panel, whose settings place the next conversions and convert the
// shown file again. What a drop does lives in DropHandler; this class wires
// the controls to it.
#pragma once

#include <QDialog>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/shapesmith/drop_handler.h"
#include "platform/desktop_ui.h"

class QAction;
class QCheckBox;
class QMenu;

namespace platform {
class QtBasPanel;
}  // namespace platform

namespace shapesmith {
class DropPicture;
class DropRun;
class ModeLine;
}  // namespace shapesmith

class CShapesmithDlg : public QDialog, private shapesmith::DropOptions {
    Q_OBJECT

public:
    /// Boxes and folder questions go through ui.
    explicit CShapesmithDlg(platform::DesktopUi& ui, QWidget* parent = nullptr);
    ~CShapesmithDlg() override;

    /// Handles paths as a drop on the picture: checks, asks, then converts
    /// them off the interface thread. Ignored while a drop is still running.
    void drop_files(const std::vector<std::string>& paths);
    /// True while a drop's files are being converted.
    bool converting() const { return run_ != nullptr; }
    /// How long a drop runs before its progress is shown.
    void set_progress_delay(std::chrono::milliseconds delay) { progress_delay_ = delay; }
    /// The progress dialog of the running drop, once shown.
    QWidget* progress_dialog() const;
    /// The picture's context menu, with its checkable faithful and BAS entries.
    QMenu* picture_menu() const { return picture_menu_; }
    /// The line under the picture's caption: the output of the next drop.
    shapesmith::ModeLine* mode_line() const { return mode_line_; }
    /// The window that shows a BAS drop's one file and its settings.
    platform::QtBasPanel* bas_panel() const { return bas_panel_; }

    /// Enter never closes the dialog.
    void accept() override {}

signals:
    /// A drop ended: its closing message was shown, or it stopped before converting.
    void drop_finished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool output_beside_sources() const override;
    bool compressed() const override;
    smith::svg_conversion_mode conversion_mode() const override;
    bool bas_output() const override;
    smith::bas::bas_placement bas_placement() const override;
    void build_controls();
    void build_picture_menu();
    void build_mode_line();
    void show_mode();
    void show_about();
    QAction* remembered_entry(const QString& text, const char* key);
    void apply_stay_on_top();
    void run_finished();
    void show_bas_result(const shapesmith::ConversionJob& job, const std::string& not_converted);
    void convert_shown_again();

    platform::DesktopUi& ui_;
    shapesmith::DropHandler handler_;
    shapesmith::DropPicture* picture_;
    QCheckBox* stay_on_top_;
    QCheckBox* beside_sources_;
    QCheckBox* compressed_;
    QMenu* picture_menu_;
    QAction* faithful_;
    QAction* bas_;
    shapesmith::ModeLine* mode_line_;
    platform::QtBasPanel* bas_panel_;
    std::optional<shapesmith::ConversionJob> shown_bas_;
    std::unique_ptr<shapesmith::DropRun> run_;
    std::chrono::milliseconds progress_delay_{500};
    bool close_after_run_ = false;
};
