#include "platform/files.h"

#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

TEST(Files, BytesComeBackUnchangedUnderAChineseName) {
    const TemporaryFolder folder;
    const std::string bytes = std::string("a\n\r\n\x1a\0b", 7) + std::string(40000, 'x');
    write_file(to_path(folder / "設定.txt"), bytes);

    EXPECT_EQ(read_file(to_path(folder / "設定.txt")), bytes);
    EXPECT_EQ(to_text(std::filesystem::directory_iterator(to_path(folder.path()))->path().filename()), "設定.txt");
}

TEST(Files, WhatCannotBeReadOrWrittenIsAnError) {
    const TemporaryFolder folder;
    EXPECT_THROW(read_file(to_path(folder / "missing")), std::system_error);
    EXPECT_THROW(read_file(to_path(folder.path())), std::system_error);
    EXPECT_THROW(write_file(to_path(folder / "missing/file"), "x"), std::system_error);
}

}  // namespace
}  // namespace kestrova
