#pragma once

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/simulated/commands.h"
#include "platform/simulated/registry.h"
#include "platform/simulated/system.h"

namespace kestrova::simulated {

class Environment final : public kestrova::Environment {
public:
    std::optional<std::string> get(const std::string& name) override;
    void unset(const std::string& name) override { variables_.lock()->erase(name); }
    void set(const std::string& name, const std::string& value) { (*variables_.lock())[name] = value; }
    void clear() { variables_.set({}); }

private:
    Synchronized<std::map<std::string, std::string>> variables_;
};

class Console final : public kestrova::Console {
public:
    void print(std::string_view line) override { lines_.lock()->emplace_back(line); }
    std::vector<std::string> lines() const { return lines_.get(); }
    void clear() { lines_.set({}); }

private:
    Synchronized<std::vector<std::string>> lines_;
};

/// A fresh Windows PC in memory, with a wired and a Wi-Fi adapter. Any thread may use it.
struct Pc {
    Pc() { reset(); }

    /// Makes it fresh again, with empty journals.
    void reset();

    Registry registry;
    Commands commands;
    System system;
    Environment environment;
    Console console;
};

/// The driver's key of the wired adapter (0) or of the Wi-Fi adapter (1).
KeyPath adapter_class_subkey(int index);

}  // namespace kestrova::simulated
