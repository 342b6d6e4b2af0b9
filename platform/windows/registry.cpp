#include "platform/windows/registry.h"

#include <array>
#include <cstring>

#include "platform/windows/handles.h"
#include "platform/windows/text.h"

namespace kestrova::windows {
namespace {

HKEY root_of(const KeyPath& key) {
    return key.hive == Hive::local_machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

REGSAM rights_for(Access access) {
    return KEY_WOW64_64KEY | (access != Access::write ? KEY_READ : 0) | (access != Access::read ? KEY_WRITE : 0);
}

/// False for what is missing; any other failure is thrown.
bool was_there(LSTATUS status) {
    if (status == ERROR_FILE_NOT_FOUND) return false;
    check_status(status);
    return true;
}

template <class Integer>
Integer stored_integer(const std::vector<BYTE>& data) {
    Integer number = 0;
    std::memcpy(&number, data.data(), sizeof number);
    return number;
}

RegistryValue to_value(DWORD type, const std::vector<BYTE>& data) {
    if (type == REG_DWORD && data.size() == sizeof(std::uint32_t)) return stored_integer<std::uint32_t>(data);
    if (type == REG_QWORD && data.size() == sizeof(std::uint64_t))
        return OtherData{stored_integer<std::uint64_t>(data)};
    if (type != REG_SZ && type != REG_EXPAND_SZ) return OtherData{};
    // A stored text need not end in a NUL, and may go on behind one.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    return narrow(text.c_str());
}

class OpenKey final : public RegistryKey::Handle {
public:
    explicit OpenKey(Owner<HKEY, RegCloseKey> key) : key_(std::move(key)) {}

    std::optional<RegistryValue> get(std::string_view name) const override {
        const std::wstring wide_name = widen_whole(name);
        std::vector<BYTE> data(256);
        DWORD type = REG_NONE;
        LSTATUS status = ERROR_MORE_DATA;
        while (status == ERROR_MORE_DATA) {
            DWORD size = checked_size<DWORD>(data.size());
            status = RegQueryValueExW(key_.get(), wide_name.c_str(), nullptr, &type, data.data(), &size);
            data.resize(size);
        }
        return was_there(status) ? std::optional(to_value(type, data)) : std::nullopt;
    }

    void set_number(std::string_view name, std::uint32_t data) override { set(name, REG_DWORD, &data, sizeof data); }

    void set_text(std::string_view name, std::string_view data) override {
        const std::wstring text = widen_whole(data);
        set(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }

    bool remove(std::string_view name) override {
        return was_there(RegDeleteValueW(key_.get(), widen_whole(name).c_str()));
    }

    std::vector<std::string> subkeys() const override {
        constexpr DWORD longest_name = 256;
        std::vector<std::string> names;
        for (DWORD index = 0;; ++index) {
            std::array<wchar_t, longest_name + 1> name;
            DWORD length = longest_name + 1;
            const LSTATUS status =
                RegEnumKeyExW(key_.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS) return names;
            check_status(status);
            names.push_back(narrow({name.data(), length}));
        }
    }

private:
    void set(std::string_view name, DWORD type, const void* data, std::size_t size) {
        check_status(RegSetValueExW(key_.get(), widen_whole(name).c_str(), 0, type, static_cast<const BYTE*>(data),
                                    checked_size<DWORD>(size)));
    }

    Owner<HKEY, RegCloseKey> key_;
};

RegistryKey own_key(HKEY key) {
    return RegistryKey(std::make_unique<OpenKey>(Owner<HKEY, RegCloseKey>(key)));
}

}  // namespace

RegistryKey Registry::open(const KeyPath& key, Access access) {
    HKEY opened = nullptr;
    check_status(RegOpenKeyExW(root_of(key), widen_whole(key.path).c_str(), 0, rights_for(access), &opened));
    return own_key(opened);
}

RegistryKey Registry::create(const KeyPath& key) {
    HKEY opened = nullptr;
    check_status(RegCreateKeyExW(root_of(key), widen_whole(key.path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 rights_for(Access::write), nullptr, &opened, nullptr));
    return own_key(opened);
}

bool Registry::remove(const KeyPath& key) {
    return was_there(RegDeleteKeyExW(root_of(key), widen_whole(key.path).c_str(), KEY_WOW64_64KEY, 0));
}

}  // namespace kestrova::windows
