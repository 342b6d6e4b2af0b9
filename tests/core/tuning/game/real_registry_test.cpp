// Setters on the system's own registry, with an adapter and a game that no PC has.

#include "core/foundation/keys.h"
#include "core/tuning/adapter/driver_properties.h"
#include "core/tuning/adapter/identity.h"
#include "core/tuning/game/qos.h"
#include "platform/windows/pc.h"
#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

// Works below the local machine hive of the computer it runs on, so it needs the rights to write
// there. The two paths belong to the tests alone, because TearDown deletes whatever they hold.
class RealRegistry : public testing::Test {
protected:
    // Also runs after a failed expectation, so no test key stays in the system. Each test creates
    // just one of the two, so removing a missing key has to be harmless.
    void TearDown() override {
        pc.registry.remove(driver);
        pc.registry.remove(policy);
    }

    // Must be declared before machine, which is initialised from its members.
    windows::Pc pc;
    Machine machine{pc.registry, pc.commands, pc.system, pc.environment, pc.console};
    const KeyPath driver = subkey(keys::adapter_class, "9999");
    const KeyPath policy{Hive::local_machine, R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Qos\測試遊戲.exe)"};
};

TEST_F(RealRegistry, AnAdapterIsListedAndGetsItsKeywords) {
    const std::string guid = "{00000000-0000-0000-0000-00000000ABCD}";
    pc.registry.create(driver).set("DriverDesc", "測試網卡");
    pc.registry.create(driver).set("NetCfgInstanceId", guid);
    // Starts at 256 so that reading 1024 at the end proves the setter wrote it.
    pc.registry.create(driver).set("*ReceiveBuffers", 256);
    simulated::Toolkit toolkit;

    EXPECT_EQ(guid_of(find_network_interfaces(machine, toolkit), "測試網卡"), guid);
    EXPECT_TRUE(set_adapter_properties(machine, guid, true, true, true, true, 1024).success);
    EXPECT_EQ(pc.registry.open(driver, Access::read).text("*ReceiveBuffers"), "1024");
}

TEST_F(RealRegistry, APolicyIsCreatedAndRemoved) {
    EXPECT_TRUE(set_qos_dscp(machine, "測試遊戲", 46, true).success);
    EXPECT_EQ(pc.registry.open(policy, Access::read).text("DSCP Value"), "46");

    // The second round removes a policy that is already gone, which must succeed here as it does
    // in the simulated registry.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(set_qos_dscp(machine, "測試遊戲", 0, false).success);
        EXPECT_FALSE(open_if_present(pc.registry, policy, Access::read));
    }
}

}  // namespace
}  // namespace kestrova
