#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kestrova {

/// What the platform throws: the system's code and text, sorted into the kinds that callers tell apart.
class SystemError : public std::runtime_error {
public:
    enum class Kind { missing, refused, timed_out, other };

    SystemError(Kind kind, std::uint32_t code, const std::string& text)
        : std::runtime_error("[WinError " + std::to_string(code) + "] " + text), kind_(kind), code_(code) {}

    Kind kind() const { return kind_; }
    std::uint32_t code() const { return code_; }

private:
    Kind kind_;
    std::uint32_t code_;
};

/// Windows' code of the refusal where another handle has locked the file.
inline constexpr std::uint32_t lock_violation_code = 33;

/// Whether the error is a SystemError of the kind `refused`, as while another process holds a file.
inline bool is_refusal(const std::exception& error) {
    const auto* system_error = dynamic_cast<const SystemError*>(&error);
    return system_error != nullptr && system_error->kind() == SystemError::Kind::refused;
}

}  // namespace kestrova
