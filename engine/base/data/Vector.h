/*
 * Wraps std::vector<T> for pointer types that have retain and release, so that each stored entry
 * holds one reference. Operations that drop entries first take them out of _data, either by moving
 * the old storage aside or by copying the removed range, and release them afterwards; inserts
 * retain before storing. Accessors and iterators hand out the stored pointers without retaining
 * them. swap and reverse only reorder entries and leave every count unchanged.
 */
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "engine/base/Macros.h"

namespace cocos2d {

// A std::vector of Ref-derived pointers that holds one reference per stored entry: inserting
// retains, erasing, replacing, clearing and destruction release. Copies retain every object
// again; moves transfer the references. Entries leave the vector before they are released, so
// a destructor that looks at the vector sees a consistent one.
template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }
    reverse_iterator rbegin() { return _data.rbegin(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    Vector() = default;
    // A negative capacity reserves nothing, because reserve clamps it to 0.
    explicit Vector(ssize_t capacity) { reserve(capacity); }
    Vector(std::initializer_list<T> list) {
        // Entries go through pushBack, so each one is retained, and a null entry is skipped after
        // the assertion.
        for (T object : list)
            pushBack(object);
    }
    // The copied pointers are each retained once more, so both vectors hold a reference to every
    // shared object.
    Vector(const Vector<T>& other) : _data(other._data) { retainAll(); }
    // Clearing other leaves it empty in a known state, so its destructor releases none of the
    // moved entries.
    Vector(Vector<T>&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Vector() { clear(); }

    Vector<T>& operator=(const Vector<T>& other) {
        if (this != &other) {
            // The old entries are moved aside, the new ones retained, and only then the old ones
            // released. An object a held by both vectors at count 2 goes to 3 and then back to 2,
            // and never reaches 0 along the way.
            std::vector<T> old = std::move(_data);
            _data = other._data;
            retainAll();
            releaseAll(old);
        }
        return *this;
    }

    Vector<T>& operator=(Vector<T>&& other) noexcept {
        if (this != &other) {
            std::vector<T> old = std::move(_data);
            _data = std::move(other._data);
            // A moved-from std::vector is valid but unspecified, so it is emptied explicitly
            // before other's destructor runs.
            other._data.clear();
            // Releasing last means any destructor triggered here already sees this vector holding
            // its new entries.
            releaseAll(old);
        }
        return *this;
    }

    // Negative requests are clamped to 0 before the size_t conversion.
    void reserve(ssize_t n) { _data.reserve(n > 0 ? static_cast<size_t>(n) : 0); }
    ssize_t capacity() const { return static_cast<ssize_t>(_data.capacity()); }
    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }
    ssize_t max_size() const { return static_cast<ssize_t>(_data.max_size()); }

    // -1 when absent.
    ssize_t getIndex(T object) const {
        const auto it = std::find(_data.begin(), _data.end(), object);
        // A linear search that reports the first match, so a duplicate entry gives its lowest
        // index.
        return it == _data.end() ? -1 : static_cast<ssize_t>(it - _data.begin());
    }
    const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
    iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }

    // Null (after an assertion) out of range, as are front and back of an empty vector.
    T at(ssize_t index) const {
        const bool valid = validIndex(index);
        CCASSERT(valid, "index out of range in getObjectAtIndex()");
        return valid ? _data[static_cast<size_t>(index)] : nullptr;
    }
    T front() const { return _data.empty() ? nullptr : _data.front(); }
    T back() const { return _data.empty() ? nullptr : _data.back(); }
    // Null when empty; drawn with rand() so scripts can seed it.
    T getRandomObject() const {
        // For example, with size 3 and rand() returning 7, index 1 is picked.
        return _data.empty() ? nullptr : _data[static_cast<size_t>(std::rand()) % _data.size()];
    }
    bool contains(T object) const { return find(object) != _data.end(); }
    // Compares the pointers in order, not the objects they point at, so the same objects in
    // another order are unequal.
    bool equals(const Vector<T>& other) const { return _data == other._data; }

    void pushBack(T object) {
        CCASSERT(object != nullptr, "The object should not be nullptr");
        if (!object)
            return;
        object->retain();
        _data.push_back(object);
    }
    void pushBack(const Vector<T>& other) {
        // A copy first: other may be this vector.
        const std::vector<T> objects = other._data;
        // Each entry is retained again as it is appended. Appending a vector to itself doubles
        // every entry and adds one reference per copy.
        for (T object : objects)
            pushBack(object);
    }
    void insert(ssize_t index, T object) {
        // index may equal size(), which appends. A vector of size 3 accepts indices 0 to 3.
        const bool valid = object != nullptr && index >= 0 && index <= size();
        CCASSERT(valid, "Invalid index or nullptr object");
        if (!valid)
            return;
        object->retain();
        _data.insert(_data.begin() + index, object);
    }

    void popBack() {
        CCASSERT(!_data.empty(), "no objects added");
        if (_data.empty())
            return;
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    // Removes the first entry of object, or every entry when removeAll.
    void eraseObject(T object, bool removeAll = false) {
        CCASSERT(object != nullptr, "The object should not be nullptr");
        if (removeAll) {
            // std::remove compacts the kept entries to the front, and the tail length is the
            // number of copies taken out. For example, {a, b, a} gives a count of 2, so a is
            // released twice.
            const auto first = std::remove(_data.begin(), _data.end(), object);
            const auto count = _data.end() - first;
            _data.erase(first, _data.end());
            for (auto i = count; i > 0; --i)
                object->release();
            return;
        }
        // Without removeAll, only the first entry is removed.
        const auto it = find(object);
        if (it != _data.end())
            erase(it);
    }
    iterator erase(iterator position) {
        CCASSERT(position >= _data.begin() && position < _data.end(), "Invalid position!");
        // The pointer is read before the erase so that it is released only after the entry has
        // left _data.
        T object = *position;
        const auto next = _data.erase(position);
        object->release();
        return next;
    }
    iterator erase(iterator first, iterator last) {
        // The removed range is copied before erasing because first and last are invalid
        // afterwards. The returned iterator is rebuilt from the offset for the same reason.
        const std::vector<T> removed(first, last);
        const auto offset = first - _data.begin();
        _data.erase(first, last);
        releaseAll(removed);
        return _data.begin() + offset;
    }
    iterator erase(ssize_t index) {
        const bool valid = validIndex(index);
        CCASSERT(valid, "Invalid index!");
        if (!valid)
            return _data.end();
        return erase(_data.begin() + index);
    }
    void clear() {
        // A moved-from std::vector is valid but unspecified, so it is emptied before the releases
        // run and a destructor that looks at the vector sees it empty.
        std::vector<T> old = std::move(_data);
        _data.clear();
        releaseAll(old);
    }

    void swap(T object1, T object2) {
        const ssize_t index1 = getIndex(object1);
        const ssize_t index2 = getIndex(object2);
        CCASSERT(index1 >= 0 && index2 >= 0, "Invalid parameter!");
        // Only the first occurrence of each object is swapped. Swapping an object with itself
        // changes nothing.
        if (index1 >= 0 && index2 >= 0)
            std::swap(_data[static_cast<size_t>(index1)], _data[static_cast<size_t>(index2)]);
    }
    void swap(ssize_t index1, ssize_t index2) {
        const bool valid = validIndex(index1) && validIndex(index2);
        CCASSERT(valid, "Invalid indices");
        if (valid)
            std::swap(_data[static_cast<size_t>(index1)], _data[static_cast<size_t>(index2)]);
    }
    void replace(ssize_t index, T object) {
        const bool valid = object != nullptr && validIndex(index);
        CCASSERT(valid, "Invalid index or nullptr object");
        if (!valid)
            return;
        // Retain before release: the new object may be kept alive only by the old one.
        object->retain();
        // If object is already the entry at index, the retain followed by the release leaves its
        // count unchanged.
        T old = _data[static_cast<size_t>(index)];
        _data[static_cast<size_t>(index)] = object;
        old->release();
    }
    void reverse() { std::reverse(_data.begin(), _data.end()); }
    void shrinkToFit() { _data.shrink_to_fit(); }

private:
    bool validIndex(ssize_t index) const { return index >= 0 && index < size(); }
    void retainAll() {
        for (T object : _data)
            object->retain();
    }
    // Static and given a detached list, so it never touches _data while releases run.
    static void releaseAll(const std::vector<T>& objects) {
        for (T object : objects)
            object->release();
    }

    std::vector<T> _data;
};

} // namespace cocos2d
