// Installed fonts: finding a face by family name through fontconfig
// (font/freetype_access.h opens it on a stream that owns the font bytes).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace smith {

/// Where an installed face lives: its file and its index inside the file.
struct InstalledFace {
    std::filesystem::path file;
    long index = 0;
};

/// The scalable installed face whose family is exactly nameUtf8, or else
/// whose full name is (a named instance's: family and instance name); among
/// several the upright one of normal weight and width is preferred.
std::optional<InstalledFace> findInstalledFace(const std::string& nameUtf8);

/// The family names of the scalable installed faces, each once, sorted with
/// ASCII letters compared without case. A face is listed under the names of
/// its first naming language: "DejaVu Sans" and "DejaVu Sans Condensed" both,
/// but "WenQuanYi Zen Hei" without its Chinese names. Each name finds a face
/// through findInstalledFace.
std::vector<std::string> installedFamilies();

}  // namespace smith
