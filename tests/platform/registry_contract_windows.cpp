/*
 * Runs the contract suite against the real Windows registry, through one shared object.
 */
#include "platform/windows/registry.h"
#include "tests/platform/registry_contract.h"

kestrova::Registry& kestrova::registry_under_test() {
    static windows::Registry registry;
    return registry;
}
