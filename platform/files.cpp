#include "platform/files.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/error.h"
#include "platform/strings.h"
#include "platform/system.h"

namespace kestrova {
namespace {

[[noreturn]] void throw_file_error(const std::filesystem::path& path) {
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), to_text(path));
}

}  // namespace

std::filesystem::path to_path(std::string_view text) {
    const std::string_view whole = without_nul(text);
    return std::u8string(whole.begin(), whole.end());
}

std::string to_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::string join_path(std::string_view folder, std::string_view name) {
    return to_text(to_path(folder) / to_path(name));
}

std::string parent_folder(std::string_view path) {
    return to_text(to_path(path).parent_path());
}

bool path_exists(std::string_view path) {
    try {
        return std::filesystem::exists(to_path(path));
    } catch (const std::exception&) {
        return false;
    }
}

bool is_same_file(std::string_view one, std::string_view other) {
    std::error_code ignored;
    return std::filesystem::equivalent(to_path(one), to_path(other), ignored);
}

std::string read_file(const std::filesystem::path& path) {
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    std::array<char, 16384> block;
    while (file) {
        file.read(block.data(), block.size());
        bytes.append(block.data(), static_cast<std::size_t>(file.gcount()));
    }
    if (!file.eof() || file.bad()) throw_file_error(path);
    return bytes;
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw_file_error(path);
    file << bytes;
    file.close();
    if (!file) throw_file_error(path);
}

namespace {

/// A file of its own beside `file`, since another process may be writing beside it too. Removed when it is dropped.
class Sibling {
public:
    Sibling(const std::string& file, std::string_view bytes)
        : path_(to_path(file + '.' + std::to_string(std::random_device()()) + ".tmp")) {
        try {
            write_file(path_, bytes);
        } catch (const std::exception&) {
            drop();
            throw;
        }
    }
    ~Sibling() { drop(); }
    Sibling(const Sibling&) = delete;
    Sibling& operator=(const Sibling&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    void drop() const {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    std::filesystem::path path_;
};

bool is_refusal(const std::exception& error) {
    const auto* system_error = dynamic_cast<const SystemError*>(&error);
    return system_error != nullptr && system_error->kind() == SystemError::Kind::refused;
}

}  // namespace

void replace_contents(System& system, const std::string& file, std::string_view bytes) {
    const Sibling sibling(file, bytes);
    try_for(
        system, held_file_patience, [&] { system.replace_file(sibling.path(), to_path(file)); }, is_refusal);
}

bool replace_contents_while(System& system, const std::string& file, std::string_view bytes,
                            const std::function<bool()>& still_wanted) {
    const Sibling sibling(file, bytes);
    return try_for(
        system, held_file_patience,
        [&] {
            if (!still_wanted()) return false;
            system.replace_file(sibling.path(), to_path(file));
            return true;
        },
        is_refusal);
}

std::string place_contents(System& system, const std::function<std::string(int)>& name, int count,
                           std::string_view bytes) {
    const Sibling sibling(name(1), bytes);
    for (int index = 1;; ++index) {
        const std::string target = name(index);
        if (path_exists(target) && index < count) continue;
        try {
            system.place_file(sibling.path(), to_path(target));
            return target;
        } catch (const std::exception&) {
            if (index >= count) throw;
        }
    }
}

}  // namespace kestrova
