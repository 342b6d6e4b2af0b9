#include "platform/windows/registry.h"

#include <gmock/gmock.h>
#include <windows.h>

namespace kestrova {
namespace {

TEST(RealRegistry, ReadsWhatOtherProgramsStored) {
    const auto store = [](const wchar_t* name, DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Kestrova Types", name, type, data, size), 0);
    };
    const std::uint64_t large = 0x100000002;
    store(L"Expand", REG_EXPAND_SZ, L"%OS%", 10);
    store(L"Unterminated", REG_SZ, L"abcd", 6);
    store(L"Padded", REG_SZ, L"ab\0cd", 12);
    store(L"Binary", REG_BINARY, &large, 4);
    store(L"Short", REG_DWORD, &large, 2);
    store(L"Large", REG_QWORD, &large, 8);

    windows::Registry registry;
    const KeyPath path{Hive::current_user, "Software\\Kestrova Types"};
    const RegistryKey key = registry.open(path, Access::read);
    EXPECT_EQ(key.text("Expand"), "%OS%");
    EXPECT_EQ(key.text("Unterminated"), "abc");
    EXPECT_EQ(key.text("Padded"), "ab");
    EXPECT_EQ(key.get("Binary"), RegistryValue(OtherData{}));
    EXPECT_EQ(key.get("Short"), RegistryValue(OtherData{}));
    EXPECT_EQ(key.get("Large"), RegistryValue(OtherData{large}));
    registry.remove(path);
}

}  // namespace
}  // namespace kestrova
