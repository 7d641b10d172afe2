/*
 * Wraps std::unordered_map with reference counting on its values. Each path that adds a value
 * retains it and each path that removes one releases it, so the map holds one reference per entry.
 * Assignment and clear move the old entries aside and release them only after the new state is in
 * place. That way, a release that destroys an object never meets the map half-updated. begin,
 * find, at and the keys functions hand out raw pointers without retaining them.
 */
#pragma once

#include <sys/types.h>

#include <cstdlib>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/base/Macros.h"

namespace cocos2d {

// A std::unordered_map from keys to Ref-derived pointers that holds one reference per stored
// value: insert retains (and releases a replaced value), erase, clear and destruction release.
// Copies retain every value again; moves transfer the references.
template <class K, class V>
class Map {
public:
    using RefMap = std::unordered_map<K, V>;
    using iterator = typename RefMap::iterator;
    using const_iterator = typename RefMap::const_iterator;

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }

    Map() = default;
    explicit Map(ssize_t capacity) { reserve(capacity); }
    // The copied table shares the same pointers, and retainAll then adds this map's own reference
    // to each.
    Map(const Map<K, V>& other) : _data(other._data) { retainAll(); }
    // The moved-from table is cleared so its destructor releases nothing; its references now
    // belong to this map.
    Map(Map<K, V>&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Map() { clear(); }

    Map<K, V>& operator=(const Map<K, V>& other) {
        if (this != &other) {
            // The old entries are released last. A value present in both maps goes up by one and
            // then down by one, so its count never reaches zero in between.
            RefMap old = std::move(_data);
            _data = other._data;
            retainAll();
            releaseAll(old);
        }
        return *this;
    }

    Map<K, V>& operator=(Map<K, V>&& other) noexcept {
        if (this != &other) {
            RefMap old = std::move(_data);
            _data = std::move(other._data);
            // Leaves other empty so its later clear or destruction releases none of the
            // transferred values.
            other._data.clear();
            releaseAll(old);
        }
        return *this;
    }

    // A negative capacity reserves nothing instead of turning into a huge unsigned size.
    void reserve(ssize_t capacity) { _data.reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0); }
    size_t bucketCount() const { return _data.bucket_count(); }
    size_t bucketSize(size_t n) const { return _data.bucket_size(n); }
    size_t bucket(const K& key) const { return _data.bucket(key); }
    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }

    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(_data.size());
        for (const auto& entry : _data)
            result.push_back(entry.first);
        return result;
    }
    // The keys under which object is stored.
    std::vector<K> keys(V object) const {
        std::vector<K> result;
        for (const auto& entry : _data)
            if (entry.second == object)
                result.push_back(entry.first);
        return result;
    }

    // Null when absent.
    V at(const K& key) const {
        const auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    const_iterator find(const K& key) const { return _data.find(key); }
    iterator find(const K& key) { return _data.find(key); }

    void insert(const K& key, V object) {
        CCASSERT(object != nullptr, "Object is nullptr!");
        // When asserts are compiled out, a null object is ignored and the map stays unchanged.
        if (!object)
            return;
        // Retain first: the old value may be the new one, or its only owner.
        object->retain();
        erase(key);
        // The key cannot collide, because erase above has just removed it.
        _data.emplace(key, object);
    }

    iterator erase(const_iterator position) {
        CCASSERT(position != _data.cend(), "Invalid iterator!");
        // The pointer is read before erasing because position is invalid afterwards. It is
        // released only once the map no longer holds it.
        V object = position->second;
        const auto next = _data.erase(position);
        object->release();
        return next;
    }
    size_t erase(const K& key) {
        const auto it = _data.find(key);
        if (it == _data.end())
            return 0;
        // The found iterator is converted so the releasing erase overload above does the work.
        erase(const_iterator(it));
        return 1;
    }
    void erase(const std::vector<K>& keys) {
        for (const K& key : keys)
            erase(key);
    }
    void clear() {
        // The entries are moved out first, so a release whose destructor touches this map finds it
        // already empty.
        RefMap old = std::move(_data);
        _data.clear();
        releaseAll(old);
    }

    // Null when empty; drawn with rand() so scripts can seed it.
    V getRandomObject() const {
        if (_data.empty())
            return nullptr;
        auto it = _data.begin();
        // Picks entry rand() mod size by walking the iterator; for example, rand 17 with 5 entries
        // advances 2 steps.
        std::advance(it, static_cast<long>(static_cast<size_t>(std::rand()) % _data.size()));
        return it->second;
    }

private:
    void retainAll() {
        for (const auto& entry : _data)
            entry.second->retain();
    }
    static void releaseAll(const RefMap& values) {
        for (const auto& entry : values)
            entry.second->release();
    }

    RefMap _data;
};

} // namespace cocos2d
