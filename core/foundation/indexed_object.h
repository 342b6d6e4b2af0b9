#pragma once

// The members of a JSON object in the order in which they were added, found through a hash index, so that reading,
// changing or writing n members costs O(n), not O(n²) as a search of a plain list does.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace kestrova {

/// The object type of the settings' JSON, with the interface that nlohmann's `basic_json` asks of one. Equal objects
/// hold equal members in the same order.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedObject {
    using Items = std::vector<std::pair<const Key, T>, Allocator>;
    using View = std::basic_string_view<typename Key::value_type>;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(View key) const { return std::hash<View>{}(key); }
    };

public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = typename Items::value_type;
    using size_type = typename Items::size_type;
    using difference_type = typename Items::difference_type;
    using reference = typename Items::reference;
    using const_reference = typename Items::const_reference;
    using iterator = typename Items::iterator;
    using const_iterator = typename Items::const_iterator;
    using reverse_iterator = typename Items::reverse_iterator;
    using const_reverse_iterator = typename Items::const_reverse_iterator;
    using allocator_type = Allocator;
    using key_compare = std::equal_to<>;

    IndexedObject() = default;
    explicit IndexedObject(const Allocator& allocator) : items_(allocator) {}
    template <class It>
    IndexedObject(It first, It last, const Allocator& allocator = Allocator()) : items_(allocator) {
        insert(first, last);
    }
    IndexedObject(std::initializer_list<value_type> members, const Allocator& allocator = Allocator())
        : items_(allocator) {
        insert(members.begin(), members.end());
    }

    iterator begin() noexcept { return items_.begin(); }
    iterator end() noexcept { return items_.end(); }
    const_iterator begin() const noexcept { return items_.begin(); }
    const_iterator end() const noexcept { return items_.end(); }
    const_iterator cbegin() const noexcept { return items_.cbegin(); }
    const_iterator cend() const noexcept { return items_.cend(); }
    reverse_iterator rbegin() noexcept { return items_.rbegin(); }
    reverse_iterator rend() noexcept { return items_.rend(); }
    const_reverse_iterator rbegin() const noexcept { return items_.rbegin(); }
    const_reverse_iterator rend() const noexcept { return items_.rend(); }

    size_type size() const noexcept { return items_.size(); }
    bool empty() const noexcept { return items_.empty(); }
    size_type max_size() const noexcept { return items_.max_size(); }
    void reserve(size_type count) { items_.reserve(count); }

    void clear() noexcept {
        items_.clear();
        index_.clear();
    }

    /// Adds a member at the end without looking for its name. A second member of one name is kept after the first,
    /// as Python's `json` writes a dictionary whose keys have one text; the first is the one found.
    void append(Key key, T value) {
        items_.emplace_back(std::move(key), std::move(value));
        note_added();
    }

    template <class KeyType, class Value>
    std::pair<iterator, bool> emplace(KeyType&& key, Value&& value) {
        if (const iterator found = find(key); found != end()) return {found, false};
        items_.emplace_back(std::forward<KeyType>(key), std::forward<Value>(value));
        note_added();
        return {std::prev(end()), true};
    }

    std::pair<iterator, bool> insert(const value_type& member) { return emplace(member.first, member.second); }
    std::pair<iterator, bool> insert(value_type&& member) { return emplace(member.first, std::move(member.second)); }
    template <class It>
    void insert(It first, It last) {
        for (; first != last; ++first) {
            insert(*first);
        }
    }

    template <class KeyType>
    T& operator[](KeyType&& key) {
        return emplace(std::forward<KeyType>(key), T{}).first->second;
    }
    template <class KeyType>
    const T& operator[](const KeyType& key) const {
        return at(key);
    }

    template <class KeyType>
    T& at(const KeyType& key) {
        const iterator found = find(key);
        if (found == end()) throw std::out_of_range("key not found");
        return found->second;
    }
    template <class KeyType>
    const T& at(const KeyType& key) const {
        const const_iterator found = find(key);
        if (found == end()) throw std::out_of_range("key not found");
        return found->second;
    }

    template <class KeyType>
    iterator find(const KeyType& key) {
        const std::size_t place = position(View(key));
        return place == npos ? end() : begin() + static_cast<difference_type>(place);
    }
    template <class KeyType>
    const_iterator find(const KeyType& key) const {
        const std::size_t place = position(View(key));
        return place == npos ? end() : begin() + static_cast<difference_type>(place);
    }

    template <class KeyType>
    size_type count(const KeyType& key) const {
        return position(View(key)) == npos ? 0 : 1;
    }

    template <class KeyType>
    size_type erase(const KeyType& key) {
        const iterator found = find(key);
        if (found == end()) return 0;
        erase(found);
        return 1;
    }
    iterator erase(iterator place) { return erase(place, std::next(place)); }
    iterator erase(iterator first, iterator last) {
        const auto offset = std::distance(begin(), first);
        const auto removed = std::distance(first, last);
        if (removed == 0) return first;
        // The members' names cannot be assigned, so each that moves up is made anew in its place.
        for (auto it = first; std::next(it, removed) != end(); ++it) {
            std::destroy_at(std::addressof(*it));
            std::construct_at(std::addressof(*it), std::move(*std::next(it, removed)));
        }
        items_.resize(items_.size() - static_cast<size_type>(removed));
        rebuild_index();
        return begin() + offset;
    }

    friend bool operator==(const IndexedObject& left, const IndexedObject& right) {
        return left.items_ == right.items_;
    }
    friend auto operator<=>(const IndexedObject& left, const IndexedObject& right) {
        return left.items_ <=> right.items_;
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    /// Objects up to this size are searched from the front, which is quicker than hashing for a few members.
    static constexpr std::size_t searched_up_to = 8;

    std::size_t position(View key) const {
        if (index_.empty()) {
            for (std::size_t place = 0; place < items_.size(); ++place) {
                if (View(items_[place].first) == key) return place;
            }
            return npos;
        }
        const auto found = index_.find(key);
        return found == index_.end() ? npos : found->second;
    }

    /// After a member was added at the end.
    void note_added() {
        if (items_.size() <= searched_up_to) return;
        if (index_.empty()) {
            rebuild_index();
        } else {
            index_.try_emplace(items_.back().first, items_.size() - 1);
        }
    }

    void rebuild_index() {
        index_.clear();
        if (items_.size() <= searched_up_to) return;
        index_.reserve(items_.size());
        for (std::size_t place = 0; place < items_.size(); ++place) {
            // The first member of a name is the one found.
            index_.try_emplace(items_[place].first, place);
        }
    }

    Items items_;
    /// Each name's first place in `items_`; empty while they are few enough to be searched.
    std::unordered_map<Key, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace kestrova
