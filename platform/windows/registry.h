#pragma once

#include "platform/registry.h"

namespace kestrova::windows {

class Registry final : public kestrova::Registry {
public:
    RegistryKey open(const KeyPath& key, Access access) override;
    RegistryKey create(const KeyPath& key) override;
    bool remove(const KeyPath& key) override;
};

}  // namespace kestrova::windows
