// Glyphsmith's rules apart from any window: which controls are enabled, the
// numeric boxes' character filter, how the style boxes reach the font, the
// load, export and web-page commands with their messages, and when the
// sample is repainted. MainFormDlg wires its widgets to these; tests drive
// them through a table of controls and a fake desktop.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "apps/glyphsmith/form_controls.h"
#include "apps/glyphsmith/sample.h"
#include "font/font_source.h"
#include "platform/bas_panel.h"
#include "platform/desktop_ui.h"

namespace glyphsmith {

/// Starts the desktop's editor on a file without waiting for it; false when
/// it could not be started.
using EditorStarter = std::function<bool(const std::string& path)>;

/// The messages of the export when nothing was written, apart from the
/// dialog's own ones.
inline constexpr char kNothingConverted[] = "字库中没有一个字符能用这个字体转换，没有写入文件。";
inline constexpr char kOutOfRange[] =
    "压缩数据失败：有数值超出了压缩格式的范围（请试试更小的字号），没有写入文件。";
inline constexpr char kCompressionFailed[] = "压缩数据失败，没有写入文件。";
/// The BAS export's messages when nothing was written.
inline constexpr char kNoSampleText[] = "示例中没有文字可以导出为 BAS，没有写入文件。";
inline constexpr char kNothingDrawn[] = "示例中没有一个字符能用这个字体画出，没有写入文件。";

class MainForm {
public:
    MainForm(FormControls& controls, platform::DesktopUi& ui, EditorStarter start_editor);
    ~MainForm();
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    /// The loaded font, or null.
    const smith::FontSource* font() const { return font_.get(); }
    /// The sample's layout options as the kerning box and hinting list stand.
    SampleOptions sample_options() const;

    /// The start state of the checkboxes, radios and enabled controls.
    void start();

    /// Enables the style, output and character-set controls when a font is
    /// loaded, the slant and thickness boxes only with their checkboxes, and
    /// "垂直排版信息" only for a face with vertical metrics (clearing it
    /// otherwise); with no font they are all disabled.
    void UpdateControlStates();

    /// Keeps a numeric box to the characters "0123456789." (and "-" when
    /// minus_allowed): a box holding another character gets back its last
    /// accepted text, the caret one place to the left, and a beep.
    void FilterNumericInput(ControlId id, bool minus_allowed);

    /// Copies size, italic and bold into the font: the size as a whole
    /// integer (above 1000 as 1000; 0 applies nothing), the slant clamped to
    /// -5..5 and the thickness to 0..100 while their boxes are checked.
    /// Stops without a word at the first text that is not a number.
    void ApplyStyles();

    /// ApplyStyles, then the sample area is marked for repainting.
    void RefreshSample();

    /// The sample text drawn with the font as it stands, for a paint, scale
    /// times its size (a line wider than the screen); null without a font,
    /// with an empty text or when nothing is drawn. Valid until the next call.
    const SampleBitmap* RenderSample(double scale = 1);

    /// The radios: the installed-font list or the file box.
    void use_installed_font();
    void use_font_file();
    /// The file box's browse button: an open dialog for font files.
    void browse_font_file();
    /// "载入": loads the chosen installed font or font file.
    void load_font();
    /// "导出": writes the character set's font data to a file the user names;
    /// with the BAS output chosen, the sample line as BAS paths instead.
    void export_font();
    /// The export's form: font data, or the sample line as the BAS paths of
    /// today's player (text that shows in this font whatever fonts the viewer
    /// has).
    void set_bas_output(bool on) { bas_output_ = on; }
    bool bas_output() const { return bas_output_; }
    /// The dialog's BAS result panel: a BAS export then shows its comment
    /// there, placed and timed as the panel's settings say, instead of asking
    /// to open the file. Without one, as smith font --form bas places it.
    void set_bas_panel(platform::BasPanelView* panel) { bas_panel_ = panel; }
    /// The panel's settings changed: the last BAS export is written again to
    /// its file, with the font and boxes as they now stand.
    void export_bas_again();
    /// The project's web page in the browser.
    void open_web_page();

private:
    void show_error(const std::string& text);
    bool write_export(const std::string& path, const std::u16string& chars);
    void export_bas(const std::string& path, const std::u16string& text);
    std::optional<std::string> write_bas_export(const std::string& path,
                                                const std::u16string& text);
    void finish_export(const std::string& path);

    FormControls& controls_;
    platform::DesktopUi& ui_;
    EditorStarter start_editor_;
    std::unique_ptr<smith::FontSource> font_;
    SampleRenderer sample_;
    bool bas_output_ = false;
    platform::BasPanelView* bas_panel_ = nullptr;
    /// The file and sample text of the BAS export the panel shows.
    struct BasExport {
        std::string path;
        std::u16string text;
    };
    std::optional<BasExport> shown_bas_;
    /// The last text of each numeric box that held only accepted characters;
    /// a box without an entry counts as empty.
    std::map<ControlId, std::u16string> last_accepted_text_;
};

}  // namespace glyphsmith
