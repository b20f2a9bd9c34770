// The process locale switched to one that writes decimals with a comma, for
// the tests that show numbers never follow it. scripts/install-deps makes the
// locale; a machine without it fails these tests rather than skipping them.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace smith::testing {

/// The locale name the set-up installs.
inline constexpr const char* comma_locale_name = "de_DE.UTF-8";

/// Switches every category of the process locale for its lifetime.
class scoped_comma_locale {
public:
    scoped_comma_locale() {
        const char* previous = std::setlocale(LC_ALL, nullptr);
        saved_ = previous ? previous : "C";
        active_ = std::setlocale(LC_ALL, comma_locale_name) != nullptr;
    }
    ~scoped_comma_locale() { std::setlocale(LC_ALL, saved_.c_str()); }
    scoped_comma_locale(const scoped_comma_locale&) = delete;
    scoped_comma_locale& operator=(const scoped_comma_locale&) = delete;

    /// False when the machine lacks the locale (run scripts/install-deps).
    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

}  // namespace smith::testing

/// Switches to the comma locale for the rest of the scope, failing the test
/// when the machine does not have it.
#define SMITH_USE_COMMA_LOCALE()                               \
    ::smith::testing::scoped_comma_locale smith_comma_locale_; \
    ASSERT_TRUE(smith_comma_locale_.active())                  \
        << ::smith::testing::comma_locale_name << " is missing: run scripts/install-deps"
