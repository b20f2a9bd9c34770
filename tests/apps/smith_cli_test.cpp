// smith as a command line: help, version, usage errors, the manual page and
// README that describe it, and its installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "support/process.h"

namespace {

using test_support::make_temp_dir;
using test_support::read_file;
using test_support::run_process;

test_support::ProcessResult smith(std::vector<std::string> args) {
    args.insert(args.begin(), SMITH_BIN);
    return run_process(args, "");
}

class SmithHelp : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(SmithHelp, GoesToStandardOutputAndSucceeds) {
    const auto result = smith(GetParam());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out.rfind("usage: smith", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("-h, --help"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Requests, SmithHelp,
                         testing::Values(std::vector<std::string>{"--help"},
                                         std::vector<std::string>{"-h"},
                                         std::vector<std::string>{"svg", "--help"},
                                         std::vector<std::string>{"font", "--help"},
                                         std::vector<std::string>{"font", "-h"},
                                         // help wherever it stands among the options
                                         std::vector<std::string>{"svg", "a.svg", "-h"},
                                         std::vector<std::string>{"font", "--kerning", "--help"}));

TEST(SmithVersion, IsTheProjectVersion) {
    const auto result = smith({"--version"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "smith " SMITH_VERSION "\n");
    EXPECT_TRUE(std::regex_match(SMITH_VERSION, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
}

struct UsageCase {
    std::vector<std::string> args;
    const char* message;  ///< the first line on standard error
};

class SmithUsageError : public testing::TestWithParam<UsageCase> {};

TEST_P(SmithUsageError, ExitsTwoNamingTheArgumentOnStandardError) {
    const auto result = smith(GetParam().args);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), GetParam().message);
    const std::string program = result.err.substr(0, result.err.find(':'));
    EXPECT_NE(result.err.find("\nusage: " + program), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Try '" + program + " --help'"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, SmithUsageError,
    testing::Values(UsageCase{{}, "smith: no command given"},
                    UsageCase{{"frob"}, "smith: unknown command 'frob'"},
                    UsageCase{{"--frob"}, "smith: unknown option '--frob'"},
                    UsageCase{{"svg", "--frm", "a.svg"}, "smith svg: unknown option '--frm'"},
                    UsageCase{{"svg", "--form", "png", "a.svg"},
                              "smith svg: --form takes script, function, compressed or bas, not "
                              "'png'"},
                    // the options of the BAS form only with it, and only with values BAS takes
                    UsageCase{{"svg", "--x", "10", "a.svg"}, "smith svg: --x needs --form bas"},
                    UsageCase{{"svg", "--form", "bas", "--width", "0%", "a.svg"},
                              "smith svg: --width cannot take '0%'"},
                    UsageCase{{"svg", "--form", "bas", "--y", "1,5", "a.svg"},
                              "smith svg: --y cannot take '1,5'"},
                    UsageCase{{"svg", "--form", "bas", "--name", "my drawing", "a.svg"},
                              "smith svg: --name cannot take 'my drawing'"},
                    UsageCase{{"svg", "--form", "bas", "--duration", "4min", "a.svg"},
                              "smith svg: --duration cannot take '4min'"},
                    UsageCase{{"svg", "--form", "bas", "--max-size", "0", "a.svg"},
                              "smith svg: --max-size cannot take '0'"},
                    UsageCase{{"svg", "-o"}, "smith svg: -o needs a value"},
                    UsageCase{{"svg"}, "smith svg: no input file"},
                    UsageCase{{"font", "--wobble"}, "smith font: unknown option '--wobble'"},
                    UsageCase{{"font", "--size", "big"},
                              "smith font: --size needs a whole number of 1 or more, not 'big'"}));

// The options a text names: "-x" and "--word-word", not the hyphens inside
// words ("byte-order") or numbers ("-5").
std::set<std::string> options_in(const std::string& text) {
    static const std::regex option("(^|[^A-Za-z0-9-])(-[a-z]|--[a-z][a-z-]*[a-z])(?![A-Za-z0-9])");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        found.insert((*it)[2]);
    return found;
}

// The options each document defines, one per entry of its option list (not
// those its prose and examples mention): in the help, the first column of
// the lines indented by two blanks; in the manual page, the tag line after
// each .TP; in the README, the first cell of each table row.
std::set<std::string> options_defined(const std::string& text, const std::regex& entry) {
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
         it != std::sregex_iterator(); ++it)
        found.merge(options_in((*it)[1]));
    return found;
}

std::set<std::string> help_options(const std::string& help) {
    // An option too long for the column has its text on the next line.
    return options_defined(help, std::regex("\n  (-\\S*(?: \\S+)*)(?:  |\n)"));
}

std::set<std::string> manual_options(std::string page) {
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
    return options_defined(page, std::regex("\n\\.TP\n([^\n]*)"));
}

std::set<std::string> readme_options(const std::string& section) {
    return options_defined(section, std::regex("\n\\| (`-[^|]*)\\|"));
}

// The commands the main help lists, one per line under "Commands:".
std::vector<std::string> commands_in(const std::string& help) {
    std::istringstream lines(help.substr(help.find("Commands:\n") + 10));
    std::vector<std::string> commands;
    for (std::string line; std::getline(lines, line) && !line.empty();)
        commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    return commands;
}

std::string readme_section() {
    const std::string readme = read_file(SMITH_SOURCE_DIR "/README.md");
    const std::size_t start = readme.find("## smith, the command line");
    if (start == std::string::npos) return "";
    return readme.substr(start, readme.find("\n## ", start + 1) - start);
}

TEST(SmithDocumentation, ManualPageAndReadmeListWhatHelpLists) {
    const std::string main_help = smith({"--help"}).out;
    std::set<std::string> in_help = help_options(main_help);
    const std::vector<std::string> commands = commands_in(main_help);
    ASSERT_FALSE(commands.empty()) << main_help;
    const std::string manual = read_file(SMITH_SOURCE_DIR "/doc/smith.1");
    const std::string readme = readme_section();
    ASSERT_FALSE(readme.empty());
    for (const std::string& command : commands) {
        in_help.merge(help_options(smith({command, "--help"}).out));
        EXPECT_NE(manual.find("smith " + command), std::string::npos) << command;
        EXPECT_NE(readme.find("smith " + command), std::string::npos) << command;
    }
    EXPECT_GE(in_help.size(), 23u);  // the lists were found at all
    EXPECT_EQ(manual_options(manual), in_help) << "doc/smith.1 and --help differ";
    EXPECT_EQ(readme_options(readme), in_help) << "README.md and --help differ";
}

TEST(SmithInstall, PutsTheProgramAndItsManualPageUnderThePrefix) {
    const std::string prefix = make_temp_dir();
    const auto result =
        run_process({SMITH_CMAKE, "--install", SMITH_BINARY_DIR, "--prefix", prefix}, "");
    ASSERT_EQ(result.exit_status, 0) << result.err;
    namespace fs = std::filesystem;
    const fs::path program = fs::path(prefix) / SMITH_INSTALL_BINDIR / "smith";
    EXPECT_EQ(run_process({program.string(), "--version"}, "").out, "smith " SMITH_VERSION "\n");
    EXPECT_EQ(read_file((fs::path(prefix) / SMITH_INSTALL_MANDIR / "man1/smith.1").string()),
              read_file(SMITH_SOURCE_DIR "/doc/smith.1"));
    fs::remove_all(prefix);
}

}  // namespace
