#include "platform/files.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

#include "platform/error.h"
#include "platform/file_streams.h"
#include "platform/strings.h"
#include "platform/system.h"

namespace kestrova {
namespace {

[[noreturn]] void throw_file_error(std::string_view path) {
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), std::string(path));
}

}  // namespace

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

OpenFile open_file(std::string_view path, bool for_writing) {
    return OpenFile(open_stream(path, for_writing ? "wb" : "rb"));
}

}  // namespace

std::string read_file(std::string_view path) {
    errno = 0;
    const OpenFile file = open_file(path, false);
    if (!file) throw_file_error(path);
    std::string bytes;
    std::array<char, 16384> block;
    for (std::size_t read = 0; (read = std::fread(block.data(), 1, block.size(), file.get())) > 0;) {
        bytes.append(block.data(), read);
    }
    if (std::ferror(file.get())) throw_file_error(path);
    return bytes;
}

void write_file(std::string_view path, std::string_view bytes) {
    errno = 0;
    OpenFile file = open_file(path, true);
    if (!file) throw_file_error(path);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    if (std::fclose(file.release()) != 0 || !written) throw_file_error(path);
}

namespace {

constexpr std::string_view sibling_ending = ".tmp";

/// A number as `fmt` writes one: digits with no leading zero, within 32 bits.
std::optional<std::uint32_t> written_number(std::string_view digits) {
    if (digits.empty() || !is_digits(digits) || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    std::uint32_t number = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc()) return std::nullopt;
    return number;
}

/// The process that wrote a sibling of a file named `base`, from the sibling's name: `base.<process>.<number>.tmp`.
/// Nothing for any other name, for the ids of the idle and the system process, which never write one, and for ids
/// beyond those that either system gives a process.
std::optional<std::uint32_t> sibling_writer(std::string_view base, std::string_view name) {
    if (name.size() <= base.size() + 1 + sibling_ending.size() || !name.starts_with(base) || name[base.size()] != '.' ||
        !name.ends_with(sibling_ending)) {
        return std::nullopt;
    }
    const std::vector<std::string> parts =
        split(name.substr(base.size() + 1, name.size() - base.size() - 1 - sibling_ending.size()), ".");
    if (parts.size() != 2 || !written_number(parts[1])) return std::nullopt;
    const std::optional<std::uint32_t> writer = written_number(parts[0]);
    constexpr std::uint32_t highest_process_id = 0x7FFF'FFFF;
    if (!writer || *writer == 0 || *writer == 4 || *writer > highest_process_id) return std::nullopt;
    return writer;
}

}  // namespace

void remove_abandoned_siblings(System& system, const std::string& file) {
    try {
        const std::string parent = parent_folder(file);
        const std::string base = file_name(file);
        const std::string folder = parent.empty() ? "." : parent;
        std::error_code error;
        for (const std::string& name : folder_names(folder, error)) {
            try {
                const std::optional<std::uint32_t> writer = sibling_writer(base, name);
                if (!writer) continue;
                const std::string sibling = join_path(folder, name);
                // A process of that id that started after the sibling was written did not write it.
                if (!is_plain_file(sibling) ||
                    (system.real_process_runs(*writer) && !system.real_process_started_after(*writer, sibling))) {
                    continue;
                }
                std::error_code ignored;
                remove_path(sibling, ignored);
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
}

namespace {

/// A file of its own beside `file`, since another process may be writing beside it too. Removed when it is dropped.
/// Its name holds the id of the process that writes it, so that one which a killed process left can be told from one
/// that another process is still writing. A refused creation, as by a scanner, is tried again for
/// `held_file_patience`.
class Sibling {
public:
    Sibling(System& system, const std::string& file, std::string_view bytes)
        : path_(fmt::format("{}.{}.{}{}", file, system.real_process_id(), std::random_device()(), sibling_ending)) {
        remove_abandoned_siblings(system, file);
        try {
            try_for(
                system, held_file_patience, [&] { system.create_file(path_, bytes); }, is_refusal);
        } catch (const std::exception&) {
            drop();
            throw;
        }
    }
    ~Sibling() { drop(); }
    Sibling(const Sibling&) = delete;
    Sibling& operator=(const Sibling&) = delete;

    const std::string& path() const { return path_; }

private:
    void drop() const {
        std::error_code ignored;
        remove_path(path_, ignored);
    }

    std::string path_;
};

}  // namespace

void replace_contents(System& system, const std::string& file, std::string_view bytes) {
    replace_contents_while(system, file, bytes, [] { return true; });
}

bool replace_contents_while(System& system, const std::string& file, std::string_view bytes,
                            const std::function<bool()>& may_replace) {
    const Sibling sibling(system, file, bytes);
    return try_for(
        system, held_file_patience,
        [&] {
            if (!may_replace()) return false;
            system.replace_file(sibling.path(), file);
            return true;
        },
        is_refusal);
}

std::string place_contents(System& system, const std::function<std::string(int)>& name, int count,
                           std::string_view bytes) {
    const Sibling sibling(system, name(1), bytes);
    for (int index = 1;; ++index) {
        const std::string target = name(index);
        if (path_exists(target) && index < count) continue;
        try {
            system.move_without_replacing(sibling.path(), target);
            return target;
        } catch (const std::exception&) {
            if (index >= count) throw;
        }
    }
}

}  // namespace kestrova
