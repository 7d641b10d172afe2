// "CCArray": the old interface's object array over cocos2d::__Array.

#include <algorithm>

#include "engine/base/data/ArrayFile.h"
#include "manual/deprecated/DeprecatedClasses.h"
#include "manual/deprecated/ToluaCall.h"

using namespace cocos2d;
using namespace deprecated;

namespace {

// A capacity is only a hint; beyond this one a script could make the array reserve any amount
// of memory with one call.
constexpr ssize_t kMaxCapacityHint = 4096;

// The capacity is clamped: a negative hint becomes 0, and 10000 becomes 4096.
__Array* create_with_capacity(ssize_t capacity) {
    return __Array::createWithCapacity(std::clamp<ssize_t>(capacity, 0, kMaxCapacityHint));
}

// Scripts get no element that does not exist and make no change at an index that does not
// exist, and null (nil) is never stored: such calls do nothing (and answer nil).
bool holds(const __Array* array, ssize_t index) {
    // Indexes are 0-based and must be below the current count.
    return index >= 0 && index < array->count();
}

// A nil object yields an empty array rather than an array holding null.
__Array* create_with_object(Ref* object) {
    return object ? __Array::createWithObject(object) : __Array::create();
}

// An index outside the array answers null, which the script sees as nil.
Ref* object_at(__Array* array, ssize_t index) {
    return holds(array, index) ? array->objectAtIndex(index) : nullptr;
}

void add_object(__Array* array, Ref* object) {
    if (object)
        array->addObject(object);
}

// Insertion also accepts index == count, which appends. For example, with 3 objects, index 3 adds
// a fourth at the end.
void insert_object(__Array* array, Ref* object, ssize_t index) {
    if (object && index >= 0 && index <= array->count())
        array->insertObject(object, index);
}

// On an empty array this does nothing.
void remove_last(__Array* array, bool release) {
    if (array->count() > 0)
        array->removeLastObject(release);
}

void remove_at(__Array* array, ssize_t index, bool release) {
    if (holds(array, index))
        array->removeObjectAtIndex(index, release);
}

void fast_remove_at(__Array* array, ssize_t index) {
    if (holds(array, index))
        array->fastRemoveObjectAtIndex(index);
}

// Both indexes must name existing elements, or no swap happens.
void exchange_at(__Array* array, ssize_t first, ssize_t second) {
    if (holds(array, first) && holds(array, second))
        array->exchangeObjectAtIndex(first, second);
}

// A nil replacement or a missing index leaves the array unchanged; release is passed through to
// the array.
void replace_at(__Array* array, ssize_t index, Ref* object, bool release) {
    if (object && holds(array, index))
        array->replaceObjectAtIndex(index, object, release);
}

// Rows marked tolua_self_function call the free helpers above with the receiver as their first
// parameter, which applies the index and null checks. overload selects the no-argument
// __Array::create.
const binding::FunctionRow arrayRows[] = {
    {"create", tolua_class_function<kCCArray, binding::overload<__Array*()>(&__Array::create)>},
    {"createWithObject", tolua_class_function<kCCArray, &create_with_object>},
    {"createWithArray", tolua_class_function<kCCArray, &__Array::createWithArray>},
    {"createWithCapacity", tolua_class_function<kCCArray, &create_with_capacity>},
    {"createWithContentsOfFile", tolua_class_function<kCCArray, &createArrayWithContentsOfFile>},
    {"count", tolua_method<kCCArray, &__Array::count>},
    {"capacity", tolua_method<kCCArray, &__Array::capacity>},
    {"indexOfObject", tolua_method<kCCArray, &__Array::indexOfObject>},
    {"objectAtIndex", tolua_self_function<kCCArray, &object_at>},
    {"lastObject", tolua_method<kCCArray, &__Array::lastObject>},
    {"randomObject", tolua_method<kCCArray, &__Array::randomObject>},
    {"isEqualToArray", tolua_method<kCCArray, &__Array::isEqualToArray>},
    {"containsObject", tolua_method<kCCArray, &__Array::containsObject>},
    {"addObject", tolua_self_function<kCCArray, &add_object>},
    {"addObjectsFromArray", tolua_method<kCCArray, &__Array::addObjectsFromArray>},
    {"insertObject", tolua_self_function<kCCArray, &insert_object>},
    {"removeLastObject", tolua_self_function<kCCArray, &remove_last>},
    {"removeObject", tolua_method<kCCArray, &__Array::removeObject>},
    {"removeObjectAtIndex", tolua_self_function<kCCArray, &remove_at>},
    {"removeObjectsInArray", tolua_method<kCCArray, &__Array::removeObjectsInArray>},
    {"removeAllObjects", tolua_method<kCCArray, &__Array::removeAllObjects>},
    {"fastRemoveObject", tolua_method<kCCArray, &__Array::fastRemoveObject>},
    {"fastRemoveObjectAtIndex", tolua_self_function<kCCArray, &fast_remove_at>},
    {"exchangeObject", tolua_method<kCCArray, &__Array::exchangeObject>},
    {"exchangeObjectAtIndex", tolua_self_function<kCCArray, &exchange_at>},
    {"reverseObjects", tolua_method<kCCArray, &__Array::reverseObjects>},
    {"reduceMemoryFootprint", tolua_method<kCCArray, &__Array::reduceMemoryFootprint>},
    {"replaceObjectAtIndex", tolua_self_function<kCCArray, &replace_at>},
};

} // namespace

// CCArray is registered with CCObject as its base.
void register_ccarray_class(lua_State* L) {
    register_old_class(L, "CCArray", "CCObject", arrayRows);
}
