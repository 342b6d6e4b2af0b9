// A few setters on the real registry, where a missing key or value is the system's own answer.

#include "platform/windows/registry.h"
#include "tests/core/tuning/tcpip_registry/setters.h"

namespace kestrova {
namespace {

/// The real registry below a key of our own, so that the tests do not tune the PC that runs them.
class ScratchRegistry final : public Registry {
public:
    // Runs before the members are destroyed, so real_ and root_ can still be used to remove what
    // the test wrote.
    ~ScratchRegistry() override { remove_tree(real_, root_); }

    RegistryKey open(const KeyPath& key, Access access) override { return real_.open(moved(key), access); }
    RegistryKey create(const KeyPath& key) override { return real_.create(moved(key)); }
    bool remove(const KeyPath& key) override { return real_.remove(moved(key)); }

private:
    // Puts the whole path below the scratch key and drops the hive asked for: SYSTEM in the local
    // machine hive becomes Software\KestrovaSetterTests\SYSTEM under the current user. Equal paths
    // from two hives would therefore meet in one key.
    KeyPath moved(const KeyPath& key) const { return {root_.hive, root_.path + '\\' + key.path}; }

    windows::Registry real_;
    const KeyPath root_{Hive::current_user, R"(Software\KestrovaSetterTests)"};
};

class RealRegistry : public PcTest {
protected:
    std::optional<std::uint32_t> number(const KeyPath& key, std::string_view name) {
        return registry.open(key, Access::read).number(name);
    }

    // Must stay above real, which is built from it, because members are initialised in the order
    // of declaration.
    ScratchRegistry registry;
    Machine real{registry, pc.commands, pc.system, pc.environment, pc.console};
};

TEST_F(RealRegistry, AnInterfaceIsTunedAndRestored) {
    const ResultPair unknown = set_tcp_parameters(real, guid, 1, 1, true);
    EXPECT_FALSE(unknown.success);
    EXPECT_THAT(unknown.msg, testing::HasSubstr("錯誤: [WinError 2]"));

    // Creating the interface key also creates the keys above it, among them Tcpip\Parameters,
    // where the setter writes MaxUserPort.
    registry.create(interface_key(guid));
    EXPECT_TRUE(set_tcp_parameters(real, guid, 1, 4294967295, true).success);
    EXPECT_EQ(number(interface_key(guid), "TcpAckFrequency"), 4294967295u);
    EXPECT_EQ(number(stack_key, "MaxUserPort"), 65534u);

    // The first call deletes the value written by set_tcp_parameters, the second finds none. The
    // restore below must then also cope with its absence.
    EXPECT_EQ(delete_tcpip_parameter(real, "TcpTimedWaitDelay").msg, "TcpTimedWaitDelay 已成功還原 (刪除)。");
    EXPECT_EQ(delete_tcpip_parameter(real, "TcpTimedWaitDelay").msg, "TcpTimedWaitDelay 本來就為預設值。");
    EXPECT_TRUE(set_tcp_parameters(real, guid, 0, 2, false).success);
    EXPECT_EQ(number(stack_key, "MaxUserPort"), std::nullopt);
}

// Restoring must not leave an empty policy key behind. After applying, it deletes the value.
TEST_F(RealRegistry, APolicyKeyIsCreatedOnlyToApplyIt) {
    const KeyPath policy{Hive::local_machine, R"(SOFTWARE\Policies\Microsoft\Windows NT\DNSClient)"};
    EXPECT_TRUE(set_llmnr(real, false).success);
    EXPECT_FALSE(open_if_present(registry, policy, Access::read));

    EXPECT_TRUE(set_llmnr(real, true).success);
    EXPECT_EQ(number(policy, "EnableMulticast"), 0u);
    EXPECT_TRUE(set_llmnr(real, false).success);
    EXPECT_EQ(number(policy, "EnableMulticast"), std::nullopt);
}

}  // namespace
}  // namespace kestrova
