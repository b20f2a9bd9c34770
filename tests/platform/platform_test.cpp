#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/console_ui.h"
#include "platform/editor.h"
#include "platform/output_file.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using test_support::make_temp_dir;
using test_support::read_file;
using test_support::write_file;

class OutputFile : public testing::Test {
protected:
    void SetUp() override { dir_ = make_temp_dir(); }
    void TearDown() override { fs::remove_all(dir_); }

    std::size_t entries() const {
        return std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
    }

    std::string dir_;
};

TEST_F(OutputFile, ReplacesAnEarlierFileAndKeepsItsPermissions) {
    const std::string path = dir_ + "/out.txt";
    write_file(path, "old and longer");
    chmod(path.c_str(), 0640);
    std::string error;

    ASSERT_TRUE(platform::write_file_whole(path, std::string("new\0bytes", 9), error)) << error;

    EXPECT_EQ(read_file(path), std::string("new\0bytes", 9));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFile, FailureLeavesNothingBehind) {
    fs::create_directory(dir_ + "/taken.txt");
    std::string error;

    EXPECT_FALSE(platform::write_file_whole(dir_ + "/taken.txt", "text", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir_ + "/taken.txt"));
    EXPECT_EQ(entries(), 1u);

    EXPECT_FALSE(platform::write_file_whole(dir_ + "/missing/out.txt", "text", error));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFile, PiecesAppearOnlyOnCommit) {
    const std::string path = dir_ + "/out.txt";
    write_file(path, "old");
    {
        platform::whole_file_writer file(path);
        ASSERT_TRUE(file.write("first "));
        ASSERT_TRUE(file.write("second"));
        EXPECT_EQ(read_file(path), "old");
        ASSERT_TRUE(file.commit()) << file.error();
    }
    EXPECT_EQ(read_file(path), "first second");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFile, AbandonedPiecesLeaveNothingBehind) {
    {
        platform::whole_file_writer file(dir_ + "/out.txt");
        ASSERT_TRUE(file.write("half of it"));
    }
    EXPECT_EQ(entries(), 0u);

    platform::whole_file_writer missing(dir_ + "/missing/out.txt");
    EXPECT_FALSE(missing.write("text"));
    EXPECT_FALSE(missing.error().empty());
    EXPECT_FALSE(missing.commit());
    EXPECT_EQ(entries(), 0u);
}

TEST_F(OutputFile, CommitWithoutPiecesMakesAnEmptyFile) {
    platform::whole_file_writer file(dir_ + "/empty.txt");
    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_EQ(read_file(dir_ + "/empty.txt"), "");
}

class EditorCommand : public testing::Test {
protected:
    void SetUp() override {
        unsetenv("VISUAL");
        unsetenv("EDITOR");
    }
    void TearDown() override { SetUp(); }
};

TEST_F(EditorCommand, PrefersVisualThenEditorThenXdgOpen) {
    using Argv = std::vector<std::string>;
    EXPECT_EQ(platform::editor_command("/a b.txt"), (Argv{"xdg-open", "/a b.txt"}));
    setenv("EDITOR", "nano", 1);
    EXPECT_EQ(platform::editor_command("/a b.txt"), (Argv{"nano", "/a b.txt"}));
    setenv("VISUAL", "code  -w", 1);
    EXPECT_EQ(platform::editor_command("/a b.txt"), (Argv{"code", "-w", "/a b.txt"}));
    setenv("VISUAL", "  ", 1);
    EXPECT_EQ(platform::editor_command("/a b.txt"), (Argv{"nano", "/a b.txt"}));
}

TEST_F(EditorCommand, AMissingEditorIsReportedNotFatal) {
    setenv("VISUAL", "/nonexistent/editor", 1);
    std::string error;
    EXPECT_FALSE(platform::run_editor("/tmp/x.txt", error));
    EXPECT_NE(error.find("/nonexistent/editor"), std::string::npos);
}

// The desktop editor is found along PATH, started with the path as its one
// argument (no shell: blanks and quotes reach it as they are), not waited for.
TEST(DesktopEditor, StartsXdgOpenOnThePathWithoutWaiting) {
    EXPECT_EQ(platform::desktop_editor_command("/a b.txt"),
              (std::vector<std::string>{"xdg-open", "/a b.txt"}));
    const std::string dir = make_temp_dir();
    const std::string seen = dir + "/seen";
    write_file(dir + "/xdg-open",
               "#!/bin/sh\nPATH=/usr/bin:/bin\nsleep 1\nprintf '%s|' \"$#\" \"$1\" > " + seen +
                   ".part\nmv " + seen + ".part " + seen + "\n");
    chmod((dir + "/xdg-open").c_str(), 0755);
    const std::string old_path = std::getenv("PATH");
    setenv("PATH", dir.c_str(), 1);
    std::string error;
    const bool started = platform::start_desktop_editor("/tmp/it's a \"file\".txt", error);
    setenv("PATH", old_path.c_str(), 1);
    ASSERT_TRUE(started) << error;
    EXPECT_FALSE(fs::exists(seen));  // returned before the editor got going
    for (int i = 0; i < 100 && !fs::exists(seen); ++i) usleep(50000);
    EXPECT_EQ(read_file(seen), "1|/tmp/it's a \"file\".txt|");
    fs::remove_all(dir);
}

TEST(DesktopEditor, NoEditorOnThePathIsReported) {
    const std::string dir = make_temp_dir();
    const std::string old_path = std::getenv("PATH");
    setenv("PATH", dir.c_str(), 1);
    std::string error;
    const bool started = platform::start_desktop_editor("/tmp/x.txt", error);
    setenv("PATH", old_path.c_str(), 1);
    EXPECT_FALSE(started);
    EXPECT_NE(error.find("xdg-open"), std::string::npos);
    fs::remove_all(dir);
}

struct ConsoleAnswerCase {
    const char* input;
    bool yes;
};

class ConsoleYesNo : public testing::TestWithParam<ConsoleAnswerCase> {};

TEST_P(ConsoleYesNo, OnlyAnExplicitYesCounts) {
    std::istringstream in(GetParam().input);
    std::ostringstream out;
    platform::StdioConsoleUi ui(in, out);
    EXPECT_EQ(ui.ask_yes_no("信息", "text"), GetParam().yes);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConsoleYesNo,
    testing::Values(ConsoleAnswerCase{"y\n", true}, ConsoleAnswerCase{"yes\r\n", true},
                    ConsoleAnswerCase{"n\n", false}, ConsoleAnswerCase{"\n", false},
                    ConsoleAnswerCase{"maybe\n", false}, ConsoleAnswerCase{"", false}));

TEST(ConsoleChooseFile, AsksAgainUntilAnExistingFileOrCancel) {
    const std::string dir = make_temp_dir();
    write_file(dir + "/has blank.svg", "x");
    std::istringstream in("/nonexistent.svg\n'" + dir + "/has blank.svg'\n");
    std::ostringstream out;
    platform::StdioConsoleUi ui(in, out);

    EXPECT_EQ(ui.choose_open_file({"title", "filter", "*.svg"}), dir + "/has blank.svg");
    EXPECT_NE(out.str().find("'/nonexistent.svg': no such file."), std::string::npos);
    EXPECT_EQ(ui.choose_open_file({"title", "filter", "*.svg"}), "");  // end of input
    fs::remove_all(dir);
}

}  // namespace
