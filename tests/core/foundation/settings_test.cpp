#include "core/foundation/settings.h"

#include <optional>
#include <thread>

#include "platform/files.h"
#include "platform/strings.h"
#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class SettingsTest : public ApplicationTest {
protected:
    std::string stored() const { return read_file(to_path(file)); }
    std::optional<std::string> kept_copy() const {
        return path_exists(kept) ? std::optional(read_file(to_path(kept))) : std::nullopt;
    }
    std::size_t entries() const { return std::distance(std::filesystem::directory_iterator(to_path(folder)), {}); }

    const std::string folder = app.folders.get().SETTINGS_DIR;
    const std::string file = app.folders.get().SETTINGS_FILE;
    const std::string kept = file + ".broken";
};

TEST_F(SettingsTest, TheFirstLoadMakesTheFolderButNoFile) {
    EXPECT_EQ(_load_user_settings(app), Json::object());
    EXPECT_THAT(pc.console.lines(), ElementsAre("已創建設定目錄: " + folder, "設定檔案不存在，將使用預設值: " + file));
    EXPECT_FALSE(path_exists(file));
}

TEST_F(SettingsTest, TheFileKeepsOrderKindsAndChineseText) {
    ASSERT_TRUE(_save_user_settings(app, {{"z", "乙太\n網路"}, {"a", 50.0}, {"hotkeys", Json::object()}}));
    EXPECT_EQ(stored(), "{\r\n  \"z\": \"乙太\\n網路\",\r\n  \"a\": 50.0,\r\n  \"hotkeys\": {}\r\n}");

    ASSERT_TRUE(_save_user_settings(app, _get_default_settings()));
    const Json loaded = _load_user_settings(app);
    EXPECT_EQ(loaded, _get_default_settings());
    EXPECT_EQ(loaded.size(), 48U);
}

TEST_F(SettingsTest, ABrokenFileLoadsAsEmptyAndIsKeptByTheSaveThatReplacesIt) {
    _ensure_settings_dir(app);
    const std::string deep = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + ",\"b\":1}";
    using namespace std::string_literals;
    std::optional<std::string> earlier;
    for (const std::string& text :
         std::vector<std::string>{"", "{\"a\":", "[1]", "null", "{\"a\":\"\xff\"}", deep, "{\"a\": 1}\0{\"b\": 2}"s,
                                  "{\"a\": 1} \0"s, "{\"a\": 1} x", "\xEF\xBB\xBF{\"a\": 1}"}) {
        write_file(to_path(file), text);
        pc.console.clear();
        EXPECT_EQ(_load_user_settings(app), Json::object());
        EXPECT_THAT(pc.console.lines(),
                    ElementsAre(AllOf(StartsWith("載入設定失敗: "), testing::Truly(is_valid_utf8))));
        EXPECT_EQ(stored(), text);
        EXPECT_EQ(kept_copy(), earlier);

        pc.console.clear();
        ASSERT_TRUE(_save_user_settings(app, {{"saved", text.size()}}));
        EXPECT_THAT(pc.console.lines(), ElementsAre("無法載入的設定檔案已保留為: " + kept, "設定已保存到: " + file));
        EXPECT_EQ(kept_copy(), text);
        earlier = text;
        EXPECT_EQ(_load_user_settings(app), (Json{{"saved", text.size()}}));
        EXPECT_EQ(entries(), 2U);
    }
}

TEST_F(SettingsTest, OnlyAFileThatDoesNotLoadIsKept) {
    EXPECT_TRUE(_save_user_settings(app, {{"first", 1}}));
    EXPECT_TRUE(update_user_settings(app, [](Json& settings) { settings["second"] = 2; }));
    write_file(to_path(file), " \r\n{\"a\": 1}\r\n\t ");
    EXPECT_TRUE(_save_user_settings(app, {{"third", 3}}));

    EXPECT_THAT(pc.console.lines(), testing::Not(testing::Contains(testing::HasSubstr(".broken"))));
    EXPECT_EQ(entries(), 1U);
}

TEST_F(SettingsTest, ABrokenFileThatCannotBeKeptIsNotReplaced) {
    _ensure_settings_dir(app);
    write_file(to_path(file), "{\"hotkeys\": {\"profile_stability\": \"f9\"},}");
    std::filesystem::create_directory(to_path(kept));

    EXPECT_FALSE(_save_user_settings(app, Json::object()));
    EXPECT_FALSE(update_user_settings(app, [](Json& settings) { settings["changed"] = true; }));
    EXPECT_EQ(stored(), "{\"hotkeys\": {\"profile_stability\": \"f9\"},}");
    EXPECT_TRUE(std::filesystem::is_empty(to_path(kept)));
    EXPECT_EQ(entries(), 2U);
    EXPECT_THAT(pc.console.lines(), testing::Contains(StartsWith("保存設定失敗: ")).Times(2));
}

// MinGW's library cannot make a link. A link to a folder stands for a file that another program holds open: it is
// there, it cannot be read, and a rename would replace it.
#ifndef _WIN32
TEST_F(SettingsTest, AFileThatCannotBeReadIsNotReplaced) {
    _ensure_settings_dir(app);
    std::filesystem::create_directory_symlink(to_path(disk / "Downloads"), to_path(file));

    EXPECT_EQ(_load_user_settings(app), Json::object());
    EXPECT_FALSE(_save_user_settings(app, {{"saved", true}}));
    EXPECT_THAT(pc.console.lines().back(), StartsWith("保存設定失敗: " + file + ": "));
    EXPECT_TRUE(std::filesystem::is_symlink(to_path(file)));
    EXPECT_EQ(entries(), 1U);
}
#endif

TEST_F(SettingsTest, BlanksAroundTheObjectAreNoFault) {
    _ensure_settings_dir(app);
    write_file(to_path(file), " \r\n{\"a\": 1}\r\n\t ");
    EXPECT_EQ(_load_user_settings(app), (Json{{"a", 1}}));
    EXPECT_THAT(pc.console.lines(), testing::Contains("已載入設定檔案: " + file));
}

TEST_F(SettingsTest, AFailedSaveLeavesTheEarlierSettingsAndNoLitter) {
    _save_user_settings(app, {{"kept", true}});
    const std::string before = stored();
    pc.console.clear();

    EXPECT_FALSE(_save_user_settings(app, {{"no text", "\xff"}}));
    EXPECT_FALSE(_save_user_settings(
        app, {{"could not be loaded", Json::parse(std::string(200, '[') + std::string(200, ']'))}}));
    pc.system.state.lock()->broken = {"replace_file"};
    EXPECT_FALSE(_save_user_settings(app, {{"kept", false}}));

    EXPECT_THAT(pc.console.lines(), AllOf(testing::SizeIs(3), testing::Each(StartsWith("保存設定失敗: "))));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(entries(), 1U);
}

TEST_F(SettingsTest, AFolderThatCannotBeMadeFailsTheSave) {
    write_file(to_path(disk / "file"), "");
    app.folders.lock()->SETTINGS_DIR = disk / "file/below";
    EXPECT_FALSE(_save_user_settings(app, Json::object()));
    EXPECT_THAT(pc.console.lines(), ElementsAre(StartsWith("創建設定目錄失敗: ")));
}

TEST_F(SettingsTest, UpdatesSideBySideLoseNothing) {
    const auto count = [&] {
        for (int round = 0; round < 20; ++round) {
            update_user_settings(app, [](Json& settings) { settings["count"] = settings.value("count", 0) + 1; });
        }
    };
    { const std::jthread first(count), second(count), third(count); }
    EXPECT_EQ(_load_user_settings(app)["count"], 60);
}

}  // namespace
}  // namespace kestrova
