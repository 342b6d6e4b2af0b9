/*
 * Checks the two-language text table and how init_app_lang picks the language: an accepted
 * KESTROVA_OPTIMIZER_LANG comes first, then the saved APP_LANG, then the system locale. The
 * fixture tests prepare the simulated machine in pc and the folders in app, call init_app_lang,
 * and then look at app.APP_LANG, the console lines and the settings file. A choice from the
 * environment is written to that file, while one derived from the locale is not.
 */
#include "core/foundation/language.h"

#include <set>

#include "core/foundation/settings.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/strings.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

// Splitting at each opening brace leaves the text before the first one in front, so that piece is
// dropped and the others are cut at their closing brace: "a {x} b {y}" gives x and y. An opening
// brace without a closing one would make resize throw, as find then gives npos.
std::vector<std::string> placeholders(std::string_view text) {
    std::vector<std::string> names = split(text, "{");
    names.erase(names.begin());
    for (std::string& name : names) {
        name.resize(name.find('}'));
    }
    return names;
}

TEST(Texts, EveryKeyStandsOnceWithTheSamePlaceholdersInBothLanguages) {
    std::set<std::string_view> keys;
    for (const TextEntry& entry : I18N) {
        keys.insert(entry.key);
        EXPECT_FALSE(entry.zh_tw.empty() || entry.en_us.empty()) << entry.key;
        // The lists are compared in order, so both languages must also name their placeholders in
        // the same sequence.
        EXPECT_EQ(placeholders(entry.zh_tw), placeholders(entry.en_us)) << entry.key;
    }
    EXPECT_EQ(I18N.size(), 267U);
    // The set drops duplicates, so a key listed twice would make it smaller than the table.
    EXPECT_EQ(keys.size(), I18N.size());
}

TEST(Texts, AMissingTextGivesTheFallbackOrItsKey) {
    EXPECT_EQ(t("zh-TW", "status.enabled", "fallback"), "已啟用");
    EXPECT_EQ(t("en-US", "status.enabled"), "Enabled");
    EXPECT_EQ(t("fr-FR", "status.enabled"), "status.enabled");
    EXPECT_EQ(t("en-US", "no.such.key", "fallback"), "fallback");
}

using LanguageTest = ApplicationTest;

TEST_F(LanguageTest, TheInstallersChoiceIsSavedAndConsumed) {
    _save_user_settings(app, {{"APP_LANG", "en-US"}, {"other", 1}});
    pc.environment.set("KESTROVA_OPTIMIZER_LANG", "zh-TW");

    init_app_lang(app);

    EXPECT_EQ(t(app, "status.enabled"), "已啟用");
    EXPECT_EQ(_load_user_settings(app), Json({{"APP_LANG", "zh-TW"}, {"other", 1}}));
    EXPECT_EQ(pc.environment.get("KESTROVA_OPTIMIZER_LANG"), std::nullopt);
    EXPECT_THAT(pc.console.lines(), testing::Contains("偵測到首次啟動語言設定: zh-TW，正在儲存..."));
}

TEST_F(LanguageTest, TheInstallersChoiceIsSavedOverNoFileThatCouldNotBeRead) {
    _save_user_settings(app, {{"APP_LANG", "en-US"}, {"other", 1}});
    const std::string file = app.folders.get().SETTINGS_FILE;
    const std::string before = read_file(file);
    pc.environment.set("KESTROVA_OPTIMIZER_LANG", "zh-TW");
    // Far more refusals than a load makes tries, so the file stays unreadable through both the
    // load and the save.
    pc.system.state.lock()->refused_reads = 1'000'000;
    pc.console.clear();

    init_app_lang(app);

    EXPECT_EQ(app.APP_LANG.get(), "zh-TW");
    EXPECT_EQ(pc.environment.get("KESTROVA_OPTIMIZER_LANG"), std::nullopt);
    EXPECT_THAT(pc.console.lines(), testing::ElementsAre(testing::StartsWith("載入設定失敗: "),
                                                         "偵測到首次啟動語言設定: zh-TW，正在儲存...",
                                                         std::string("保存設定失敗: ") + unread_settings_reason));
    EXPECT_EQ(read_file(file), before);
}

// Where the folder cannot be made, the choice holds for this run, and each step says what it could not do.
TEST_F(LanguageTest, TheInstallersChoiceIsAnnouncedWhereTheSettingsFolderCannotBeMade) {
    write_file(disk / "file", "");
    app.folders.lock()->SETTINGS_DIR = disk / "file/below";
    app.folders.lock()->SETTINGS_FILE = disk / "file/below/user_settings.json";
    pc.environment.set("KESTROVA_OPTIMIZER_LANG", "zh-TW");

    init_app_lang(app);

    EXPECT_EQ(app.APP_LANG.get(), "zh-TW");
    // The folder is tried once for the load and again for the save, which ends there without a
    // line of its own.
    EXPECT_THAT(
        pc.console.lines(),
        testing::ElementsAre(testing::StartsWith("創建設定目錄失敗: "), testing::StartsWith("設定檔案不存在，"),
                             "偵測到首次啟動語言設定: zh-TW，正在儲存...", testing::StartsWith("創建設定目錄失敗: ")));
}

// A settings folder that is a plain file counts as there: the load finds no file in it, and the save fails, saying so.
TEST_F(LanguageTest, TheInstallersChoiceIsAnnouncedWhereTheSettingsFolderIsAFile) {
    const std::string folder = disk / "file";
    write_file(folder, "");
    app.folders.lock()->SETTINGS_DIR = folder;
    app.folders.lock()->SETTINGS_FILE = join_path(folder, "user_settings.json");
    pc.environment.set("KESTROVA_OPTIMIZER_LANG", "en-US");

    init_app_lang(app);

    EXPECT_EQ(app.APP_LANG.get(), "en-US");
    EXPECT_THAT(pc.console.lines(),
                testing::ElementsAre("設定檔案不存在，將使用預設值: " + join_path(folder, "user_settings.json"),
                                     "偵測到首次啟動語言設定: en-US，正在儲存...",
                                     "保存設定失敗: the settings folder is not a folder: " + folder));
    EXPECT_EQ(read_file(folder), "");
}

TEST_F(LanguageTest, OtherwiseTheSavedLanguageDecidesAndThenTheLocale) {
    struct Case {
        Json saved;
        const char* locale;
        const char* expected;
    };
    // Differs from an accepted value only in case, so it is passed over and, unlike an accepted
    // one, left in the environment.
    pc.environment.set("KESTROVA_OPTIMIZER_LANG", "EN-US");
    // A saved ja-JP or 7 is no supported language, so the locale decides: ZH-cn gives zh-TW
    // despite its case and region, and de_DE falls to en-US.
    for (const auto& [saved, locale, expected] :
         each_row({Case{"zh-TW", "en_US", "zh-TW"}, Case{"en-US", "zh_TW", "en-US"}, Case{"ja-JP", "ZH-cn", "zh-TW"},
                   Case{7, "de_DE", "en-US"}})) {
        _save_user_settings(app, {{"APP_LANG", saved}});
        pc.system.state.lock()->locale = locale;
        init_app_lang(app);
        EXPECT_EQ(app.APP_LANG.get(), expected) << saved;
        EXPECT_EQ(_load_user_settings(app)["APP_LANG"], saved);
    }
    EXPECT_EQ(pc.environment.get("KESTROVA_OPTIMIZER_LANG"), "EN-US");
}

TEST_F(LanguageTest, AnUnreadableLocaleGivesEnglishAndSavesNothing) {
    // Set to the other language first, so that en-US can only come from the call.
    app.APP_LANG.set("zh-TW");
    pc.system.state.lock()->broken = {"locale"};
    init_app_lang(app);
    EXPECT_EQ(app.APP_LANG.get(), "en-US");
    EXPECT_FALSE(path_exists(app.folders.get().SETTINGS_FILE));
}

}  // namespace
}  // namespace kestrova
