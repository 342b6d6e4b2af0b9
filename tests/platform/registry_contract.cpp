// What the engine relies on, checked against both the real registry and the simulated one.

#include "tests/platform/registry_contract.h"

#include "tests/support/errors.h"

namespace kestrova {
namespace {

using enum SystemError::Kind;
using testing::ElementsAre;

// Runs one set of expectations on whichever registry the program supplies. The tests share that
// registry and work below one root key, so what a test leaves there would be seen by the next.
class RegistryContract : public testing::Test {
protected:
    // Runs after the test's body, also when an assertion cut it short, and the keys opened in the
    // body are closed by then.
    ~RegistryContract() override { remove_tree(registry, root); }

    Registry& registry = registry_under_test();
    const KeyPath root{Hive::local_machine, R"(SOFTWARE\Kestrova Contract)"};
    const KeyPath child = subkey(root, "Child");
};

TEST_F(RegistryContract, ValuesReadBackWithTheirType) {
    const std::string long_text(5000, 'x');
    RegistryKey writer = registry.create(root);
    // The greatest number that 32 bits hold, which must not come back as -1 or be cut.
    writer.set("Number", 0xFFFFFFFF);
    writer.set("名稱", "乙太網路 🎮");
    writer.set("Empty", "");
    writer.set("Long", long_text);
    // The empty name is the key's default value, not an error.
    writer.set("", "default");
    // Writing under the same name replaces the type with the data: afterwards the text is "1" and
    // there is no number.
    writer.set("Retyped", 1);
    writer.set("Retyped", "1");

    // The writer is still open, so its values must be visible without closing it first.
    const RegistryKey reader = registry.open(root, Access::read);
    EXPECT_EQ(reader.number("Number"), 0xFFFFFFFF);
    EXPECT_EQ(reader.text("名稱"), "乙太網路 🎮");
    EXPECT_EQ(reader.text("Empty"), "");
    EXPECT_EQ(reader.text("Long"), long_text);
    EXPECT_EQ(reader.text(""), "default");
    EXPECT_EQ(reader.text("Retyped"), "1");
    EXPECT_EQ(reader.number("Retyped"), std::nullopt);
    // Asking for the wrong type gives nothing, just as an absent value does; no conversion to
    // "4294967295" takes place.
    EXPECT_EQ(reader.text("Number"), std::nullopt);
    EXPECT_EQ(reader.get("Absent"), std::nullopt);
}

TEST_F(RegistryContract, NumberThatIsNoDwordIsNotWritten) {
    registry.create(root);
    RegistryKey key = registry.open(root, Access::read_write);
    // The nearest numbers outside 0 to 0xFFFFFFFF. Cut to 32 bits they would be stored as
    // 0xFFFFFFFF and 0, so the range has to be checked before the conversion.
    EXPECT_THROW(key.set("Number", -1), std::out_of_range);
    EXPECT_THROW(key.set("Number", 0x100000000), std::out_of_range);
    EXPECT_EQ(key.get("Number"), std::nullopt);
}

TEST_F(RegistryContract, NulDoesNotCutANameOrATextShort) {
    // Ten characters with the NUL; a system call that takes text up to its NUL would see "Child".
    // The checks at the end look for a value and a key of just that name.
    const std::string cut("Child\0more", 10);
    RegistryKey key = registry.create(root);
    EXPECT_THROW(key.set(cut, 1), std::invalid_argument);
    EXPECT_THROW(key.set("Child", cut), std::invalid_argument);
    EXPECT_THROW(registry.create({root.hive, root.path + '\\' + cut}), std::invalid_argument);
    EXPECT_EQ(registry.open(root, Access::read).get("Child"), std::nullopt);
    EXPECT_FALSE(open_if_present(registry, child, Access::read));
}

TEST_F(RegistryContract, NamesAreBlindToCaseAndKeepTheirFirstSpelling) {
    registry.create(child).set("SackOpts", 1);
    // Reaches the key and the value made above through other spellings: the 1 becomes 2, and the
    // listing still says "Child".
    registry.create({root.hive, R"(software\KESTROVA contract\CHILD)"}).set("SACKOPTS", 2);
    EXPECT_EQ(registry.open(child, Access::read).number("sackopts"), 2U);
    EXPECT_THAT(registry.open(root, Access::read).subkeys(), ElementsAre("Child"));
}

TEST_F(RegistryContract, CreatingMakesTheWholePathAndKeepsWhatIsThere) {
    registry.create(subkey(child, "Deep")).set("Kept", 7);
    // Creating a key that exists opens it, and its value 7 must survive.
    registry.create(subkey(child, "Deep"));
    EXPECT_THAT(registry.open(child, Access::read).subkeys(), ElementsAre("Deep"));
    EXPECT_EQ(registry.open(subkey(child, "Deep"), Access::read).number("Kept"), 7U);
}

TEST_F(RegistryContract, MissingKeyIsNeitherMadeByOpeningNorFoundInTheOtherHive) {
    registry.create(root);
    // Opening for writing reports a missing key and does not make it, which the next check
    // confirms.
    EXPECT_THAT([&] { registry.open(child, Access::write); }, FailsAs(missing));
    EXPECT_FALSE(open_if_present(registry, child, Access::read));
    EXPECT_FALSE(open_if_present(registry, {Hive::current_user, root.path}, Access::read));
}

TEST_F(RegistryContract, KeyAllowsOnlyWhatItWasOpenedFor) {
    registry.create(root).set("Value", 1);
    RegistryKey reader = registry.open(root, Access::read);
    EXPECT_THAT([&] { reader.set("Value", 2); }, FailsAs(refused));
    EXPECT_THAT([&] { reader.remove("Value"); }, FailsAs(refused));
    // Rights do not include one another: a key opened for writing cannot be read, and the one that
    // create returns cannot list its subkeys.
    EXPECT_THAT([&] { registry.open(root, Access::write).get("Value"); }, FailsAs(refused));
    EXPECT_THAT([&] { registry.create(root).subkeys(); }, FailsAs(refused));
    EXPECT_EQ(reader.number("Value"), 1U);
}

TEST_F(RegistryContract, SubkeysAreTheDirectChildrenInAlphabeticalOrder) {
    // Made out of order on purpose. "b" comes into being on the way to "inner", which is no direct
    // child and is not listed. By bytes "C" would come before "b"; the order expected ignores
    // case.
    for (const char* path : {R"(\b\inner)", R"(\C)", R"(\0002)", R"(\b 2)", R"(\A)", R"(\0001)"}) {
        registry.create({root.hive, root.path + path});
    }
    EXPECT_THAT(registry.open(root, Access::read).subkeys(), ElementsAre("0001", "0002", "A", "b", "b 2", "C"));
}

TEST_F(RegistryContract, RemovingSaysWhetherItWasThere) {
    RegistryKey key = registry.create(child);
    key.set("Value", 1);
    key.set("Other", 2);
    EXPECT_TRUE(key.remove("VALUE"));
    EXPECT_FALSE(key.remove("Value"));
    // "Other" is still in the key: values do not stop a removal, while subkeys do.
    EXPECT_TRUE(registry.remove(child));
    EXPECT_FALSE(registry.remove(child));
    // The open key outlives what it refers to, and writing through it must fail and not bring the
    // key back.
    EXPECT_THROW(key.set("Value", 3), SystemError);
    EXPECT_FALSE(open_if_present(registry, child, Access::read));
}

TEST_F(RegistryContract, KeyWithSubkeysGoesOnlyAsATree) {
    registry.create(subkey(child, "One"));
    registry.create(subkey(child, "Two"));
    // Begins with the same letters as "Child", so a removal that compared paths as mere text would
    // take it along.
    registry.create(subkey(root, "Children"));
    EXPECT_THAT([&] { registry.remove(child); }, FailsAs(refused));
    EXPECT_TRUE(remove_tree(registry, child));
    EXPECT_FALSE(remove_tree(registry, child));
    EXPECT_THAT(registry.open(root, Access::read).subkeys(), ElementsAre("Children"));
}

}  // namespace
}  // namespace kestrova
