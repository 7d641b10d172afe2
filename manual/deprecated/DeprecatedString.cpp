// "CCString": the old interface's reference-counted text over cocos2d::__String.

#include <algorithm>

#include "manual/deprecated/DeprecatedClasses.h"
#include "manual/deprecated/ToluaCall.h"

using namespace cocos2d;
using namespace deprecated;

namespace {

// Never more bytes than the script gave, whatever length it names.
__String* create_with_data(const std::string& bytes, ssize_t length) {
    const size_t taken = std::min(bytes.size(), static_cast<size_t>(std::max<ssize_t>(length, 0)));
    return __String::createWithData(reinterpret_cast<const unsigned char*>(bytes.data()), taken);
}

const binding::FunctionRow stringRows[] = {
    {"intValue", tolua_method<kConstCCString, &__String::intValue>},
    {"uintValue", tolua_method<kConstCCString, &__String::uintValue>},
    {"floatValue", tolua_method<kConstCCString, &__String::floatValue>},
    {"doubleValue", tolua_method<kConstCCString, &__String::doubleValue>},
    {"boolValue", tolua_method<kConstCCString, &__String::boolValue>},
    {"getCString", tolua_method<kConstCCString, &__String::getCString>},
    {"length", tolua_method<kConstCCString, &__String::length>},
    {"compare", tolua_method<kConstCCString, &__String::compare>},
    {"isEqual", tolua_method<kCCString, &__String::isEqual>},
    {"create", tolua_class_function<kCCString, &__String::create>},
    {"createWithData", tolua_class_function<kCCString, &create_with_data>},
    {"createWithContentsOfFile", tolua_class_function<kCCString, &__String::createWithContentsOfFile>},
};

} // namespace

// Derives from the current interface's "cc.String" (registered before it), so that a cast of a
// "CCString" to that name keeps it a "CCString", with the string's functions.
void register_ccstring_class(lua_State* L) {
    register_old_class(L, "CCString", "cc.String", stringRows);
}
