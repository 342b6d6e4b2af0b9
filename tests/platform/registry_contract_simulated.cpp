/*
 * Supplies the simulated registry to the contract suite and tests what that registry has beyond
 * the contract. Its own tests build a fresh registry each time, prepare it with put and the
 * denials, and then act through the same calls as the program. What the program did is read back
 * from the changes and the journal.
 */
#include <gmock/gmock.h>
#include "platform/simulated/registry.h"

#include "platform/error.h"
#include "tests/platform/registry_contract.h"
#include "tests/support/rows.h"

kestrova::Registry& kestrova::registry_under_test() {
    // Made at the first call and kept until the program ends, so the tests of the contract share
    // its contents.
    static simulated::Registry registry;
    return registry;
}

namespace kestrova::simulated {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using Kind = Registry::Change::Kind;

const KeyPath parameters{Hive::local_machine, R"(SYSTEM\Tcpip\Parameters)"};

TEST(SimulatedRegistry, ADenialAtAHiveRefusesEveryKeyBelowIt) {
    for (const Hive hive : each_row({Hive::local_machine, Hive::current_user})) {
        Registry registry;
        const KeyPath key{hive, R"(Software\Kestrova)"};
        registry.put(key);
        // An empty path means the hive itself. This denial covers writing and creating; reading
        // goes on until it is denied separately.
        registry.deny({hive, ""});
        EXPECT_THROW(registry.open(key, Access::write), SystemError);
        EXPECT_THROW(registry.create(subkey(key, "New")), SystemError);
        EXPECT_NO_THROW(registry.open(key, Access::read));
        registry.deny_reading({hive, ""});
        EXPECT_THROW(registry.open(key, Access::read), SystemError);
    }
}

TEST(SimulatedRegistry, ChangesHoldWhatTheProgramDidInOrderAndNotWhatATestPut) {
    Registry registry;
    // Prepared state leaves no record, so the changes begin with "Tcpip", the first key that
    // create has to make below "SYSTEM".
    registry.put({Hive::local_machine, "SYSTEM"}, {{"Kept", 1U}});
    registry.create(parameters).set("TcpNoDelay", 1);
    RegistryKey key = registry.open(parameters, Access::write);
    key.set("Name", "text");
    EXPECT_TRUE(key.remove("tcpnodelay"));
    // Removing what is not there changes nothing and appears in neither list.
    EXPECT_FALSE(key.remove("Missing"));
    EXPECT_TRUE(registry.remove(parameters));

    const std::string name = R"(HKLM\SYSTEM\Tcpip\Parameters)";
    // One create call gives two records, one for each key it had to make. A removal is recorded in
    // the caller's spelling, "tcpnodelay", not in the one the value was stored under.
    EXPECT_THAT(registry.changes(),
                ElementsAre(FieldsAre(Kind::create_key, R"(HKLM\SYSTEM\Tcpip)", "", RegistryValue()),
                            FieldsAre(Kind::create_key, name, "", RegistryValue()),
                            FieldsAre(Kind::set_value, name, "TcpNoDelay", RegistryValue(1U)),
                            FieldsAre(Kind::set_value, name, "Name", RegistryValue("text")),
                            FieldsAre(Kind::remove_value, name, "tcpnodelay", RegistryValue()),
                            FieldsAre(Kind::remove_key, name, "", RegistryValue())));
    // The journal names the values that were set or removed, and leaves out the keys.
    EXPECT_THAT(registry.journal(), ElementsAre("TcpNoDelay", "Name", "tcpnodelay"));
}

}  // namespace
}  // namespace kestrova::simulated
