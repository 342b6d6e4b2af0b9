#include "core/foundation/indexed_object.h"

#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "core/foundation/settings_store.h"

namespace kestrova {
namespace {

/// The names "k0" to "k<count - 1>", each holding its number.
std::string numbered_object(int count, const std::string& after = "") {
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    }
    return text + after + "}";
}

std::string names(const Json& object) {
    std::string listed;
    for (const auto& [name, value] : object.items()) {
        listed += name + "=" + value.dump() + " ";
    }
    return listed;
}

// Below and above the size from which the names are hashed.
class IndexedObjectTest : public testing::TestWithParam<int> {};

TEST_P(IndexedObjectTest, ANameGivenTwiceKeepsItsFirstPlaceAndItsLastValue) {
    const int count = GetParam();
    const Json loaded = Json::parse(numbered_object(count, ", \"k1\": \"again\", \"k0\": \"last\", \"new\": true"));
    ASSERT_EQ(loaded.size(), static_cast<std::size_t>(count + 1));
    EXPECT_EQ(loaded.begin().key(), "k0");
    EXPECT_EQ(loaded["k0"], "last");
    EXPECT_EQ(loaded["k1"], "again");
    EXPECT_EQ(std::prev(loaded.end()).key(), "new");
    for (int i = 2; i < count; ++i) {
        EXPECT_EQ(loaded.at("k" + std::to_string(i)), i);
    }
}

TEST_P(IndexedObjectTest, AnErasedMemberLeavesEveryOtherWhereItWasFound) {
    const int count = GetParam();
    Json object = Json::parse(numbered_object(count));
    EXPECT_EQ(object.erase("k1"), 1U);
    EXPECT_EQ(object.erase("k1"), 0U);
    object.erase(object.begin());
    EXPECT_FALSE(object.contains("k0"));
    for (int i = 2; i < count; ++i) {
        EXPECT_EQ(object.find("k" + std::to_string(i)).value(), i);
    }
    object["k0"] = "back";
    EXPECT_EQ(std::prev(object.end()).key(), "k0");
    EXPECT_EQ(object.size(), static_cast<std::size_t>(count - 1));
    object.clear();
    EXPECT_FALSE(object.contains("k2"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, IndexedObjectTest, testing::Values(3, 9, 40));

TEST(IndexedObject, KeepsTheOrderOfItsMembersInWhatItWritesAndInWhatItEquals) {
    Json object = Json::parse(numbered_object(12));
    object.update(Json{{"k3", "changed"}, {"added", 1}});
    EXPECT_EQ(names(object), "k0=0 k1=1 k2=2 k3=\"changed\" k4=4 k5=5 k6=6 k7=7 k8=8 k9=9 k10=10 k11=11 added=1 ");
    EXPECT_EQ(Json::parse(object.dump()), object);
    EXPECT_NE(Json::parse(R"({"a": 1, "b": 2})"), Json::parse(R"({"b": 2, "a": 1})"));
}

TEST(IndexedObject, AnAppendedNameIsWrittenTwiceAndFoundFirst) {
    Json::object_t members;
    for (int i = 0; i < 10; ++i) {
        members.append("k" + std::to_string(i), i);
    }
    members.append("k1", "second");
    const Json object = members;
    EXPECT_EQ(object.dump(),
              R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k1":"second"})");
    EXPECT_EQ(object["k1"], 1);
    EXPECT_EQ(Json::parse(object.dump())["k1"], "second");
}

}  // namespace
}  // namespace kestrova
