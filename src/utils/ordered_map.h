#pragma once
#include <algorithm>
#include <utility>
#include <vector>

// A small map that keeps keys in insertion order: stored forms rely on it (custom fields,
// number prefixes, godown stock, split payments). Lookups are linear; these maps are small.
template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = typename std::vector<value_type>::iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> init) {
        for (const auto& kv : init) insert(kv.first, kv.second);
    }

    bool contains(const K& key) const { return find(key) != items_.end(); }
    const_iterator find(const K& key) const {
        return std::find_if(items_.begin(), items_.end(), [&](const value_type& kv) { return kv.first == key; });
    }
    iterator find(const K& key) {
        return std::find_if(items_.begin(), items_.end(), [&](const value_type& kv) { return kv.first == key; });
    }
    V value(const K& key, const V& fallback = V()) const {
        auto it = find(key);
        return it == items_.end() ? fallback : it->second;
    }
    // Replaces the value in place when the key exists (its position is kept), else appends.
    void insert(const K& key, const V& val) {
        auto it = find(key);
        if (it == items_.end()) items_.emplace_back(key, val);
        else it->second = val;
    }
    V& operator[](const K& key) {
        auto it = find(key);
        if (it != items_.end()) return it->second;
        items_.emplace_back(key, V());
        return items_.back().second;
    }
    bool remove(const K& key) {
        auto it = find(key);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    void clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    bool operator==(const OrderedMap& other) const = default;

private:
    std::vector<value_type> items_;
};
