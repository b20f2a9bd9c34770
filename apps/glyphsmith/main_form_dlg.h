// Glyphsmith's window: the dialog template's controls on Qt Widgets, kept by
// their template ids, and the sample line painted under the sample edit; the
// window widens for a long line as far as the screen allows, and a line
// wider still is drawn scaled down. The
// rules live in MainForm; this class shows its controls to them and passes
// the user's actions on.
#pragma once

#include <QDialog>
#include <QRect>
#include <map>

#include "apps/glyphsmith/dialog_template.h"
#include "apps/glyphsmith/form_controls.h"
#include "apps/glyphsmith/main_form.h"
#include "apps/glyphsmith/sample_placement.h"
#include "platform/desktop_ui.h"

namespace platform {
class QtBasPanel;
}  // namespace platform

class QComboBox;
class QGroupBox;
class QMenu;

class MainFormDlg : public QDialog, private glyphsmith::FormControls {
    Q_OBJECT

public:
    /// Boxes and file dialogs go through ui; the editor is started through
    /// start_editor.
    MainFormDlg(platform::DesktopUi& ui, glyphsmith::EditorStarter start_editor,
                QWidget* parent = nullptr);
    ~MainFormDlg() override;

    /// The control with a template id.
    QWidget* control(glyphsmith::ControlId id) const;
    const glyphsmith::MainForm& form() const { return form_; }
    /// Where the last paint drew the sample line; empty before the first.
    QRect sample_rect() const { return sample_rect_; }

    /// The dialog's context menu, with its checkable BAS export entry.
    QMenu* export_menu() const { return export_menu_; }
    /// The window that shows a BAS export and its settings.
    platform::QtBasPanel* bas_panel() const { return bas_panel_; }

    /// The text of a list's selected item, or of its edit field when no item
    /// is selected.
    static QString ReadComboText(const QComboBox* combo);

    /// Enter never closes the dialog.
    void accept() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // FormControls
    bool checked(glyphsmith::ControlId id) const override;
    void set_checked(glyphsmith::ControlId id, bool checked) override;
    void set_enabled(glyphsmith::ControlId id, bool enabled) override;
    std::u16string text(glyphsmith::ControlId id) const override;
    void set_text(glyphsmith::ControlId id, const std::u16string& text) override;
    int selected_index(glyphsmith::ControlId id) const override;
    std::u16string field_text(glyphsmith::ControlId id) const override;
    void set_field_text(glyphsmith::ControlId id, const std::u16string& text) override;
    glyphsmith::TextSelection field_selection(glyphsmith::ControlId id) const override;
    void set_field_selection(glyphsmith::ControlId id,
                             glyphsmith::TextSelection selection) override;
    void invalidate_sample(int line_height) override;

    void build_controls();
    QWidget* make_control(const glyphsmith::ControlTemplate& t);
    void fill_installed_fonts();
    void fill_combo_boxes();
    void connect_handlers();
    void build_export_menu();
    void choose_bas_output(bool on);
    void connect_numeric_box(glyphsmith::ControlId id, bool minus_allowed);
    QComboBox* combo(glyphsmith::ControlId id) const;
    glyphsmith::PixelBox client_box(glyphsmith::ControlId id) const;
    int bottom_border() const;
    int max_client_width() const;
    void fit_to_sample(int client_width, int client_height, int group_height, double scale);
    void keep_on_screen();
    void show_about();

    platform::DesktopUi& ui_;
    glyphsmith::MainForm form_;
    std::map<glyphsmith::ControlId, QWidget*> controls_;
    QRect sample_rect_;
    int template_width_ = 0;
    QMenu* export_menu_ = nullptr;
    platform::QtBasPanel* bas_panel_ = nullptr;
};
