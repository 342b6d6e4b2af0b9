#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <ostream>
#include <set>

#include "core/foundation/application.h"
#include "core/foundation/result.h"
#include "platform/simulated/keyboard.h"
#include "platform/simulated/pc.h"
#include "platform/simulated/toolkit.h"

namespace kestrova {

void PrintTo(const ResultPair& result, std::ostream* out);

/// A new folder on the real disk, removed with its owner.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    /// The path of something inside it.
    std::string operator/(std::string_view name) const;
    /// Of what it holds.
    std::set<std::string> names() const;

private:
    std::string path_;
};

/// A fresh simulated PC.
class PcTest : public testing::Test {
protected:
    simulated::Pc pc;
    Machine machine{pc.registry, pc.commands, pc.system, pc.environment, pc.console};
    const std::string guid = simulated::wired_adapter.guid;
};

/// The packaged program on a fresh simulated PC, in English. Every folder that it knows lies in `disk`, where
/// "AppData", "Program Files", "Desktop", "Start Menu", "Temp" and "Downloads" (the program's own) exist.
class ApplicationTest : public PcTest {
protected:
    ApplicationTest();

    TemporaryFolder disk;
    simulated::Toolkit toolkit;
    simulated::Keyboard keyboard;
    /// May be changed at any time.
    Program program;
    Application app;

private:
    Program prepare_disk();
};

}  // namespace kestrova
