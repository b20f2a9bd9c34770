// The output-naming rule of the SVG front ends: beside the input and in a
// chosen folder, for the paths people write and the names that trip rules up.
#include <gtest/gtest.h>

#include "apps/common/output_naming.h"

namespace {

struct BesideCase {
    const char* input;
    const char* output;
};

class OutputBeside : public testing::TestWithParam<BesideCase> {};

TEST_P(OutputBeside, ReplacesTheExtensionInTheSameFolder) {
    EXPECT_EQ(smith::output_path_beside(GetParam().input), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OutputBeside,
    testing::Values(BesideCase{"C:\\art\\logo.svg", "C:\\art\\logo.txt"},
                    BesideCase{"C:\\art\\logo.final.svg", "C:\\art\\logo.final.txt"},
                    BesideCase{"D:/art/logo.svg", "D:/art/logo.txt"},
                    // the only full stop is in a folder name
                    BesideCase{"C:\\my.art\\logo", "C:\\my.art\\logo.txt"},
                    BesideCase{"/home/a.b/logo", "/home/a.b/logo.txt"},
                    BesideCase{"logo.svg", "logo.txt"}, BesideCase{"logo.SVG", "logo.txt"},
                    // both separators in one path: the later one ends the folder
                    BesideCase{"/home/a.b\\c.d/logo", "/home/a.b\\c.d/logo.txt"},
                    BesideCase{"/home/a/b.c\\logo", "/home/a/b.c\\logo.txt"},
                    // a name that is only an extension has an empty stem
                    BesideCase{"/art/.svg", "/art/.txt"}, BesideCase{".svg", ".txt"},
                    BesideCase{"/art/.hidden.svg", "/art/.hidden.txt"},
                    BesideCase{"/art/logo.", "/art/logo.txt"}));

struct InFolderCase {
    const char* folder;
    const char* input;
    const char* output;
};

class OutputInFolder : public testing::TestWithParam<InFolderCase> {};

TEST_P(OutputInFolder, KeepsOnlyTheStem) {
    EXPECT_EQ(smith::output_path_in(GetParam().folder, GetParam().input), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, OutputInFolder,
    testing::Values(InFolderCase{"/out", "/art/logo.final.svg", "/out/logo.final.txt"},
                    InFolderCase{"/", "/art/logo.svg", "/logo.txt"},
                    InFolderCase{"out/", "logo.svg", "out/logo.txt"},
                    InFolderCase{"", "/art/logo.svg", "logo.txt"},
                    InFolderCase{"/out", "C:\\art\\logo.svg", "/out/logo.txt"},
                    InFolderCase{"/out", "/art/.svg", "/out/.txt"},
                    // a trailing backslash or colon is part of a folder's name here
                    InFolderCase{"/out\\", "logo.svg", "/out\\/logo.txt"},
                    InFolderCase{"/d:", "logo.svg", "/d:/logo.txt"}));

}  // namespace
