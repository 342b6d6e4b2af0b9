#pragma once

#include "core/foundation/keys.h"
#include "tests/support/fixtures.h"

namespace kestrova {

class GameTest : public PcTest {
protected:
    using Values = simulated::Registry::Values;
    using Failure = simulated::Answer::Failure;

    static KeyPath policy(const std::string& executable) {
        return {Hive::local_machine, R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Qos\)" + executable};
    }

    /// The script of each PowerShell command so far, all of which must have run without the user's profile.
    std::vector<std::string> scripts() const {
        std::vector<std::string> found;
        for (const Words& words : pc.commands.journal()) {
            if (words.front() != "powershell") continue;
            EXPECT_THAT(words, testing::ElementsAre("powershell", "-NoProfile", "-Command", testing::_));
            found.push_back(words.back());
        }
        return found;
    }

    const Values expedited{{"Do not use Nagle", "1"}, {"DSCP Value", "46"}};
    const KeyPath interface_key = keys::tcpip_interface(guid);
};

}  // namespace kestrova
