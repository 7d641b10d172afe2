#pragma once

#include <sys/types.h>

#include <cstdint>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace cocos2d {

// Shared shape of the boxed scalars: an immutable value held by a reference-counted object.
template <typename Derived, typename T>
class BoxedValue : public Ref {
public:
    explicit BoxedValue(T v) : _value(v) {}
    T getValue() const { return _value; }

    // Autoreleased; null only when out of memory.
    static Derived* create(T v) {
        Derived* boxed = new (std::nothrow) Derived(v);
        if (boxed)
            boxed->autorelease();
        return boxed;
    }

private:
    T _value;
};

class __Bool : public BoxedValue<__Bool, bool> {
public:
    using BoxedValue::BoxedValue;
};

class __Integer : public BoxedValue<__Integer, int> {
public:
    using BoxedValue::BoxedValue;
};

class __Float : public BoxedValue<__Float, float> {
public:
    using BoxedValue::BoxedValue;
};

class __Double : public BoxedValue<__Double, double> {
public:
    using BoxedValue::BoxedValue;
};

class __Array;

// A reference-counted text.
class __String : public Ref {
public:
    __String() = default;
    __String(const char* str);
    __String(const std::string& str);
    __String(const __String& other);
    __String& operator=(const __String& other);

    static __String* create(const std::string& str);
    static __String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static __String* createWithData(const unsigned char* data, size_t length);
    // The whole file found through FileUtils; an empty text when it cannot be read.
    static __String* createWithContentsOfFile(const std::string& filename);

    bool initWithFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Leading-number parses as atoi/atof do; the empty text gives 0.
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for the empty text, "0" and "false"; true for anything else.
    bool boolValue() const;

    const char* getCString() const { return _string.c_str(); }
    int length() const { return static_cast<int>(_string.length()); }
    // strcmp order against str.
    int compare(const char* str) const;
    void append(const std::string& str) { _string.append(str); }
    void appendWithFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Splits at any of the delimiter characters; empty pieces are dropped. Autoreleased.
    __Array* componentsSeparatedByString(const char* delimiter);
    // True for another __String with the same text.
    bool isEqual(const Ref* object) const;

    std::string _string;
};

// An ordered list of objects; each stored entry holds one reference.
class __Array : public Ref {
public:
    ~__Array() override;

    static __Array* create();
    // The objects up to a terminating nullptr.
    static __Array* create(Ref* object, ...) __attribute__((sentinel));
    static __Array* createWithObject(Ref* object);
    static __Array* createWithArray(__Array* otherArray);
    static __Array* createWithCapacity(ssize_t capacity);

    bool init() { return true; }
    bool initWithObject(Ref* object);
    bool initWithCapacity(ssize_t capacity);
    bool initWithArray(__Array* otherArray);

    ssize_t count() const { return static_cast<ssize_t>(_data.size()); }
    ssize_t capacity() const { return static_cast<ssize_t>(_data.capacity()); }
    // CC_INVALID_INDEX (-1) when absent.
    ssize_t getIndexOfObject(Ref* object) const;
    ssize_t indexOfObject(Ref* object) const { return getIndexOfObject(object); }
    // Null (after an assertion) for an index out of range.
    Ref* getObjectAtIndex(ssize_t index) const;
    Ref* objectAtIndex(ssize_t index) const { return getObjectAtIndex(index); }
    Ref* lastObject() const { return _data.empty() ? nullptr : _data.back(); }
    // Null for an empty array; drawn with rand() so scripts can seed it.
    Ref* getRandomObject() const;
    Ref* randomObject() const { return getRandomObject(); }
    bool containsObject(Ref* object) const { return getIndexOfObject(object) != -1; }
    // Same objects in the same order.
    bool isEqualToArray(__Array* otherArray) const;

    void addObject(Ref* object);
    void addObjectsFromArray(__Array* otherArray);
    void insertObject(Ref* object, ssize_t index);
    void setObject(Ref* object, ssize_t index);
    // releaseObj false hands the array's reference to the caller.
    void removeLastObject(bool releaseObj = true);
    void removeObject(Ref* object, bool releaseObj = true);
    void removeObjectAtIndex(ssize_t index, bool releaseObj = true);
    void removeObjectsInArray(__Array* otherArray);
    void removeAllObjects();
    // Removal that moves the last object into the gap instead of shifting.
    void fastRemoveObject(Ref* object);
    void fastRemoveObjectAtIndex(ssize_t index);
    void exchangeObject(Ref* object1, Ref* object2);
    void exchangeObjectAtIndex(ssize_t index1, ssize_t index2);
    void swap(ssize_t index1, ssize_t index2) { exchangeObjectAtIndex(index1, index2); }
    void replaceObjectAtIndex(ssize_t index, Ref* object, bool releaseObject = true);
    void reverseObjects();
    void reduceMemoryFootprint() { _data.shrink_to_fit(); }

    Ref** begin() { return _data.data(); }
    Ref** end() { return _data.data() + _data.size(); }

private:
    bool validIndex(ssize_t index) const { return index >= 0 && index < count(); }

    std::vector<Ref*> _data;
};

// Visits every object of an array in order; the array must not change during the walk.
#define CCARRAY_FOREACH(__array__, __object__)                                                                         \
    if ((__array__) && (__array__)->count() > 0)                                                                       \
        for (::cocos2d::Ref** __arr__ = (__array__)->begin(), ** __end__ = (__array__)->end();                         \
             __arr__ < __end__ && (((__object__) = *__arr__) != nullptr); ++__arr__)

// One entry of a __Dictionary: its key (text or integer) and its object.
class DictElement {
public:
    const char* getStrKey() const { return _strKey.c_str(); }
    intptr_t getIntKey() const { return _intKey; }
    Ref* getObject() const { return _object; }

private:
    friend class __Dictionary;
    DictElement(const std::string& key, Ref* object) : _strKey(key), _object(object) {}
    DictElement(intptr_t key, Ref* object) : _intKey(key), _object(object) {}

    std::string _strKey;
    intptr_t _intKey = 0;
    Ref* _object;
};

// Objects under text keys or under integer keys (the first key decides which, for good),
// in insertion order; each stored object holds one reference.
class __Dictionary : public Ref {
public:
    ~__Dictionary() override;

    static __Dictionary* create();
    static __Dictionary* createWithDictionary(__Dictionary* srcDict);

    bool init() { return true; }

    unsigned int count() const { return static_cast<unsigned int>(_elements.size()); }
    // Autoreleased __String (text keys) or __Integer (integer keys) array; null when empty.
    __Array* allKeys() const;
    __Array* allKeysForObject(Ref* object) const;

    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(intptr_t key) const;
    // The __String stored under key, or an empty one when absent or not a __String.
    const __String* valueForKey(const std::string& key) const;
    const __String* valueForKey(intptr_t key) const;

    // Replacing an object moves its key to the end of the order.
    void setObject(Ref* object, const std::string& key);
    void setObject(Ref* object, intptr_t key);
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    void removeObjectsForKeys(__Array* keys);
    void removeObjectForElememt(DictElement* element);
    void removeAllObjects();
    Ref* randomObject() const;

    // Entries in insertion order, for CCDICT_FOREACH.
    DictElement* elementAt(size_t index) const { return index < _elements.size() ? _elements[index] : nullptr; }

    enum DictType { kDictUnknown = 0, kDictStr, kDictInt };
    DictType getDictType() const { return _dictType; }

private:
    bool acceptsKeyType(DictType type);
    template <typename Key>
    void store(Ref* object, const Key& key, std::unordered_map<Key, DictElement*>& index);
    template <typename Key>
    void removeKey(const Key& key, std::unordered_map<Key, DictElement*>& index);

    std::vector<DictElement*> _elements;
    std::unordered_map<std::string, DictElement*> _byString;
    std::unordered_map<intptr_t, DictElement*> _byInt;
    DictType _dictType = kDictUnknown;
};

// Visits every entry of a dictionary in order; the dictionary must not change during the walk.
#define CCDICT_FOREACH(__dict__, __el__)                                                                               \
    if (__dict__)                                                                                                      \
        for (size_t __dict_index__ = 0; ((__el__) = (__dict__)->elementAt(__dict_index__)) != nullptr; ++__dict_index__)

} // namespace cocos2d
