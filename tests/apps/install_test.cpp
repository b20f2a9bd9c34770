// `cmake --install` into a fresh prefix: the programs, their desktop entries
// (accepted by desktop-file-validate) and their icons in the hicolor theme.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::run_process;

class Install : public testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new std::string(test_support::make_temp_dir());
        const auto result =
            run_process({CMAKE_BIN, "--install", SMITH_BINARY_DIR, "--prefix", *prefix_}, "");
        ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    }
    static void TearDownTestSuite() {
        fs::remove_all(*prefix_);
        delete prefix_;
    }

    static std::string installed(const std::string& path) { return *prefix_ + "/" + path; }

    static std::string* prefix_;
};

std::string* Install::prefix_ = nullptr;

class InstalledProgram : public Install, public testing::WithParamInterface<const char*> {};

TEST_P(InstalledProgram, IsAnExecutableWithAValidDesktopEntryAndIcon) {
    const std::string name = GetParam();
    struct stat info {};
    ASSERT_EQ(stat(installed("bin/" + name).c_str(), &info), 0) << name;
    EXPECT_TRUE(info.st_mode & S_IXUSR);

    const std::string entry = installed("share/applications/" + name + ".desktop");
    ASSERT_TRUE(fs::exists(entry));
    const auto check = run_process({DESKTOP_FILE_VALIDATE, entry}, "");
    EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
    // Hints are advice; warnings and errors are not.
    EXPECT_EQ((check.out + check.err).find("error:"), std::string::npos) << check.out;
    EXPECT_EQ((check.out + check.err).find("warning:"), std::string::npos) << check.out;
    const std::string text = read_file(entry);
    EXPECT_NE(text.find("\nExec=" + name), std::string::npos);
    EXPECT_NE(text.find("\nIcon=" + name + "\n"), std::string::npos);

    const bool has_icon =
        fs::exists(installed("share/icons/hicolor/48x48/apps/" + name + ".png")) ||
        fs::exists(installed("share/icons/hicolor/scalable/apps/" + name + ".svg"));
    EXPECT_TRUE(has_icon) << name;
}

INSTANTIATE_TEST_SUITE_P(Programs, InstalledProgram, testing::Values(INSTALLED_PROGRAMS));

TEST_F(Install, TheCommandLineToolComesAlong) {
    struct stat info {};
    ASSERT_EQ(stat(installed("bin/smith").c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);
}

// "Open with" for SVG files: the files are handed over on the command line.
TEST_F(Install, ShapesmithOpensSvgFiles) {
    const std::string text = read_file(installed("share/applications/shapesmith.desktop"));
    EXPECT_NE(text.find("\nMimeType=image/svg+xml;\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=shapesmith %F\n"), std::string::npos);
}

class DialogIcons : public Install, public testing::WithParamInterface<const char*> {};

TEST_P(DialogIcons, ArePngsOfEachThemeSize) {
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const std::string png =
            read_file(installed("share/icons/hicolor/" + dir + "/apps/" + GetParam() + ".png"));
        ASSERT_GT(png.size(), 24u) << dir;
        EXPECT_EQ(png.substr(1, 3), "PNG");
        // IHDR: width and height, big-endian, at bytes 16 and 20.
        const auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) |
                   static_cast<unsigned char>(png[at + 3]);
        };
        EXPECT_EQ(be32(16), size);
        EXPECT_EQ(be32(20), size);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogIcons, testing::Values("shapesmith", "glyphsmith"));

}  // namespace
