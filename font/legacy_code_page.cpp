#include "font/legacy_code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace smith {

namespace {

constexpr unsigned char kDefaultChar = '?';

// glibc has no Mac Romanian converter, so that page is a table of our own:
// Mac Roman with the Romanian letters at 0xAE, 0xAF, 0xBE, 0xBF, 0xDE, 0xDF.
// Windows' table predates the comma-below letters and uses the cedilla forms;
// the comma-below forms and the other spellings of Apple's table are accepted
// as well, for the same bytes.
struct MacEntry {
    char16_t unicode;
    unsigned char byte;
};

constexpr std::array<char16_t, 128> kMacRomanianHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x0102, 0x015E,  // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x2126, 0x0103, 0x015F,  // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0x0162, 0x0163,  // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F8
};

constexpr std::array<MacEntry, 6> kMacRomanianVariants = {{
    {0x0218, 0xAF},  // S with comma below
    {0x0219, 0xBF},  // s with comma below
    {0x021A, 0xDE},  // T with comma below
    {0x021B, 0xDF},  // t with comma below
    {0x03A9, 0xBD},  // Greek capital omega for the ohm sign
    {0x00A4, 0xDB},  // the currency sign of the pre-euro table
}};

std::uint32_t macRomanianCode(char16_t c) {
    if (c < 0x80) return c;
    for (std::size_t i = 0; i < kMacRomanianHigh.size(); ++i)
        if (kMacRomanianHigh[i] == c) return static_cast<std::uint32_t>(0x80 + i);
    for (const MacEntry& e : kMacRomanianVariants)
        if (e.unicode == c) return e.byte;
    return kDefaultChar;
}

const char* iconvName(LegacyCodePage page) {
    switch (page) {
        case LegacyCodePage::Gbk:
            return "CP936";
        case LegacyCodePage::Big5:
            return "CP950";
        case LegacyCodePage::ShiftJis:
            return "CP932";
        case LegacyCodePage::EucKr:
            return "EUC-KR";
        case LegacyCodePage::Johab:
            return "CP1361";
        case LegacyCodePage::MacRomanian:
            break;
    }
    return nullptr;
}

// One converter per code page, opened on first use and closed when the thread
// ends; opening one costs far more than converting a character.
class ConverterCache {
public:
    ConverterCache() { converters_.fill(invalid()); }
    ~ConverterCache() {
        for (iconv_t cd : converters_)
            if (cd != invalid()) iconv_close(cd);
    }
    ConverterCache(const ConverterCache&) = delete;
    ConverterCache& operator=(const ConverterCache&) = delete;

    iconv_t get(std::size_t slot, const char* name) {
        if (converters_[slot] == invalid()) converters_[slot] = iconv_open(name, "UTF-16LE");
        return converters_[slot];
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    std::array<iconv_t, 5> converters_{};
};

std::size_t slotOf(LegacyCodePage page) {
    switch (page) {
        case LegacyCodePage::Gbk:
            return 0;
        case LegacyCodePage::Big5:
            return 1;
        case LegacyCodePage::ShiftJis:
            return 2;
        case LegacyCodePage::EucKr:
            return 3;
        default:
            return 4;
    }
}

std::optional<std::uint32_t> iconvCode(char16_t c, LegacyCodePage page) {
    thread_local ConverterCache cache;
    iconv_t cd = cache.get(slotOf(page), iconvName(page));
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

    char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    unsigned char out[3] = {0, 0, 0};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // drop any half-read surrogate
    if (result == static_cast<std::size_t>(-1)) {
        // Not representable (or a lone surrogate): Windows writes the code
        // page's default character instead.
        if (error == EILSEQ || error == EINVAL) return kDefaultChar;
        return std::nullopt;
    }
    if (out[1] != 0) return out[0] * 256u + out[1];
    return out[0];
}

}  // namespace

std::optional<std::uint32_t> legacyCharCode(char16_t c, LegacyCodePage page) {
    if (page == LegacyCodePage::MacRomanian) return macRomanianCode(c);
    return iconvCode(c, page);
}

}  // namespace smith
