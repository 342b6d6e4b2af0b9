#include "core/foundation/settings.h"

#include <fstream>
#include <future>
#include <optional>
#include <thread>

#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/strings.h"
#include "tests/support/eventually.h"
#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::StartsWith;

class SettingsTest : public ApplicationTest {
protected:
    std::string stored() const { return read_file(file); }
    std::optional<std::string> kept_copy(int n = 1) const {
        const std::string copy = broken_settings_copy(file, n);
        return path_exists(copy) ? std::optional(read_file(copy)) : std::nullopt;
    }
    void hold(int reads, int replaces = 0) {
        const auto system = pc.system.state.lock();
        system->refused_reads = reads;
        system->refused_replaces = replaces;
    }
    std::int64_t waits() const { return std::ranges::count(pc.system.journal(), "wait 20"); }
    /// What the folder holds besides the file through which the program's writers take turns, which stays for good.
    std::size_t entries() const {
        return std::ranges::count_if(std::filesystem::directory_iterator(to_path(folder)), [&](const auto& entry) {
            return entry.path() != to_path(settings_lock_file(file));
        });
    }

    const std::string folder = app.folders.get().SETTINGS_DIR;
    const std::string file = app.folders.get().SETTINGS_FILE;
};

/// How often a refused file is read before a load gives up: once, and again after each pause of the patience. The
/// simulated clock adds in floating point, and so may fall short of the deadline by a hair, for one more.
const auto reads_of_patience =
    testing::AnyOf(settings_read_patience / held_file_pause + 1, settings_read_patience / held_file_pause + 2);
const auto renames_of_patience =
    testing::AnyOf(held_file_patience / held_file_pause + 1, held_file_patience / held_file_pause + 2);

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

TEST_F(SettingsTest, EveryBrokenFileLoadsAsEmptyOnceItHoldsStillAndIsKeptByTheSaveThatReplacesIt) {
    _ensure_settings_dir(app);
    const std::string deep = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + ",\"b\":1}";
    using namespace std::string_literals;
    const std::vector<std::string> texts{"",
                                         "{\"a\":",
                                         "[1]",
                                         "null",
                                         "{\"a\":\"\xff\"}",
                                         deep,
                                         "{\"a\": 1}\0{\"b\": 2}"s,
                                         "{\"a\": 1} \0"s,
                                         "{\"a\": 1} x",
                                         "\xEF\xBB\xBF{\"a\": 1}"};
    for (int n = 1; const std::string& text : texts) {
        write_file(file, text);
        pc.console.clear();
        pc.system.state.lock()->journal.clear();
        const SettingsLoad load = load_settings(app);
        EXPECT_EQ(load.found, SettingsLoad::Found::unloadable);
        EXPECT_EQ(load.bytes, text);
        EXPECT_THAT(pc.console.lines(),
                    ElementsAre(AllOf(StartsWith("載入設定失敗: "), testing::Truly(is_valid_utf8))));
        // Read twice, a pause apart; the same bytes at the next load are not waited for again.
        EXPECT_EQ(waits(), 1);
        EXPECT_EQ(load_settings(app).found, SettingsLoad::Found::unloadable);
        EXPECT_EQ(waits(), 1);
        EXPECT_EQ(stored(), text);
        EXPECT_EQ(kept_copy(n), std::nullopt);

        pc.console.clear();
        ASSERT_TRUE(update_user_settings(app, [&](Json& settings) { settings["saved"] = text.size(); }));
        const std::string kept = broken_settings_copy(file, n);
        EXPECT_THAT(pc.console.lines(),
                    testing::IsSupersetOf({"無法載入的設定檔案已保留為: " + kept, "設定已保存到: " + file}));
        EXPECT_EQ(kept_copy(n), text);
        EXPECT_EQ(_load_user_settings(app), (Json{{"saved", text.size()}}));
        EXPECT_EQ(entries(), n + 1U);
        ++n;
    }
    for (int n = 1; const std::string& text : texts) {
        EXPECT_EQ(kept_copy(n++), text);
    }
    EXPECT_EQ(broken_settings_copy(file, 1), file + ".broken");
    EXPECT_EQ(broken_settings_copy(file, 2), file + ".broken.2");
}

TEST_F(SettingsTest, OnlyAFileThatDoesNotLoadIsKept) {
    EXPECT_TRUE(_save_user_settings(app, {{"first", 1}}));
    EXPECT_TRUE(update_user_settings(app, [](Json& settings) { settings["second"] = 2; }));
    write_file(file, " \r\n{\"a\": 1}\r\n\t ");
    EXPECT_TRUE(_save_user_settings(app, {{"third", 3}}));

    EXPECT_THAT(pc.console.lines(), testing::Not(testing::Contains(testing::HasSubstr(".broken"))));
    EXPECT_EQ(entries(), 1U);
}

TEST_F(SettingsTest, ANameInTheWayOfTheCopyIsPassedOver) {
    _ensure_settings_dir(app);
    const std::string broken = "{\"hotkeys\": {\"profile_stability\": \"f9\"},}";
    std::filesystem::create_directory(to_path(broken_settings_copy(file, 1)));
    write_file(broken_settings_copy(file, 2), "an earlier copy");
    write_file(file, broken);

    EXPECT_TRUE(_save_user_settings(app, Json::object()));
    EXPECT_TRUE(std::filesystem::is_empty(to_path(broken_settings_copy(file, 1))));
    EXPECT_EQ(kept_copy(2), "an earlier copy");
    EXPECT_EQ(kept_copy(3), broken);
    EXPECT_EQ(stored(), "{}");
}

TEST_F(SettingsTest, ABrokenFileThatCannotBeKeptIsNotReplaced) {
    _ensure_settings_dir(app);
    write_file(file, "{\"hotkeys\": {\"profile_stability\": \"f9\"},}");
    pc.system.state.lock()->broken = {"move_without_replacing"};

    EXPECT_FALSE(_save_user_settings(app, Json::object()));
    EXPECT_FALSE(update_user_settings(app, [](Json& settings) { settings["changed"] = true; }));
    EXPECT_EQ(stored(), "{\"hotkeys\": {\"profile_stability\": \"f9\"},}");
    EXPECT_EQ(entries(), 1U);
    EXPECT_THAT(pc.console.lines(), testing::Contains(StartsWith("保存設定失敗: ")).Times(2));
}

TEST_F(SettingsTest, AReadRefusedForAMomentIsTriedAgain) {
    const Json hotkeys{{"hotkeys", {{"profile_stability", "f9"}}}};
    ASSERT_TRUE(_save_user_settings(app, hotkeys));
    pc.console.clear();
    hold(3);
    EXPECT_EQ(load_settings(app).settings, hotkeys);
    EXPECT_THAT(pc.console.lines(), ElementsAre("已載入設定檔案: " + file));
    EXPECT_EQ(waits(), 3);

    hold(3);
    EXPECT_TRUE(update_user_settings(app, [](Json& settings) { settings["-ECN-"] = true; }));
    EXPECT_EQ(_load_user_settings(app), (Json{{"hotkeys", {{"profile_stability", "f9"}}}, {"-ECN-", true}}));
}

TEST_F(SettingsTest, AFileRefusedForLongerIsReplacedByNoSave) {
    const std::string before = "{\r\n  \"hotkeys\": {\r\n    \"profile_stability\": \"f9\"\r\n  }\r\n}";
    ASSERT_TRUE(_save_user_settings(app, Json::parse(before)));
    pc.console.clear();
    hold(1000);
    const SettingsLoad refused = load_settings(app);
    EXPECT_THAT(1000 - pc.system.state.lock()->refused_reads, reads_of_patience);
    EXPECT_EQ(refused.found, SettingsLoad::Found::unreadable);
    EXPECT_FALSE(refused.holds_the_file());
    EXPECT_EQ(refused.settings, Json::object());
    EXPECT_THAT(pc.console.lines(),
                ElementsAre("載入設定失敗: [WinError 32] The process cannot access the file because it is being used "
                            "by another process."));

    // The update stops at its load, and the whole save at its read of the file before the rename.
    hold(1000);
    pc.console.clear();
    EXPECT_FALSE(update_user_settings(app, [](Json&) { ADD_FAILURE() << "changed what was never read"; }));
    const std::string held_back = std::string("保存設定失敗: ") + unread_settings_reason;
    EXPECT_THAT(pc.console.lines(), AllOf(Contains(StartsWith("載入設定失敗: ")), Contains(held_back)));
    hold(1000);
    EXPECT_FALSE(_save_user_settings(app, {{"-ECN-", false}}));
    hold(0);
    EXPECT_EQ(stored(), before);

    // The whole save reads the file again, and waits while it is refused for a moment.
    hold(3);
    EXPECT_TRUE(_save_user_settings(app, {{"-ECN-", true}}));
    EXPECT_EQ(_load_user_settings(app), (Json{{"-ECN-", true}}));
    EXPECT_EQ(entries(), 1U);
}

TEST_F(SettingsTest, AnUpdateWhoseFileChangedSinceItsLoadAppliesItsChangeToWhatItFinds) {
    ASSERT_TRUE(_save_user_settings(app, {{"player", 1}}));
    int runs = 0;
    EXPECT_TRUE(update_user_settings(app, [&](Json& settings) {
        // Another program saves between this update's load and its save, once.
        if (runs++ == 0) write_file(file, "{\"player\": 1, \"other\": 2}");
        settings["mine"] = 3;
    }));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(_load_user_settings(app), (Json{{"player", 1}, {"other", 2}, {"mine", 3}}));

    // A file that changes after every load is left as the other program wrote it.
    pc.console.clear();
    runs = 0;
    EXPECT_FALSE(update_user_settings(app, [&](Json& settings) {
        write_file(file, "{\"player\": 1, \"round\": " + std::to_string(++runs) + "}");
        settings["mine"] = 4;
    }));
    EXPECT_EQ(runs, 10);
    EXPECT_EQ(_load_user_settings(app), (Json{{"player", 1}, {"round", runs}}));
    EXPECT_THAT(pc.console.lines(), Contains("保存設定失敗: the settings file kept changing while it was saved"));
    EXPECT_EQ(entries(), 1U);
}

TEST_F(SettingsTest, AnUpdateOfABrokenFileThatWasMendedMeanwhileKeepsWhatTheMendedOneHolds) {
    _ensure_settings_dir(app);
    write_file(file, "\xEF\xBB\xBF{\"player\": 1}");
    bool mended = false;
    EXPECT_TRUE(update_user_settings(app, [&](Json& settings) {
        if (!std::exchange(mended, true)) write_file(file, "{\"player\": 1}");
        settings["mine"] = 2;
    }));
    EXPECT_EQ(_load_user_settings(app), (Json{{"player", 1}, {"mine", 2}}));
    EXPECT_EQ(kept_copy(), std::nullopt);
}

TEST_F(SettingsTest, ATornFileThatIsWholeAgainBeforeTheRenameIsNotKept) {
    _ensure_settings_dir(app);
    const auto mend = [&] { write_file(file, "{\"player\": 1}"); };

    // Half written when the save first reads it, and whole a pause later: the last save wins, and no copy is kept.
    write_file(file, "{\"player\": 1,");
    int reads = 0;
    pc.system.state.lock()->before_read = [&] {
        if (++reads == 2) mend();
    };
    EXPECT_TRUE(_save_user_settings(app, {{"mine", 2}}));
    EXPECT_EQ(_load_user_settings(app), (Json{{"mine", 2}}));
    EXPECT_EQ(kept_copy(), std::nullopt);

    // Broken at the update's load and at the first try of its rename, which is refused; whole at the next try. The
    // copy goes again, and the update applies its change to the mended file.
    write_file(file, "{\"player\": 1,");
    hold(0, 1);
    pc.system.state.lock()->before_read = [&] {
        if (pc.system.state.lock()->refused_replaces == 0) mend();
    };
    EXPECT_TRUE(update_user_settings(app, [](Json& settings) { settings["mine"] = 3; }));
    pc.system.state.lock()->before_read = nullptr;
    EXPECT_EQ(_load_user_settings(app), (Json{{"player", 1}, {"mine", 3}}));
    EXPECT_EQ(kept_copy(), std::nullopt);
    EXPECT_EQ(entries(), 1U);
}

TEST_F(SettingsTest, ARefusedRenameIsTriedAgainForItsPatience) {
    ASSERT_TRUE(_save_user_settings(app, {{"kept", true}}));
    hold(0, 5);
    EXPECT_TRUE(_save_user_settings(app, {{"kept", false}}));
    EXPECT_EQ(waits(), 5);
    EXPECT_EQ(_load_user_settings(app), (Json{{"kept", false}}));

    hold(0, 1000);
    pc.console.clear();
    EXPECT_FALSE(_save_user_settings(app, {{"kept", "lost"}}));
    EXPECT_THAT(1000 - pc.system.state.lock()->refused_replaces, renames_of_patience);
    EXPECT_THAT(pc.console.lines(), ElementsAre(StartsWith("保存設定失敗: [WinError 32] ")));
    hold(0);
    EXPECT_EQ(_load_user_settings(app), (Json{{"kept", false}}));
    EXPECT_EQ(entries(), 1U);
}

// What the program promises to wait for, on the simulated clock: another process of the program in its turn, a rename
// refused, as while another process reads the file, a read refused, as while another program holds the file, and
// another program that saves between an update's load and its save.
TEST_F(SettingsTest, ASaveOutlastsShortWaitsAndFailsLongOnesWithTheirLine) {
    using namespace std::chrono_literals;
    const auto hold_the_turn = [&](std::chrono::duration<double> held) {
        return [this, held] { pc.system.state.lock()->lock_held_for = held; };
    };
    const auto refuse_renames = [&](std::chrono::duration<double> refused) {
        return [this, refused] {
            const auto start = pc.system.now();
            pc.system.state.lock()->before_read = [this, start, refused] {
                const auto system = pc.system.state.lock();
                system->refused_replaces = system->clock - start < refused ? 1 : 0;
            };
        };
    };
    const auto refuse_reads = [&](std::chrono::duration<double> refused) {
        return [this, refused] {
            const auto start = pc.system.now();
            pc.system.state.lock()->before_read = [this, start, refused] {
                const auto system = pc.system.state.lock();
                system->refused_reads = system->clock - start < refused ? 1 : 0;
            };
        };
    };
    const auto whole_save = [&] { return _save_user_settings(app, {{"mine", 2}}); };
    const auto update = [&] { return update_user_settings(app, [](Json& settings) { settings["mine"] = 2; }); };
    const auto changed_meanwhile = [&](int times) {
        return [this, times] {
            int changes = 0;
            return update_user_settings(app, [&](Json& settings) {
                if (changes++ < times) write_file(file, "{\"other\": " + std::to_string(changes) + "}");
                settings["mine"] = 2;
            });
        };
    };
    const auto deletion = [&] { return delete_user_settings(app); };
    const std::string turn_held = "保存設定失敗: another process of this program kept the settings file for too long";
    const std::string saved = "設定已保存到: " + file;
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        std::function<bool()> write;
        bool written;
        std::string line;
    } cases[] = {
        {"the turn held 4.9 s", hold_the_turn(4.9s), whole_save, true, saved},
        {"the turn held 5.1 s", hold_the_turn(5.1s), whole_save, false, turn_held},
        {"a deletion, the turn held 5.1 s", hold_the_turn(5.1s), deletion, false, turn_held},
        {"a rename refused 0.9 s", refuse_renames(0.9s), whole_save, true, saved},
        {"a rename refused 1.1 s", refuse_renames(1.1s), whole_save, false,
         "保存設定失敗: [WinError 32] The process cannot access the file because it is being used by another process."},
        {"a read refused 0.4 s", refuse_reads(0.4s), update, true, saved},
        {"a read refused 0.6 s", refuse_reads(0.6s), update, false,
         "保存設定失敗: the settings file could not be read or loaded, so it is left as it is until it can be"},
        {"the file changed 9 times", [] {}, changed_meanwhile(9), true, saved},
        {"the file changed 11 times", [] {}, changed_meanwhile(11), false,
         "保存設定失敗: the settings file kept changing while it was saved"},
    };
    for (const auto& [what, meanwhile, write, written, line] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(_save_user_settings(app, {{"player", 1}}));
        const std::string before = stored();
        meanwhile();
        pc.console.clear();
        EXPECT_EQ(write(), written);
        {
            const auto system = pc.system.state.lock();
            system->before_read = nullptr;
            system->refused_replaces = 0;
            system->refused_reads = 0;
            system->lock_held_for = {};
        }
        ASSERT_FALSE(pc.console.lines().empty());
        EXPECT_EQ(pc.console.lines().back(), line);
        if (!written) {
            EXPECT_THAT(stored(), testing::AnyOf(before, StartsWith("{\"other\": ")));
        }
        EXPECT_EQ(entries(), 1U);
    }
}

// The wait for the program's other threads and the wait for its other processes share one deadline.
TEST_F(SettingsTest, OneDeadlineCoversTheWaitForTheTurnInTheProcessAndBetweenProcesses) {
    using namespace std::chrono_literals;
    ASSERT_TRUE(_save_user_settings(app, {{"player", 1}}));
    std::promise<void> taken;
    const std::jthread holder([&] {
        const SettingsTransaction transaction(app);
        taken.set_value();
        std::this_thread::sleep_for(500ms);
    });
    ASSERT_EQ(taken.get_future().wait_for(30s), std::future_status::ready) << "the other thread took no turn in 30 s";
    // Another process then holds the lock for less than the whole patience, but for more than is left of it.
    pc.system.state.lock()->lock_held_for = 4.8s;
    pc.console.clear();
    EXPECT_FALSE(_save_user_settings(app, {{"mine", 2}}));
    EXPECT_THAT(pc.console.lines(),
                ElementsAre("保存設定失敗: another process of this program kept the settings file for too long"));
    EXPECT_EQ(_load_user_settings(app), (Json{{"player", 1}}));
}

// A save that was killed after it kept its copy of a broken file, and before its rename, leaves the copy beside the
// file that it did not replace. The next save finds those bytes kept already.
TEST_F(SettingsTest, ABrokenFilesBytesAreKeptOnce) {
    _ensure_settings_dir(app);
    const std::string broken = "{\"player\": 1,";
    write_file(file, broken);
    write_file(broken_settings_copy(file, 1), broken);

    // A save that fails leaves the copy that it did not make.
    pc.system.state.lock()->broken = {"replace_file"};
    EXPECT_FALSE(_save_user_settings(app, {{"mine", 1}}));
    pc.system.state.lock()->broken.clear();
    EXPECT_EQ(kept_copy(), broken);

    pc.console.clear();
    EXPECT_TRUE(_save_user_settings(app, {{"mine", 2}}));
    EXPECT_THAT(pc.console.lines(),
                ElementsAre("無法載入的設定檔案已保留為: " + broken_settings_copy(file, 1), "設定已保存到: " + file));
    EXPECT_EQ(kept_copy(), broken);
    EXPECT_EQ(kept_copy(2), std::nullopt);
    EXPECT_EQ(entries(), 2U);
}

TEST_F(SettingsTest, AMissingFileIsNotReadAgain) {
    EXPECT_EQ(load_settings(app).found, SettingsLoad::Found::missing);
    EXPECT_EQ(waits(), 0);
}

// MinGW's library cannot make a link. A link to a folder stands for a file that another program holds open: it is
// there, it cannot be read, and a rename would replace it.
#ifndef _WIN32
TEST_F(SettingsTest, AFileThatCannotBeReadIsNotReplaced) {
    _ensure_settings_dir(app);
    std::filesystem::create_directory_symlink(to_path(disk / "Downloads"), to_path(file));

    EXPECT_EQ(load_settings(app).found, SettingsLoad::Found::unreadable);
    EXPECT_FALSE(_save_user_settings(app, {{"saved", true}}));
    EXPECT_EQ(pc.console.lines().back(), "保存設定失敗: [WinError 5] Access is denied.");
    EXPECT_TRUE(std::filesystem::is_symlink(to_path(file)));
    EXPECT_EQ(entries(), 1U);
}
#endif

TEST_F(SettingsTest, BlanksAroundTheObjectAreNoFault) {
    _ensure_settings_dir(app);
    write_file(file, " \r\n{\"a\": 1}\r\n\t ");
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
    write_file(disk / "file", "");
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

// Many editors and sync tools save in place: they empty the file and write it in pieces, with the file open all along.
// What it holds meanwhile is no record yet, and nothing that rests on it may count it as empty.
TEST_F(SettingsTest, AFileThatAnotherProgramIsStillWritingIsWaitedForAndCannotBeReadUntilItIsDone) {
    // An empty file that was left so is broken, and a later load takes it at once; one that is being written is not.
    _ensure_settings_dir(app);
    write_file(file, "");
    ASSERT_EQ(load_settings(app).found, SettingsLoad::Found::unloadable);
    std::ofstream writer(to_path(file), std::ios::binary | std::ios::trunc);
    pc.console.clear();
    EXPECT_EQ(load_settings(app).found, SettingsLoad::Found::still_being_written);
    EXPECT_THAT(pc.console.lines(), ElementsAre("載入設定失敗: another program is still writing the settings file"));

    writer << "{\"player\"" << std::flush;
    pc.console.clear();
    pc.system.state.lock()->journal.clear();
    const SettingsLoad load = load_settings(app);
    EXPECT_EQ(load.found, SettingsLoad::Found::still_being_written);
    EXPECT_THAT(pc.console.lines(), ElementsAre("載入設定失敗: another program is still writing the settings file"));
    EXPECT_THAT(waits(), testing::Ge(settings_read_patience / held_file_pause));
    EXPECT_FALSE(update_user_settings(app, [](Json& settings) { settings["mine"] = 1; }));
    EXPECT_FALSE(_save_user_settings(app, {{"mine", 1}}));
    EXPECT_EQ(kept_copy(), std::nullopt);
    // Half written as it is, the same bytes are no broken file that a later load takes at once.
    pc.system.state.lock()->journal.clear();
    const std::jthread finisher([&] {
        EXPECT_TRUE(eventually([&] { return waits() > 0; })) << "the load never waited for the writer";
        writer << ": 2}";
        writer.close();
    });
    EXPECT_EQ(load_settings(app).settings, (Json{{"player", 2}}));
    EXPECT_EQ(stored(), "{\"player\": 2}");
}

// The copy of a file that does not load stays only beside the save that replaced that file, and its line comes with the
// save's own: a save that fails, or that finds the file whole again by the time of its rename, leaves neither.
TEST_F(SettingsTest, ACopyOfABrokenFileStaysOnlyWithTheSaveThatReplacedIt) {
    _ensure_settings_dir(app);
    const std::string broken = "{\"player\": 1,";
    const std::string saved = "{\r\n  \"mine\": 2\r\n}";
    const std::string copy = broken_settings_copy(file, 1);
    const auto mend_after_a_refused_rename = [&] {
        hold(0, 1);
        pc.system.state.lock()->before_read = [&] {
            if (pc.system.state.lock()->refused_replaces == 0) write_file(file, "{\"player\": 1}");
        };
    };
    const struct {
        std::string save;
        std::function<void()> meanwhile;
        bool succeeds;
        std::optional<std::string> kept;
        std::vector<std::string> lines;
    } cases[] = {
        {"replaces the file", [] {}, true, broken, {"無法載入的設定檔案已保留為: " + copy, "設定已保存到: " + file}},
        {"finds it whole again after a refused rename",
         mend_after_a_refused_rename,
         true,
         std::nullopt,
         {"設定已保存到: " + file}},
        {"fails",
         [&] { pc.system.state.lock()->broken = {"replace_file"}; },
         false,
         std::nullopt,
         {"保存設定失敗: [WinError 127] The specified procedure could not be found."}},
    };
    for (const auto& [save, meanwhile, succeeds, kept, lines] : cases) {
        SCOPED_TRACE("a save that " + save);
        write_file(file, broken);
        meanwhile();
        pc.console.clear();
        EXPECT_EQ(_save_user_settings(app, {{"mine", 2}}), succeeds);
        {
            const auto system = pc.system.state.lock();
            system->before_read = nullptr;
            system->broken.clear();
            system->refused_replaces = 0;
        }
        EXPECT_EQ(kept_copy(), kept);
        EXPECT_EQ(pc.console.lines(), lines);
        EXPECT_EQ(stored(), succeeds ? saved : broken);
        EXPECT_EQ(entries(), kept ? 2U : 1U);
        std::filesystem::remove(to_path(copy));
    }
}

// A folder in the file's place is no refusal that ends, so a load does not wait for it.
TEST_F(SettingsTest, AFolderInTheFilesPlaceIsNotReadAgain) {
    std::filesystem::create_directories(to_path(file));
    EXPECT_EQ(load_settings(app).found, SettingsLoad::Found::unreadable);
    EXPECT_EQ(waits(), 0);
}

// The clean-up of what killed saves left is no part of the save: where it cannot tell whether a writer ended, the
// sibling stays, and the save goes on.
TEST_F(SettingsTest, ASaveWhoseCleanUpFailsStillSaves) {
    _ensure_settings_dir(app);
    const std::string left = file + ".1234.17.tmp";
    write_file(left, "{\"half");
    pc.system.state.lock()->broken = {"real_process_runs"};
    EXPECT_TRUE(_save_user_settings(app, {{"saved", true}}));
    EXPECT_EQ(stored(), "{\r\n  \"saved\": true\r\n}");
    EXPECT_TRUE(path_exists(left));
}

}  // namespace
}  // namespace kestrova
