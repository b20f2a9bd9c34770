// Payload encoding: compress -> Base64 or Base64url -> line breaking, then
// the way back, which must give the input again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "payload/payload.h"
#include "payload/payload_decoding.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Lines of at most 4096 characters joined by single line feeds, joined back.
std::string unwrap(const std::string& text) {
    std::string out;
    std::size_t line = 0;
    for (char c : text) {
        if (c == '\n') {
            check(line == 4096);  // only full lines are broken
            line = 0;
            continue;
        }
        check(++line <= 4096);
        out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> compressed;
    check(smith::compress_payload(data, size, compressed) == 0);
    const auto inflated = smith::testing::inflate_payload(compressed);
    check(inflated && std::equal(inflated->begin(), inflated->end(), data, data + size));

    // The encoders on the raw bytes too, so short inputs reach every padding.
    const std::vector<unsigned char> raw(data, data + size);
    for (const std::vector<unsigned char>* bytes : {&std::as_const(compressed), &raw}) {
        for (bool url : {false, true}) {
            const std::string text = url ? smith::encode_base64url(bytes->data(), bytes->size())
                                         : smith::encode_base64(bytes->data(), bytes->size());
            check(text.size() == (bytes->size() + 2) / 3 * 4);
            const std::string wrapped = smith::wrap_payload_lines(text);
            const std::u16string wide =
                smith::wrap_payload_lines(std::u16string(text.begin(), text.end()));
            check(wide == std::u16string(wrapped.begin(), wrapped.end()));
            const auto decoded = smith::testing::decode_base64(unwrap(wrapped));
            check(decoded && *decoded == *bytes);
        }
    }
    return 0;
}
