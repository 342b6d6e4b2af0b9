#pragma once

// The rows of a table test. A failure in the body of `for (const auto& [a, b] : each_row(cases))` names its row, as
// "row 3 of 8" (counting from 1), beside the line of the loop, in the trace of the failure.

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

namespace kestrova {

template <class Table>
class Rows {
public:
    Rows(Table&& table, std::source_location loop) : table_(std::forward<Table>(table)), loop_(loop) {}

    /// Holds the trace of the row that it points at, from its dereference to its next step.
    class Iterator {
    public:
        using Inner = decltype(std::begin(std::declval<Table&>()));

        Iterator(Inner at, std::size_t count, std::source_location loop) : at_(at), count_(count), loop_(loop) {}

        decltype(auto) operator*() {
            trace_.emplace(loop_.file_name(), static_cast<int>(loop_.line()),
                           "row " + std::to_string(index_ + 1) + " of " + std::to_string(count_));
            return *at_;
        }
        Iterator& operator++() {
            trace_.reset();
            ++at_;
            ++index_;
            return *this;
        }
        bool operator!=(std::default_sentinel_t) const { return index_ != count_; }

    private:
        Inner at_;
        std::size_t index_ = 0;
        std::size_t count_;
        std::source_location loop_;
        std::optional<testing::ScopedTrace> trace_;
    };

    Iterator begin() {
        return {std::begin(table_), static_cast<std::size_t>(std::distance(std::begin(table_), std::end(table_))),
                loop_};
    }
    std::default_sentinel_t end() const { return {}; }

private:
    Table table_;
    std::source_location loop_;
};

/// A table that the test holds, by reference; a table made for the loop, such as a JSON array, by value.
template <class Table>
Rows<Table> each_row(Table&& table, std::source_location loop = std::source_location::current()) {
    return {std::forward<Table>(table), loop};
}

/// A table written in the loop, by copy: the loop outlives the list.
template <class Row>
Rows<std::vector<Row>> each_row(std::initializer_list<Row> table,
                                std::source_location loop = std::source_location::current()) {
    return {std::vector<Row>(table), loop};
}

}  // namespace kestrova
