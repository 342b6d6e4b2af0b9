#include "platform/simulated/registry.h"
#include "tests/platform/registry_contract.h"

kestrova::Registry& kestrova::registry_under_test() {
    static simulated::Registry registry;
    return registry;
}
