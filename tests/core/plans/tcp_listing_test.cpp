/*
 * Feeds listings to the reader of netsh's global TCP settings through a simulated command and
 * compares the JSON that comes back. Short listings have their expected JSON beside them, while
 * the long English and Chinese ones are read row by row and then whole, and the collected text is
 * compared with a fixture file. Reading a row alone shows which key it sets, and reading the whole
 * shows how rows combine.
 */
#include "core/plans/tcp_listing.h"

#include <fmt/format.h>

#include "platform/strings.h"
#include "tests/support/fixture_files.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using simulated::Answer;

class TcpListing : public PcTest {
protected:
    // The dump keeps keys in the order in which rows first set them, so expected strings must
    // follow the order of the listing.
    std::string read(const std::string& listing, int status = 0) {
        pc.commands.answer("netsh interface tcp show global", {.status = status, .out = listing});
        return read_netsh_global_status(machine).dump();
    }
};

// The first line, the title and the rule of dashes set nothing, and neither do the rows for
// Initial RTO, Fast Open Fallback and Pacing Profile.
TEST_F(TcpListing, ReadsEnglish) {
    EXPECT_EQ(read(R"(Querying active state...

TCP Global Parameters
----------------------------------------------
Receive-Side Scaling State          : enabled
Chimney Offload State               : disabled
Receive Window Auto-Tuning Level    : HighlyRestricted
Add-On Congestion Control Provider  : NewReno
ECN Capability                      : Enabled
RFC 1323 Timestamps                 : disabled
Initial RTO                         : 3000
Receive Segment Coalescing State    : disabled
Non Sack Rtt Resiliency             : enabled
Max SYN Retransmissions             : 4
Fast Open                           : disabled
Fast Open Fallback                  : enabled
Pacing Profile                      : off
)"),
              R"({"rss":true,"chimney":false,"auto_tuning_level":"highlyrestricted","auto_tuning":false,)"
              R"("congestion_provider":"NewReno","ecn":true,"timestamps":false,"rsc":false,"nonsack":true,)"
              R"("max_syn":4,"fast_open":false})");
}

// Values may be in either language within one listing: the row 接收區段合併狀態 has the English word
// enabled and still gives `rsc` true.
TEST_F(TcpListing, ReadsTraditionalChinese) {
    EXPECT_EQ(read(R"(TCP 全域參數
接收端縮放狀態 : 已啟用
煙囪卸載狀態 : 未啟用
接收視窗自動調整層級 : 已停用
附加元件擁塞控制提供者 : cubic
ECN 功能 : 啟用
RFC 1323 時間戳記 : 已停用
接收區段合併狀態 : enabled
啟發式 : 停用
非 Sack Rtt 復原 : 已啟用
最大 SYN 重新傳送次數 : 2
快速開啟 : 已啟用
快速開啟後援 : 已停用
)"),
              R"({"rss":true,"chimney":false,"auto_tuning_level":"disabled","auto_tuning":true,)"
              R"("congestion_provider":"cubic","ecn":true,"timestamps":false,"rsc":true,"heuristics":false,)"
              R"("nonsack":true,"max_syn":2,"fast_open":true})");
}

// Every row that the reader knows, in an English and a Chinese listing, with what the reader makes of each row alone
// and of the whole listing as netsh prints it, compared with fixtures/tcp_listings.txt.
TEST_F(TcpListing, ReadsTheRowsOfItsFixture) {
    const std::pair<std::string_view, std::vector<std::string>> listings[] = {
        {"English",
         {"Querying active state...",
          "",
          "TCP Global Parameters",
          std::string(46, '-'),
          "Receive-Side Scaling State          : enabled",
          "Chimney Offload State               : disabled",
          "Receive Window Auto-Tuning Level    : normal",
          "Add-On Congestion Control Provider  : default",
          "ECN Capability                      : enabled",
          "RFC 1323 Timestamps                 : disabled",
          "Initial RTO                         : 3000",
          "Receive Segment Coalescing State    : enabled",
          "Non Sack Rtt Resiliency             : disabled",
          "Max SYN Retransmissions             : 2",
          "Fast Open                           : enabled",
          "Fast Open Fallback                  : disabled",
          "HyStart                             : enabled",
          "Proportional Rate Reduction         : enabled",
          "Pacing Profile                      : off",
          "Windows Scaling heuristics          : enabled"}},
        {"Traditional Chinese",
         {"TCP 全域參數", std::string(46, '-'), "接收端縮放狀態 : 已啟用", "煙囪卸載狀態 : 未啟用",
          "接收視窗自動調整層級 : 正常", "附加元件擁塞控制提供者 : default", "ECN 功能 : 已停用",
          "RFC 1323 時間戳記 : disabled", "初始 RTO : 3000", "接收區段合併狀態 : 啟用", "非 Sack Rtt 復原 : 已啟用",
          "最大 SYN 重新傳送次數 : 2", "快速開啟 : enabled", "快速開啟後援 : 已啟用", "HyStart : enabled",
          "比例速率降低 : enabled", "步調設定檔 : off", "視窗縮放啟發式 : 停用"}},
    };
    std::string text =
        "What the reader of the TCP global listing makes of each row read alone, and of the whole listing as netsh "
        "prints it, with a blank at the end of each row and CR LF line ends.\n";
    for (const auto& [language, rows] : each_row(listings)) {
        text += fmt::format("\n{}:\n", language);
        for (const std::string& row : rows) {
            // Empty rows are left out here but stay in the whole listing below, where the reader
            // has to pass over them.
            if (!row.empty()) text += fmt::format("  {}  ->  {}\n", row, read(row));
        }
        // `join` puts the ending between rows, so it is added once more for the last one: rows A
        // and B become "A \r\nB \r\n". A reader that kept the blank or the carriage return would
        // give different values here than for the rows alone.
        text += fmt::format("  The whole listing: {}\n", read(join(rows, " \r\n") + " \r\n"));
    }
    // The comparison waits until both languages are done, so one run shows every changed row
    // together.
    expect_fixture("tests/core/plans/fixtures/tcp_listings.txt", text);
}

// The colon is optional, since "Auto-Tuning is experimental" gives experimental, and so is the
// blank after it, as in "Level:Novel". A number where a word belongs gives unknown instead of
// leaving the key out.
TEST_F(TcpListing, FindsTheAutoTuningLevelInEitherLanguage) {
    const std::pair<std::string, std::string> cases[] = {
        {"接收視窗自動調整層級 : 高度受限制", "highlyrestricted"},
        {"接收視窗自動調整層級 : 受限制", "restricted"},
        {"接收視窗自動調整層級 : Normal", "normal"},
        {"接收視窗自動調整層級 : highlyrestricted", "highlyrestricted"},
        {"Auto Tuning Level:Novel", "novel"},
        {"Auto-Tuning is experimental", "experimental"},
        {"Auto-Tuning Level : 5", "unknown"},
    };
    for (const auto& [line, level] : each_row(cases)) {
        EXPECT_EQ(read(line), R"({"auto_tuning_level":")" + level + R"(","auto_tuning":false})") << line;
    }
}

TEST_F(TcpListing, ALineSetsAtMostOneThingAndOnlyWithAValue) {
    // The name holds the words for both scaling and auto-tuning. Scaling is matched first and ends
    // the search, so no level appears.
    EXPECT_EQ(read("接收視窗縮放自動調整 : 已啟用"), R"({"rss":true})");
    EXPECT_EQ(read("Fast Open : enabled\nECN : enabled\nTCP Fast Open : disabled"),
              R"({"fast_open":false,"ecn":true})");
    // Both the doubled blank in the first row and the blank value in the second are part of the
    // test, so they should survive reformatting.
    EXPECT_EQ(read("Maximum  SYN Retransmissions : none\nCongestion Provider :  \nTecnology : enabled"), "{}");
}

TEST_F(TcpListing, IsEmptyWhenNetshFailsOrIsMissing) {
    // The row is readable, so the empty result can come from the exit status alone.
    EXPECT_EQ(read("ECN Capability : enabled", 1), "{}");
    pc.commands.answer("netsh", {.failure = Answer::Failure::not_found});
    EXPECT_EQ(read_netsh_global_status(machine).dump(), "{}");
}

}  // namespace
}  // namespace kestrova
