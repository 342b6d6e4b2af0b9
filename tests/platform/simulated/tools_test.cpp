#include <cerrno>
#include <filesystem>

#include "platform/error.h"
#include "platform/simulated/errors.h"
#include "platform/strings.h"
#include "tests/support/fixtures.h"

namespace kestrova::simulated {
namespace {

using testing::HasSubstr;

class SimulatedTools : public PcTest {
protected:
    CommandResult run(std::string_view line) { return pc.commands.run(split(line, " ")); }
};

TEST_F(SimulatedTools, ListingsShowWhatWasSet) {
    run("netsh int tcp set global ecncapability=enabled");
    run("netsh interface ipv4 set dynamicport udp start=1024 num=64511");
    run("netsh interface set interface Ethernet admin=disable");

    EXPECT_THAT(run("netsh interface tcp show global").out.bytes,
                HasSubstr("ECN Capability                      : enabled \r\n"));
    EXPECT_THAT(run("netsh interface ipv4 show dynamicport udp").out.text(), HasSubstr("Ports : 64511\n"));
    EXPECT_THAT(run("netsh interface ipv4 show dynamicport tcp").out.text(), HasSubstr("Ports : 16384\n"));
    EXPECT_THAT(run("netsh interface show interface name=Ethernet").out.text(), HasSubstr("Disconnected"));
}

TEST_F(SimulatedTools, AMistypedCommandIsRefused) {
    for (const char* line :
         {"netsh int tcp set global ecn=enabled", "netsh int tcp set global rss=on", "netsh int tcp set",
          "netsh interface ipv4 set dynamicport tcp start=60000 num=16384", "ipconfig /flush", "ping -x localhost",
          "nbtstat -r", "powershell -NoProfile -Command Get-NetAdaptor", "powershell -NoProfile -Command 'it's'"}) {
        EXPECT_NE(run(line).status, 0) << line;
    }
    EXPECT_THROW(run("net-sh"), SystemError);
}

TEST_F(SimulatedTools, TheLatestMatchingAnswerWinsAndSpeaksCodePage950) {
    const std::string gateway = "\xb9\x68\xb9\x44";
    pc.commands.answer("ipconfig", {.status = 2, .out = "閘道", .err = Bytes{gateway + "\r\r\n"}});
    pc.commands.answer("ipconfig /renew", {.out = Bytes{"ok\xb9"}});

    const CommandResult listing = run("ipconfig");
    EXPECT_EQ(listing.status, 2);
    EXPECT_EQ(listing.out.bytes, gateway);
    EXPECT_EQ(listing.err.text(), "閘道\n\n");

    const Output cut_short = run("ipconfig /renew Ethernet").out;
    EXPECT_EQ(cut_short.text(), "");
    EXPECT_EQ(pc.commands.decode(cut_short.bytes), "ok");
}

// Under the simulated PC lies the real disk. What a scanner or a file's mode makes it refuse is what Windows gives as
// a refusal, which the program's patience waits for; any other failure is no refusal.
TEST(SimulatedHostDisk, TheRefusalsOfTheRealDiskAreThoseOfWindows) {
    struct Row {
        const char* name;
        int error;
        bool refusal;
    };
    for (const auto& [name, error, refusal] :
         {Row{"EACCES", EACCES, true}, Row{"EPERM", EPERM, true}, Row{"EBUSY", EBUSY, true},
          Row{"ENOENT", ENOENT, false}, Row{"EIO", EIO, false}, Row{"ENOSPC", ENOSPC, false}}) {
        SCOPED_TRACE(name);
        const std::error_code code(error, std::generic_category());
        EXPECT_EQ(is_host_refusal(code), refusal);
        const auto failing = [&]() -> int { throw std::filesystem::filesystem_error("the host", code); };
        try {
            on_host_disk(failing);
            ADD_FAILURE() << "nothing was thrown";
        } catch (const SystemError& given) {
            EXPECT_TRUE(refusal && is_refusal(given)) << given.what();
        } catch (const std::filesystem::filesystem_error& passed) {
            EXPECT_FALSE(refusal) << passed.what();
            EXPECT_EQ(passed.code(), code);
        }
    }
}

}  // namespace
}  // namespace kestrova::simulated
