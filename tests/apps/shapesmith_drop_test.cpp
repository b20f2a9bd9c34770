// Shapesmith's drop logic without a window: which drops convert, where the
// outputs go, what the user is told.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/shapesmith/drop_handler.h"
#include "support/fake_desktop_ui.h"
#include "support/process.h"
#include "triangle.h"

namespace {

namespace fs = std::filesystem;
using platform::Message;
using platform::MessageButtons;
using platform::MessageIcon;
using shapesmith::DropHandler;
using test_support::DesktopCall;
using test_support::read_file;
using test_support::write_file;

// Drives DropHandler with real files in a temporary folder, a fake desktop UI that records the
// dialogs it is asked for, and a Checkboxes object that supplies the options and counts reads of
// them. The fixture's drop() turns short names into full paths and passes them to handle(); the
// tests then compare the recorded messages, in order, and the text files left on disk. Expected
// contents mostly come from running the smith binary on the same input, which holds both programs
// to the same output. Options and folder answers must be set before the drop, because the handler
// reads them while it runs. The extension and output path rules are checked apart, as plain
// functions with tables of cases.
const char* const kBroken = "<svg><path d=\"M 1 2 L\"/></svg>";

// Tests compare whole Message values, so wording, icon and buttons are all pinned. The path must
// be the full one that was dropped, not the short name.
Message warning(const std::string& path) {
    return {"警告", "'" + path + "' 不是SVG后缀！", MessageIcon::warning, MessageButtons::ok};
}
// One box serves for unreadable, unparsable and unwritable files alike. It carries no cause, so a
// test can tell two failures apart only by their paths.
Message failure(const std::string& path) {
    return {"错误", "'" + path + "' 转换失败！", MessageIcon::error, MessageButtons::ok};
}
// Ends a drop that got as far as converting, even when every file in it failed. Tests that expect
// file sizes or left-out elements build a longer message of their own.
const Message kDone{"信息", "转换成功！", MessageIcon::information, MessageButtons::ok};

// The checkboxes and the picture's menu, counting how often the drop reads them.
struct Checkboxes : shapesmith::DropOptions {
    // The defaults describe a plain script drop beside the sources, so a test sets only what it
    // changes.
    bool beside = true;
    bool compress = false;
    bool faithful = false;
    bool bas = false;
    // Mutable because the overrides below are const and still have to count. A count of 1 after a
    // drop of two files shows that the option was read for the drop, not per file.
    mutable int compress_reads = 0;
    mutable int mode_reads = 0;
    bool output_beside_sources() const override { return beside; }
    bool compressed() const override {
        ++compress_reads;
        return compress;
    }
    smith::svg_conversion_mode conversion_mode() const override {
        ++mode_reads;
        smith::svg_conversion_mode mode;
        // Only this member is set; whatever else the mode holds keeps its default, which lets the
        // plan test compare against a mode built the same way.
        mode.faithful = faithful;
        return mode;
    }
    bool bas_output() const override { return bas; }
};

// A drawing whose group transform only the faithful conversion applies.
const char* const kScaled =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
    "<g transform=\"scale(2)\"><rect width=\"5\" height=\"5\" fill=\"red\"/></g></svg>";

// A drawing with images, which the player cannot show.
const char* const kWithImages =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
    "<g transform=\"scale(2)\"><rect width=\"5\" height=\"5\" fill=\"red\" stroke=\"blue\"/>"
    "<image href=\"a.png\" width=\"1\" height=\"1\"/>"
    "<image href=\"b.png\" width=\"1\" height=\"1\"/></g></svg>";

struct ExtensionCase {
    const char* path;
    bool passes;
};

class SvgExtension : public testing::TestWithParam<ExtensionCase> {};

// The function judges the text of the path alone, and no file is created for these cases. In
// "/art/logo.svg.png" the last dot gives ".png", so it fails; in "/art.svg/logo" no dot follows
// the last separator, so there is no extension at all.
TEST_P(SvgExtension, ComparesTheLastExtensionOfTheNameInAsciiLowerCase) {
    EXPECT_EQ(shapesmith::has_svg_extension(GetParam().path), GetParam().passes) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Names, SvgExtension,
    testing::Values(ExtensionCase{"/art/logo.svg", true}, ExtensionCase{"/art/LOGO.SVG", true},
                    ExtensionCase{"/art/logo.Svg", true},
                    ExtensionCase{"/art/logo.final.svg", true},
                    ExtensionCase{"/art/图标.svg", true},
                    ExtensionCase{"/art/.svg", true},  // the name is only an extension
                    ExtensionCase{"/art/logo.svgz", false}, ExtensionCase{"/art/logo", false},
                    ExtensionCase{"/art/logo.svg.png", false},
                    ExtensionCase{"/art.svg/logo", false},  // the folder's dot does not count
                    ExtensionCase{"C:\\art.svg\\logo", false},
                    ExtensionCase{"/art/logo.svg ", false}, ExtensionCase{"/art/..", false},
                    ExtensionCase{"/art/logo.ſvg", false}));  // only A to Z fold

// An empty folder means the output goes beside the input; any other value replaces the input's
// folder.
struct OutputCase {
    const char* input;
    const char* folder;
    const char* output;
};

class OutputPath : public testing::TestWithParam<OutputCase> {};

// Only the last extension is cut: "logo.final.svg" gives the stem "logo.final", then ".txt" is
// added. "/out" and "/out/" must give the same path, and "/" must not turn into a double slash.
TEST_P(OutputPath, JoinsTheFolderAndTheStem) {
    EXPECT_EQ(shapesmith::output_path_for(GetParam().input, GetParam().folder), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Places, OutputPath,
    testing::Values(OutputCase{"/art/logo.final.svg", "", "/art/logo.final.txt"},
                    OutputCase{"/art/logo.final.svg", "/out", "/out/logo.final.txt"},
                    OutputCase{"/art/logo.final.svg", "/out/", "/out/logo.final.txt"},
                    OutputCase{"/art/logo.final.svg", "/", "/logo.final.txt"},
                    OutputCase{"/art/LOGO.SVG", "", "/art/LOGO.txt"},
                    OutputCase{"/art/.svg", "", "/art/.txt"}));

// Each test gets its own folder with a.svg and b.svg, an empty call record and default options.
// The UI lives as long as the test while handlers come and go, so messages from several drops in
// one test add up in ui_ unless it is cleared.
class ShapesmithDrop : public testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::make_temp_dir();
        write_file(dir_ + "/a.svg", test_drawings::kTriangle);
        // This overload of copy_file throws when the example is missing, so the test fails here
        // and not later with a puzzling comparison.
        fs::copy_file(SMITH_SOURCE_DIR "/examples/drawing.svg", dir_ + "/b.svg");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void drop(const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const std::string& name : names) paths.push_back(path(name));
        // The handler is built anew for each call and works on the fixture's UI and options, so
        // changes made to boxes_ between two drops take effect.
        DropHandler(ui_, boxes_).handle(paths);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    bool exists(const std::string& name) const { return fs::exists(path(name)); }

    // What `smith svg` writes for the same file, with extra options.
    std::string smith_svg(const std::string& name, const char* form,
                          std::vector<std::string> options = {}) const {
        std::vector<std::string> argv = {SMITH_BIN, "svg", "--form", form};
        argv.insert(argv.end(), options.begin(), options.end());
        // Output goes to standard output, so this run leaves no text file that could be mistaken
        // for the drop's own.
        argv.insert(argv.end(), {"-o", "-", path(name)});
        const auto result = test_support::run_process(argv, "");
        // An ASSERT cannot be used in a function that returns a value, so after a failure the
        // caller still compares against whatever was printed.
        EXPECT_EQ(result.exit_status, 0) << result.err;
        return result.out;
    }

    std::string dir_;
    test_support::FakeDesktopUi ui_;
    Checkboxes boxes_;
};

// The parameter is the compressed checkbox, so each test of this suite runs once with it off and
// once with it on.
class ShapesmithDropForms : public ShapesmithDrop, public testing::WithParamInterface<bool> {};

TEST_P(ShapesmithDropForms, TwoSvgsConvertBesideTheirSourcesAsSmithSvgWritesThem) {
    boxes_.compress = GetParam();
    drop({"a.svg", "b.svg"});
    const char* form = GetParam() ? "compressed" : "script";
    EXPECT_EQ(read_file(path("a.txt")), smith_svg("a.svg", form));
    EXPECT_EQ(read_file(path("b.txt")), smith_svg("b.svg", form));
    EXPECT_EQ(ui_.messages(), std::vector<Message>{kDone});
    // Output beside the sources is the default here, so no folder question may appear.
    EXPECT_EQ(ui_.count(DesktopCall::Kind::folder), 0);
    EXPECT_EQ(boxes_.compress_reads, 1);
}

INSTANTIATE_TEST_SUITE_P(ScriptAndCompressed, ShapesmithDropForms, testing::Bool());

TEST_P(ShapesmithDropForms, AFaithfulDropWritesWhatSmithSvgFaithfulWrites) {
    write_file(path("c.svg"), kScaled);
    boxes_.compress = GetParam();
    boxes_.faithful = true;
    drop({"a.svg", "c.svg"});
    const char* form = GetParam() ? "compressed" : "script";
    EXPECT_EQ(read_file(path("a.txt")), smith_svg("a.svg", form, {"--faithful"}));
    EXPECT_EQ(read_file(path("c.txt")), smith_svg("c.svg", form, {"--faithful"}));
    // Guards the comparison above: if both modes gave the same text for this drawing, a drop that
    // ignored the faithful checkbox would pass too.
    EXPECT_NE(read_file(path("c.txt")), smith_svg("c.svg", form));
    EXPECT_EQ(ui_.messages(), std::vector<Message>{kDone});
    EXPECT_EQ(boxes_.mode_reads, 1);
}

// BAS wins over either drawing form and is always read faithfully: the text
// smith svg --form bas writes, what it cannot show listed at the end.
TEST_P(ShapesmithDropForms, ABasDropWritesWhatSmithSvgFormBasWrites) {
    write_file(path("t.svg"), kWithImages);
    boxes_.compress = GetParam();
    boxes_.bas = true;
    drop({"a.svg", "t.svg"});
    const std::string bas = read_file(path("a.txt"));
    // Searching backwards from position 0 can match only at the very start, so the result is 0
    // when the text opens with the prefix and npos otherwise.
    EXPECT_EQ(bas.rfind("def text a ", 0), 0u) << bas;
    EXPECT_EQ(bas, smith_svg("a.svg", "bas"));
    EXPECT_EQ(read_file(path("t.txt")), smith_svg("t.svg", "bas"));
    // One line for each written file, in drop order, with a newline between the lines and none
    // after the last.
    const std::string sizes = "'" + path("a.txt") + "'：" + std::to_string(bas.size()) +
                              " 个字符\n'" + path("t.txt") + "'：" +
                              std::to_string(read_file(path("t.txt")).size()) + " 个字符";
    // Blank lines separate the closing text, the sizes and the list of what was left out. Only
    // t.svg is in that list, and its two image elements are counted together as "2 image".
    const Message done{
        "信息", "转换成功！\n\n" + sizes + "\n\n" + path("t.svg") + ": not converted: 2 image",
        MessageIcon::information, MessageButtons::ok};
    EXPECT_EQ(ui_.messages(), std::vector<Message>{done});
}

// A BAS drop of one file that is written goes to the result panel in place of
// the closing message; one that fails ends as every drop does.
TEST_F(ShapesmithDrop, ABasDropOfOneFileGoesToTheResultPanel) {
    write_file(path("t.svg"), kWithImages);
    boxes_.bas = true;
    std::vector<std::pair<std::string, std::string>> shown;
    // The third argument receives the finished job and the left-out text. The lambda holds a
    // reference to shown, which therefore has to outlive the handler.
    DropHandler handler(
        ui_, boxes_, [&](const shapesmith::ConversionJob& job, const std::string& not_converted) {
            shown.emplace_back(job.output, not_converted);
        });
    handler.handle({path("t.svg")});
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                         {path("t.txt"), path("t.svg") + ": not converted: 2 image"}}));

    // The name passes the extension check and the file then fails to convert, so the callback is
    // not called: shown keeps its single entry and the user gets the failure box and the plain
    // closing message.
    handler.handle({path("missing.svg")});
    EXPECT_EQ(ui_.messages(), (std::vector<Message>{failure(path("missing.svg")), kDone}));
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ShapesmithDrop, WhatAFaithfulDropCannotShowIsListedUnderTheClosingMessage) {
    write_file(path("t.svg"), kWithImages);
    write_file(path("u.svg"), kWithImages);
    boxes_.faithful = true;
    // a.svg sits between the two incomplete drawings to show that a file converted in full adds no
    // line to the list.
    drop({"t.svg", "a.svg", "u.svg"});
    EXPECT_TRUE(exists("t.txt"));
    const Message done{"信息",
                       "转换成功！\n\n" + path("t.svg") + ": not converted: 2 image\n" +
                           path("u.svg") + ": not converted: 2 image",
                       MessageIcon::information, MessageButtons::ok};
    EXPECT_EQ(ui_.messages(), std::vector<Message>{done});
    // The next drop starts with none.
    ui_.calls.clear();
    drop({"a.svg"});
    EXPECT_EQ(ui_.messages(), std::vector<Message>{kDone});
}

TEST_F(ShapesmithDrop, TheDefaultModeSaysNothingOfWhatItLeavesOut) {
    write_file(path("t.svg"), kWithImages);
    drop({"t.svg"});
    // The drawing is still converted just as smith svg does it; only the notice about the images
    // is absent.
    EXPECT_EQ(read_file(path("t.txt")), smith_svg("t.svg", "script"));
    EXPECT_EQ(ui_.messages(), std::vector<Message>{kDone});
}

TEST_F(ShapesmithDrop, AFaithfulDropOfAnUnreadableFileGivesItsErrorBox) {
    // The text breaks off inside a tag, so it is not even well-formed XML. kBroken differs: its
    // markup closes properly, but its path data ends after an L with no coordinates.
    write_file(path("c.svg"), "<svg><path");
    boxes_.faithful = true;
    drop({"c.svg", "a.svg"});
    EXPECT_FALSE(exists("c.txt"));
    EXPECT_TRUE(exists("a.txt"));
    EXPECT_EQ(ui_.messages(), (std::vector<Message>{failure(path("c.svg")), kDone}));
}

TEST_F(ShapesmithDrop, ANonSvgNameWarnsAndNothingOfTheDropConverts) {
    write_file(path("c.png"), "png");
    write_file(path("d.jpg"), "jpg");
    // With this off a folder question would be due, so the count of 0 below shows that names are
    // checked before the folder is asked for. a.svg precedes the first bad name and still stays
    // unconverted, and d.jpg gets no second warning.
    boxes_.beside = false;
    drop({"a.svg", "c.png", "b.svg", "d.jpg"});
    EXPECT_EQ(ui_.messages(), std::vector<Message>{warning(path("c.png"))});
    EXPECT_EQ(ui_.count(DesktopCall::Kind::folder), 0);
    EXPECT_FALSE(exists("a.txt"));
    EXPECT_FALSE(exists("b.txt"));
}

TEST_F(ShapesmithDrop, AChosenFolderIsAskedOnceAndTakesEveryOutput) {
    fs::create_directory(path("out"));
    boxes_.beside = false;
    ui_.folder_answers = {path("out")};
    drop({"a.svg", "b.svg"});
    // An ASSERT, because the next line reads the first recorded call and needs one to exist.
    ASSERT_EQ(ui_.count(DesktopCall::Kind::folder), 1);
    EXPECT_EQ(ui_.calls.front().title, "选择输出路径...");
    EXPECT_EQ(read_file(path("out/a.txt")), smith_svg("a.svg", "script"));
    EXPECT_EQ(read_file(path("out/b.txt")), smith_svg("b.svg", "script"));
    EXPECT_FALSE(exists("a.txt"));
    EXPECT_EQ(ui_.messages(), std::vector<Message>{kDone});
}

TEST_F(ShapesmithDrop, ACancelledFolderQuestionConvertsNothingAndSaysNothing) {
    // No folder answer is queued, which is how this test cancels the question.
    boxes_.beside = false;
    drop({"a.svg", "b.svg"});
    EXPECT_EQ(ui_.count(DesktopCall::Kind::folder), 1);
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_FALSE(exists("a.txt"));
    // The form is read only once the folder is settled, and a cancelled drop does not get that
    // far.
    EXPECT_EQ(boxes_.compress_reads, 0);
}

TEST_F(ShapesmithDrop, ABrokenSvgGivesItsErrorAndTheNextFileStillConverts) {
    write_file(path("broken.svg"), kBroken);
    // The broken file goes first, so a handler that stopped at the first error would leave a.txt
    // unwritten.
    drop({"broken.svg", "a.svg"});
    EXPECT_EQ(ui_.messages(), (std::vector<Message>{failure(path("broken.svg")), kDone}));
    EXPECT_FALSE(exists("broken.txt"));
    EXPECT_EQ(read_file(path("a.txt")), smith_svg("a.svg", "script"));
}

TEST_F(ShapesmithDrop, ADropWhereEveryFileFailsStillEndsWithTheClosingMessage) {
    write_file(path("broken.svg"), kBroken);
    fs::create_directory(path("folder.svg"));  // passes the name check, cannot be read
    // Three kinds of failure in one drop: bad path data, a folder in place of a file, and no file
    // at all. Each gets its own box in drop order, then a single closing message follows.
    drop({"broken.svg", "folder.svg", "missing.svg"});
    EXPECT_EQ(ui_.messages(),
              (std::vector<Message>{failure(path("broken.svg")), failure(path("folder.svg")),
                                    failure(path("missing.svg")), kDone}));
}

TEST_F(ShapesmithDrop, TheSameStemTwiceInOneFolderLeavesTheLaterOutput) {
    fs::create_directory(path("sub"));
    // The copy holds b.svg's drawing under the name a.svg. Both inputs map to out/a.txt, and its
    // contents tell which one was written last.
    fs::copy_file(path("b.svg"), path("sub/a.svg"));
    fs::create_directory(path("out"));
    boxes_.beside = false;
    ui_.folder_answers = {path("out")};
    drop({"a.svg", "sub/a.svg"});
    EXPECT_EQ(read_file(path("out/a.txt")), smith_svg("b.svg", "script"));
}

TEST_F(ShapesmithDrop, AMissingOutputFolderIsCreatedOneLevelDeepOnly) {
    boxes_.beside = false;
    // One answer is used per drop. "new" has an existing parent and is created; "missing/new"
    // would need two new levels, so that file fails and not even "missing" appears.
    ui_.folder_answers = {path("new"), path("missing/new")};
    drop({"a.svg"});
    EXPECT_EQ(read_file(path("new/a.txt")), smith_svg("a.svg", "script"));
    drop({"a.svg"});
    EXPECT_FALSE(exists("missing"));
    // Both drops are recorded here: the first gives only the closing message, the second a failure
    // and then the closing message.
    EXPECT_EQ(ui_.messages(), (std::vector<Message>{kDone, failure(path("a.svg")), kDone}));
}

// The output's name is taken by a folder: the file cannot be written, which is
// that file's error, never a silent success, and what is there stays.
TEST_F(ShapesmithDrop, AnOutputThatCannotBeWrittenIsThatFilesError) {
    fs::create_directory(path("a.txt"));
    // The file inside would reveal a handler that emptied or replaced the folder to make room for
    // its output.
    write_file(path("a.txt/kept"), "kept");
    drop({"a.svg", "b.svg"});
    EXPECT_EQ(ui_.messages(), (std::vector<Message>{failure(path("a.svg")), kDone}));
    EXPECT_EQ(read_file(path("a.txt/kept")), "kept");
    EXPECT_TRUE(exists("b.txt"));
}

TEST_F(ShapesmithDrop, AFailedFileLeavesAnEarlierOutputOfItsNameUntouched) {
    write_file(path("broken.svg"), kBroken);
    write_file(path("broken.txt"), "earlier");
    drop({"broken.svg"});
    // The old text survives only if the output is left alone until the conversion has succeeded;
    // truncating it first would lose "earlier".
    EXPECT_EQ(read_file(path("broken.txt")), "earlier");
}

TEST_F(ShapesmithDrop, AChosenFolderThatIsAFileFailsEveryFile) {
    boxes_.beside = false;
    // The answer names a regular file, so no output can be created beneath it. The question does
    // count as answered, so the drop goes on and the failure is reported for b.svg.
    ui_.folder_answers = {path("a.svg")};
    drop({"b.svg"});
    EXPECT_EQ(ui_.messages(), (std::vector<Message>{failure(path("b.svg")), kDone}));
    EXPECT_EQ(read_file(path("a.svg")), test_drawings::kTriangle);
}

// A path longer than the system allows is that file's error; it is never cut
// to fit and converted under a shorter name.
TEST_F(ShapesmithDrop, APathTooLongForTheSystemIsThatFilesError) {
    // The name comes to 304 bytes, above the 255 that common file systems allow for a single name.
    const std::string long_name = std::string(300, 'x') + ".svg";
    // Each added part is 200 characters, short enough as a name, while the whole grows past 5000
    // and so past the 4096 bytes Linux allows for a path. This tests the length of the path apart
    // from that of a name.
    std::string deep = dir_;
    while (deep.size() < 5000) deep += "/" + std::string(200, 'd');
    drop({long_name, "a.svg"});
    // Calls the handler directly because drop() would put the temporary folder in front of a path
    // that already starts with it.
    DropHandler(ui_, boxes_).handle({deep + "/a.svg"});
    EXPECT_EQ(ui_.messages(), (std::vector<Message>{failure(path(long_name)), kDone,
                                                    failure(deep + "/a.svg"), kDone}));
    EXPECT_TRUE(exists("a.txt"));
}

TEST_F(ShapesmithDrop, AnEmptyDropDoesNothing) {
    DropHandler(ui_, boxes_).handle({});
    // The record covers every kind of request, so this rules out the closing message as well.
    EXPECT_TRUE(ui_.calls.empty());
}

// std::filesystem would treat ".svg" as a stem without an extension. Here it is the reverse: the
// stem is empty and the output is ".txt". a.svg holds the same triangle, so its conversion gives
// the expected text.
TEST_F(ShapesmithDrop, ANameThatIsOnlyAnExtensionHasAnEmptyStem) {
    write_file(path(".svg"), test_drawings::kTriangle);
    drop({".svg"});
    EXPECT_EQ(read_file(path(".txt")), smith_svg("a.svg", "script"));
}

TEST_F(ShapesmithDrop, PlanReadsTheFormAndTheModeOnceForTheWholeDrop) {
    boxes_.compress = true;
    boxes_.faithful = true;
    // Calling plan() alone lets the jobs be compared as values: input, output, compressed flag and
    // mode, one for each path in the order given.
    const auto jobs = DropHandler(ui_, boxes_).plan({path("a.svg"), path("b.svg")});
    smith::svg_conversion_mode faithful;
    faithful.faithful = true;
    EXPECT_EQ(jobs, (std::vector<shapesmith::ConversionJob>{
                        {path("a.svg"), path("a.txt"), true, faithful},
                        {path("b.svg"), path("b.txt"), true, faithful}}));
    EXPECT_EQ(boxes_.compress_reads, 1);
    EXPECT_EQ(boxes_.mode_reads, 1);
    EXPECT_TRUE(ui_.calls.empty());
}

}  // namespace
