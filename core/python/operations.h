#pragma once

// Operation lists as Python sees them: lists of (function, arguments, description).

#include "core/python/table.h"

namespace kestrova::python {

/// Builds a plan without the interpreter lock. `guid` stands in its steps as the very object that was passed.
py::list plan_for(const Table& table, py::handle guid, const std::function<Operations(const std::string& guid)>& build);

using Runner = std::vector<std::string> (*)(Machine&, const Operations&);

/// A function that hands its entries to the runner one by one. One that is no triple raises, after those before it have
/// run.
void add_runner(Table& table, const char* name, Runner runner);

}  // namespace kestrova::python
