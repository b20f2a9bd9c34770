// The dialog's controls by the ids of its template, so that the rules that
// enable and read them can name them as the template does.
#pragma once

namespace glyphsmith {

enum ControlId : int {
    kNoId = 0,                    ///< the group boxes nothing refers to
    kFontFile = 1000,             ///< file-name edit with a browse button
    kUseInstalled = 1001,         ///< radio "使用内置字体"
    kUseFile = 1002,              ///< radio "使用外部字体"
    kLoad = 1003,                 ///< "载入"
    kItalic = 1004,               ///< "仿斜体"
    kSize = 1005,                 ///< editable combo: points
    kSlant = 1006,                ///< editable combo: italic slant
    kThickness = 1007,            ///< editable combo: bold thickness
    kCharacterSet = 1008,         ///< multi-line edit: the characters to export
    kBold = 1009,                 ///< "仿粗体"
    kSample = 1010,               ///< the sample line's text
    kSampleGroup = 1011,          ///< "示例", resized to the drawn sample
    kKerning = 1012,              ///< "间距调整"
    kIndent = 1013,               ///< "缩进"
    kExport = 1014,               ///< "导出"
    kWebPage = 1015,              ///< the project's web page
    kSizeLabel = 1016,            ///< "大小:"
    kSlantLabel = 1017,           ///< "倾斜度:"
    kInstalledFont = 1018,        ///< the installed-font list
    kThicknessLabel = 1019,       ///< "厚度:"
    kCharacterGroup = 1020,       ///< "字库"
    kStyleGroup = 1021,           ///< "样式"
    kVerticalInfo = 1022,         ///< "垂直排版信息"
    kShortNames = 1023,           ///< "短命名"
    kCompressed = 1024,           ///< "压缩数据"
    kBaselineOrigin = 1025,       ///< "基线为原点"
    kGlyphAdjustment = 1026,      ///< drop-down list: hinting mode
    kGlyphAdjustmentLabel = 1027  ///< "字形调整:"
};

}  // namespace glyphsmith
