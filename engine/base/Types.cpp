/*
 * Implements the reference-counted text, list and dictionary types. Their create functions build
 * with nothrow new and autorelease the result, so the caller borrows it and must retain anything
 * it keeps. __Array and __Dictionary hold one reference per stored entry, taken on insertion and
 * given up on removal, replacement or destruction. __Dictionary keeps entries in a vector for
 * insertion order plus one hash index per key type, and every change updates both.
 */
#include "engine/base/Types.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "engine/base/Macros.h"
#include "engine/platform/FileUtils.h"

namespace cocos2d {

namespace {

template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T(std::forward<Args>(args)...);
    if (object)
        object->autorelease();
    return object;
}

// Formats in two passes: vsnprintf on a copy of the list measures the length (a va_list is walked
// only once, hence va_copy), then a second call writes into a string of exactly that size. For
// "%d-%s" with 42 and "ab" the measure is 5 and the text "42-ab".
std::string formatList(const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A format error (negative length) and an empty result both give the empty text.
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    // The size passed counts one more byte for the terminating NUL that vsnprintf writes, which
    // lands in the slot std::string keeps after its last character.
    std::vsnprintf(&text[0], text.size() + 1, format, args);
    return text;
}

} // namespace

// ---- __String

__String::__String(const char* str) : _string(str ? str : "") {}

__String::__String(const std::string& str) : _string(str) {}

// The base is built with Ref() rather than copied from other, so only the text carries over;
// operator= below likewise copies just the text.
__String::__String(const __String& other) : Ref(), _string(other._string) {}

__String& __String::operator=(const __String& other) {
    _string = other._string;
    return *this;
}

__String* __String::create(const std::string& str) {
    return createAutoreleased<__String>(str);
}

__String* __String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatList(format, args);
    va_end(args);
    return create(text);
}

// Null data gives null rather than an empty text; the length bytes are taken as they are, embedded
// NULs included.
__String* __String::createWithData(const unsigned char* data, size_t length) {
    return data ? create(std::string(reinterpret_cast<const char*>(data), length)) : nullptr;
}

__String* __String::createWithContentsOfFile(const std::string& filename) {
    return create(FileUtils::getInstance()->getStringFromFile(filename));
}

bool __String::initWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    _string = formatList(format, args);
    va_end(args);
    return true;
}

void __String::appendWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    _string += formatList(format, args);
    va_end(args);
}

// atoi reads only a leading number: "12px" gives 12, "px12" gives 0.
int __String::intValue() const {
    return std::atoi(_string.c_str());
}

unsigned int __String::uintValue() const {
    // Parsed as a signed int and then cast, so "-1" becomes the largest unsigned value.
    return static_cast<unsigned int>(std::atoi(_string.c_str()));
}

float __String::floatValue() const {
    return static_cast<float>(doubleValue());
}

// strtod takes the leading number and ignores the rest: "3.5em" gives 3.5.
double __String::doubleValue() const {
    return std::strtod(_string.c_str(), nullptr);
}

bool __String::boolValue() const {
    // Only these three exact texts are false; "False", " 0" and "0.0" are all true.
    return !(_string.empty() || _string == "0" || _string == "false");
}

int __String::compare(const char* str) const {
    return std::strcmp(getCString(), str ? str : "");
}

// Every character of delimiter separates (find_first_of). Tracing "a,,b" with ",": the cut at 1
// gives "a"; the cut at 2 gives an empty piece, skipped; no comma remains, so the cut falls at 4
// and gives "b", and start becomes 5, ending the loop. A null or empty delimiter gives the whole
// text as one piece; an empty text gives an empty array.
__Array* __String::componentsSeparatedByString(const char* delimiter) {
    __Array* result = __Array::createWithCapacity(10);
    const std::string separators = delimiter ? delimiter : "";
    size_t start = 0;
    while (start <= _string.size()) {
        size_t cut = separators.empty() ? std::string::npos : _string.find_first_of(separators, start);
        if (cut == std::string::npos)
            cut = _string.size();
        if (cut > start)
            result->addObject(__String::create(_string.substr(start, cut - start)));
        start = cut + 1;
    }
    return result;
}

bool __String::isEqual(const Ref* object) const {
    const auto* other = dynamic_cast<const __String*>(object);
    return other && other->_string == _string;
}

// ---- __Array

__Array::~__Array() {
    removeAllObjects();
}

__Array* __Array::create() {
    return createAutoreleased<__Array>();
}

__Array* __Array::create(Ref* object, ...) {
    __Array* array = create();
    if (!array)
        return nullptr;
    va_list args;
    va_start(args, object);
    for (Ref* item = object; item; item = va_arg(args, Ref*))
        array->addObject(item);
    va_end(args);
    return array;
}

__Array* __Array::createWithObject(Ref* object) {
    __Array* array = create();
    if (array)
        array->initWithObject(object);
    return array;
}

__Array* __Array::createWithArray(__Array* otherArray) {
    __Array* array = create();
    if (array)
        array->initWithArray(otherArray);
    return array;
}

__Array* __Array::createWithCapacity(ssize_t capacity) {
    __Array* array = create();
    if (array)
        array->initWithCapacity(capacity);
    return array;
}

bool __Array::initWithObject(Ref* object) {
    removeAllObjects();
    addObject(object);
    return !_data.empty();
}

bool __Array::initWithCapacity(ssize_t capacity) {
    CCASSERT(capacity >= 0, "Invalid capacity");
    removeAllObjects();
    _data.reserve(static_cast<size_t>(std::max<ssize_t>(capacity, 0)));
    return capacity >= 0;
}

bool __Array::initWithArray(__Array* otherArray) {
    // Self-initialisation must stop here, or removeAllObjects would empty the source before the
    // copy. A null otherArray leaves the array empty and still returns true.
    if (otherArray == this)
        return true;
    removeAllObjects();
    addObjectsFromArray(otherArray);
    return true;
}

// Matches by pointer, not by isEqual, and returns the first occurrence.
ssize_t __Array::getIndexOfObject(Ref* object) const {
    const auto it = std::find(_data.begin(), _data.end(), object);
    return it == _data.end() ? -1 : static_cast<ssize_t>(it - _data.begin());
}

Ref* __Array::getObjectAtIndex(ssize_t index) const {
    const bool valid = validIndex(index);
    CCASSERT(valid, "index out of range in getObjectAtIndex()");
    return valid ? _data[static_cast<size_t>(index)] : nullptr;
}

Ref* __Array::getRandomObject() const {
    if (_data.empty())
        return nullptr;
    // rand() modulo the count picks the slot: rand 7 over 3 entries gives index 1.
    return _data[static_cast<size_t>(std::rand()) % _data.size()];
}

bool __Array::isEqualToArray(__Array* otherArray) const {
    return otherArray && _data == otherArray->_data;
}

void __Array::addObject(Ref* object) {
    CCASSERT(object, "Invalid parameter!");
    if (!object)
        return;
    // The array's own reference; the same object may be added more than once, each time with
    // another reference.
    object->retain();
    _data.push_back(object);
}

void __Array::addObjectsFromArray(__Array* otherArray) {
    if (!otherArray)
        return;
    // A copy first: the other array may be this one.
    const std::vector<Ref*> objects = otherArray->_data;
    // Adding an array to itself doubles it: [a, b] becomes [a, b, a, b].
    for (Ref* object : objects)
        addObject(object);
}

void __Array::insertObject(Ref* object, ssize_t index) {
    const bool valid = object && index >= 0 && index <= count();
    CCASSERT(valid, "Invalid parameter!");
    if (!valid)
        return;
    object->retain();
    _data.insert(_data.begin() + index, object);
}

void __Array::setObject(Ref* object, ssize_t index) {
    const bool valid = object && validIndex(index);
    CCASSERT(valid, "Invalid parameter!");
    if (!valid)
        return;
    Ref*& slot = _data[static_cast<size_t>(index)];
    // Storing the object already in the slot changes nothing and spares a retain/release pair.
    if (slot == object)
        return;
    // Retain before release: the old and new objects may share their only owner.
    object->retain();
    Ref* old = slot;
    slot = object;
    old->release();
}

void __Array::removeLastObject(bool releaseObj) {
    CCASSERT(!_data.empty(), "no objects added");
    if (!_data.empty())
        removeObjectAtIndex(count() - 1, releaseObj);
}

void __Array::removeObject(Ref* object, bool releaseObj) {
    const ssize_t index = getIndexOfObject(object);
    if (index != -1)
        removeObjectAtIndex(index, releaseObj);
}

void __Array::removeObjectAtIndex(ssize_t index, bool releaseObj) {
    const bool valid = validIndex(index);
    CCASSERT(valid, "index out of range");
    if (!valid)
        return;
    Ref* object = _data[static_cast<size_t>(index)];
    // Out of the array before the release, whose destructor may look at the array.
    _data.erase(_data.begin() + index);
    if (releaseObj)
        object->release();
}

void __Array::removeObjectsInArray(__Array* otherArray) {
    if (!otherArray)
        return;
    const std::vector<Ref*> objects = otherArray->_data;
    for (Ref* object : objects)
        removeObject(object);
}

void __Array::removeAllObjects() {
    std::vector<Ref*> objects;
    // _data is emptied before any release, so destructors run by the releases see an empty array.
    objects.swap(_data);
    for (Ref* object : objects)
        object->release();
}

void __Array::fastRemoveObject(Ref* object) {
    const ssize_t index = getIndexOfObject(object);
    if (index != -1)
        fastRemoveObjectAtIndex(index);
}

// Order is not kept: removing index 1 from [a, b, c, d] gives [a, d, c]. For the last index the
// slot copies onto itself before the pop. The reference is always released.
void __Array::fastRemoveObjectAtIndex(ssize_t index) {
    const bool valid = validIndex(index);
    CCASSERT(valid, "index out of range");
    if (!valid)
        return;
    Ref* object = _data[static_cast<size_t>(index)];
    _data[static_cast<size_t>(index)] = _data.back();
    _data.pop_back();
    object->release();
}

void __Array::exchangeObject(Ref* object1, Ref* object2) {
    const ssize_t index1 = getIndexOfObject(object1);
    const ssize_t index2 = getIndexOfObject(object2);
    if (index1 != -1 && index2 != -1)
        exchangeObjectAtIndex(index1, index2);
}

void __Array::exchangeObjectAtIndex(ssize_t index1, ssize_t index2) {
    const bool valid = validIndex(index1) && validIndex(index2);
    CCASSERT(valid, "index out of range");
    if (valid)
        std::swap(_data[static_cast<size_t>(index1)], _data[static_cast<size_t>(index2)]);
}

// There is no same-object check here: putting an object over itself retains then releases when
// releaseObject is true, and leaves one extra reference when it is false. With false, the array's
// reference to the old object passes to the caller.
void __Array::replaceObjectAtIndex(ssize_t index, Ref* object, bool releaseObject) {
    const bool valid = object && validIndex(index);
    CCASSERT(valid, "Invalid parameter!");
    if (!valid)
        return;
    object->retain();
    Ref* old = _data[static_cast<size_t>(index)];
    _data[static_cast<size_t>(index)] = object;
    if (releaseObject)
        old->release();
}

void __Array::reverseObjects() {
    std::reverse(_data.begin(), _data.end());
}

// ---- __Dictionary

__Dictionary::~__Dictionary() {
    removeAllObjects();
}

__Dictionary* __Dictionary::create() {
    return createAutoreleased<__Dictionary>();
}

// Copies entries in the source's order under its key type, each object retained once more by the
// copy; a null source gives an empty dictionary.
__Dictionary* __Dictionary::createWithDictionary(__Dictionary* srcDict) {
    __Dictionary* dict = create();
    if (!dict || !srcDict)
        return dict;
    DictElement* element = nullptr;
    CCDICT_FOREACH(srcDict, element) {
        if (srcDict->_dictType == kDictStr)
            dict->setObject(element->getObject(), element->_strKey);
        else
            dict->setObject(element->getObject(), element->getIntKey());
    }
    return dict;
}

// Empty gives null, not an empty array. Integer keys are narrowed from intptr_t to int when boxed.
__Array* __Dictionary::allKeys() const {
    if (_elements.empty())
        return nullptr;
    __Array* keys = __Array::createWithCapacity(static_cast<ssize_t>(_elements.size()));
    for (const DictElement* element : _elements) {
        if (_dictType == kDictStr)
            keys->addObject(__String::create(element->_strKey));
        else
            keys->addObject(__Integer::create(static_cast<int>(element->_intKey)));
    }
    return keys;
}

__Array* __Dictionary::allKeysForObject(Ref* object) const {
    __Array* keys = nullptr;
    for (const DictElement* element : _elements) {
        if (element->_object != object)
            continue;
        if (!keys)
            keys = __Array::create();
        if (_dictType == kDictStr)
            keys->addObject(__String::create(element->_strKey));
        else
            keys->addObject(__Integer::create(static_cast<int>(element->_intKey)));
    }
    return keys;
}

namespace {

template <typename Key>
Ref* lookUp(const std::unordered_map<Key, DictElement*>& index, const Key& key) {
    const auto it = index.find(key);
    return it == index.end() ? nullptr : it->second->getObject();
}

// Anything that is not a __String, null included, becomes a fresh autoreleased empty __String.
const __String* asText(Ref* object) {
    if (auto* text = dynamic_cast<__String*>(object))
        return text;
    return __String::create("");
}

} // namespace

Ref* __Dictionary::objectForKey(const std::string& key) const {
    // Past the assertion, a dictionary with integer keys has an empty text index, so the lookup
    // gives null.
    CCASSERT(_dictType != kDictInt, "this dictionary does not use string as key.");
    return lookUp(_byString, key);
}

Ref* __Dictionary::objectForKey(intptr_t key) const {
    CCASSERT(_dictType != kDictStr, "this dictionary does not use integer as key.");
    return lookUp(_byInt, key);
}

const __String* __Dictionary::valueForKey(const std::string& key) const {
    return asText(objectForKey(key));
}

const __String* __Dictionary::valueForKey(intptr_t key) const {
    return asText(objectForKey(key));
}

// The first setObject fixes the key type, and removing every object does not reset it. A key of
// the other type fails the assertion and returns false, so setObject stores nothing.
bool __Dictionary::acceptsKeyType(DictType type) {
    if (_dictType == kDictUnknown)
        _dictType = type;
    CCASSERT(_dictType == type, "this dictionary does not use this kind of key.");
    return _dictType == type;
}

template <typename Key>
void __Dictionary::store(Ref* object, const Key& key, std::unordered_map<Key, DictElement*>& index) {
    const auto found = index.find(key);
    // The same object under the same key changes nothing.
    if (found != index.end() && found->second->_object == object)
        return;
    // Keep the new object alive across the removal of the old entry, which may be its owner.
    object->retain();
    // Removing the old entry also drops its place in the order, so the new entry goes to the end:
    // replacing a in a, b, c gives b, c, a.
    if (found != index.end())
        removeKey(key, index);
    auto* element = new DictElement(key, object);
    _elements.push_back(element);
    index.emplace(key, element);
}

template <typename Key>
void __Dictionary::removeKey(const Key& key, std::unordered_map<Key, DictElement*>& index) {
    const auto found = index.find(key);
    if (found == index.end())
        return;
    DictElement* element = found->second;
    // The element leaves both the index and the order, and is deleted, before its object is
    // released, so a destructor run by the release finds no trace of the entry.
    index.erase(found);
    _elements.erase(std::find(_elements.begin(), _elements.end(), element));
    Ref* object = element->_object;
    delete element;
    object->release();
}

void __Dictionary::setObject(Ref* object, const std::string& key) {
    CCASSERT(object && !key.empty(), "Invalid Argument!");
    if (object && !key.empty() && acceptsKeyType(kDictStr))
        store(object, key, _byString);
}

void __Dictionary::setObject(Ref* object, intptr_t key) {
    CCASSERT(object, "Invalid Argument!");
    if (object && acceptsKeyType(kDictInt))
        store(object, key, _byInt);
}

void __Dictionary::removeObjectForKey(const std::string& key) {
    if (_dictType == kDictStr)
        removeKey(key, _byString);
}

void __Dictionary::removeObjectForKey(intptr_t key) {
    if (_dictType == kDictInt)
        removeKey(key, _byInt);
}

void __Dictionary::removeObjectsForKeys(__Array* keys) {
    Ref* key = nullptr;
    // Keys other than __String and __Integer are skipped; each key goes to the overload for its
    // type, which ignores a type the dictionary does not use.
    CCARRAY_FOREACH(keys, key) {
        if (auto* text = dynamic_cast<__String*>(key))
            removeObjectForKey(text->_string);
        else if (auto* number = dynamic_cast<__Integer*>(key))
            removeObjectForKey(static_cast<intptr_t>(number->getValue()));
    }
}

void __Dictionary::removeObjectForElememt(DictElement* element) {
    // A null element, or one not stored in this dictionary, is ignored before its key is read.
    if (!element || std::find(_elements.begin(), _elements.end(), element) == _elements.end())
        return;
    if (_dictType == kDictStr)
        removeKey(element->_strKey, _byString);
    else
        removeKey(element->_intKey, _byInt);
}

void __Dictionary::removeAllObjects() {
    std::vector<DictElement*> elements;
    elements.swap(_elements);
    // Indexes and order are emptied before any release, and the key type is kept.
    _byString.clear();
    _byInt.clear();
    for (DictElement* element : elements) {
        Ref* object = element->_object;
        delete element;
        object->release();
    }
}

Ref* __Dictionary::randomObject() const {
    if (_elements.empty())
        return nullptr;
    return _elements[static_cast<size_t>(std::rand()) % _elements.size()]->_object;
}

} // namespace cocos2d
