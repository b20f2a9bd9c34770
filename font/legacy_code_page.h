// Conversion of one UTF-16 code unit to the legacy code pages that fonts with
// a non-Unicode character map are indexed by. The results are the bytes that
// Windows' own conversion gives for these code pages.
#pragma once

#include <cstdint>
#include <optional>

namespace smith {

/// Code pages a legacy character map can need.
enum class LegacyCodePage {
    Gbk = 936,
    Big5 = 950,
    ShiftJis = 932,
    EucKr = 51949,
    Johab = 1361,
    MacRomanian = 10010,
};

/// The character code of c in the code page: one byte, or two bytes combined
/// high byte first. A character the code page lacks gives its default
/// character '?'. Empty only when the conversion itself is unavailable.
std::optional<std::uint32_t> legacyCharCode(char16_t c, LegacyCodePage page);

}  // namespace smith
