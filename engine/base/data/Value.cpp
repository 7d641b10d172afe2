/*
 * Implements a tagged union in which scalars sit directly in _field, while strings and containers
 * are heap objects owned through the pointer that _type selects. clear frees whatever _type says
 * is owned and resets the value to NONE, and reset switches to a fresh empty object of another
 * type. Every constructor and assignment goes through these helpers, so the tag and the live
 * pointer always agree. Scalar and string conversions funnel through asDouble or the strtol/strtod
 * parsers, and getDescription walks containers recursively.
 */
#include "engine/base/data/Value.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Macros.h"

namespace cocos2d {

// Shared empty containers that the const accessors return when the value holds another type, so
// callers always receive a reference.
const ValueVector ValueVectorNull;
const ValueMap ValueMapNull;
const ValueMapIntKey ValueMapIntKeyNull;

// A default-constructed NONE value.
const Value Value::Null;

namespace {

const char* const kNotScalar = "Only base type (bool, string, float, double, int) could be converted";

// Leading-digits integer parse as atoi does, saturating instead of overflowing.
int parseInt(const std::string& text) {
    // strtol skips leading whitespace, reads an optional sign and digits, and gives 0 when there
    // are none. The clamp matters where long is wider than int: "3000000000" gives INT_MAX instead
    // of a wrapped number.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double parseDouble(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// Truncation toward zero that stays defined for NaN and out-of-range numbers.
int truncateToInt(double value) {
    // Converting a NaN or out-of-range double to int is undefined behaviour, so those cases are
    // mapped first. For example, 1e10 gives INT_MAX and -2.7 gives -2.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

unsigned int truncateToUnsigned(double value) {
    // Negatives and NaN become 0. For example, -5.0 gives 0, 3.9 gives 3 and 5e9 gives UINT_MAX.
    if (std::isnan(value) || value <= 0.0)
        return 0;
    if (value >= static_cast<double>(UINT_MAX))
        return UINT_MAX;
    return static_cast<unsigned int>(value);
}

std::string format(const char* pattern, double value) {
    // The first snprintf only measures. The string is sized to that length, and the second call
    // writes into it with room for the terminator that std::string keeps past size(). For example,
    // "%.7f" with 1.5 measures 9 characters and gives "1.5000000".
    const int length = std::snprintf(nullptr, 0, pattern, value);
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(&text[0], text.size() + 1, pattern, value);
    return text;
}

std::string tabs(int depth) {
    return std::string(static_cast<size_t>(depth), '\t');
}

std::string describe(const Value& v, int depth);

std::string describeVector(const ValueVector& values, int depth) {
    // A nested container starts on a fresh line after its "index: " or "key: " label. The top
    // level adds no newline because getDescription prepends its own.
    std::string out = depth > 0 ? "\n" : "";
    out += tabs(depth) + "[\n";
    int index = 0;
    for (const Value& child : values)
        out += tabs(depth + 1) + std::to_string(index++) + ": " + describe(child, depth + 1);
    return out + tabs(depth) + "]\n";
}

template <typename Key>
std::string keyText(const Key& key) {
    // if constexpr keeps string keys as they are and turns int keys into decimal text.
    if constexpr (std::is_same_v<Key, std::string>)
        return key;
    else
        return std::to_string(key);
}

template <typename MapType>
std::string describeMap(const MapType& values, int depth) {
    std::string out = depth > 0 ? "\n" : "";
    out += tabs(depth) + "{\n";
    // Entries come out in the unordered_map's iteration order, not sorted by key.
    for (const auto& entry : values)
        out += tabs(depth + 1) + keyText(entry.first) + ": " + describe(entry.second, depth + 1);
    return out + tabs(depth) + "}\n";
}

std::string describe(const Value& v, int depth) {
    switch (v.getType()) {
    case Value::Type::VECTOR:
        return describeVector(v.asValueVector(), depth);
    case Value::Type::MAP:
        return describeMap(v.asValueMap(), depth);
    case Value::Type::INT_KEY_MAP:
        return describeMap(v.asIntKeyMap(), depth);
    default:
        // Scalars print through asString, so a NONE value prints as an empty line.
        return v.asString() + "\n";
    }
}

} // namespace

Value::Value() {
    // Zeroing the widest scalar member gives the union defined bytes, so a NONE value copied
    // through _field reads no indeterminate data.
    _field.doubleVal = 0.0;
}
// Each scalar constructor goes through the matching assignment, which calls reset on the NONE
// value (from _type's default initializer) and then stores the field.
Value::Value(unsigned char v) {
    *this = v;
}
Value::Value(int v) {
    *this = v;
}
Value::Value(unsigned int v) {
    *this = v;
}
Value::Value(float v) {
    *this = v;
}
Value::Value(double v) {
    *this = v;
}
Value::Value(bool v) {
    *this = v;
}
// A null C string is taken as an empty string rather than being handed to std::string.
Value::Value(const char* v) : Value(std::string(v ? v : "")) {}
// The const-reference forms copy into a temporary and delegate to the rvalue constructor, so only
// one constructor allocates each kind of heap object.
Value::Value(const std::string& v) : Value(std::string(v)) {}
Value::Value(std::string&& v) : _type(Type::STRING) {
    _field.strVal = new std::string(std::move(v));
}
Value::Value(const ValueVector& v) : Value(ValueVector(v)) {}
Value::Value(ValueVector&& v) : _type(Type::VECTOR) {
    _field.vectorVal = new ValueVector(std::move(v));
}
Value::Value(const ValueMap& v) : Value(ValueMap(v)) {}
Value::Value(ValueMap&& v) : _type(Type::MAP) {
    _field.mapVal = new ValueMap(std::move(v));
}
Value::Value(const ValueMapIntKey& v) : Value(ValueMapIntKey(v)) {}
Value::Value(ValueMapIntKey&& v) : _type(Type::INT_KEY_MAP) {
    _field.intKeyMapVal = new ValueMapIntKey(std::move(v));
}
// A deep copy: each owned heap object is duplicated, and scalars are copied bit for bit through
// the union.
Value::Value(const Value& other) : _type(other._type) {
    switch (other._type) {
    case Type::STRING:
        _field.strVal = new std::string(*other._field.strVal);
        break;
    case Type::VECTOR:
        _field.vectorVal = new ValueVector(*other._field.vectorVal);
        break;
    case Type::MAP:
        _field.mapVal = new ValueMap(*other._field.mapVal);
        break;
    case Type::INT_KEY_MAP:
        _field.intKeyMapVal = new ValueMapIntKey(*other._field.intKeyMapVal);
        break;
    default:
        _field = other._field;
        break;
    }
}

// The pointer is taken over and other is tagged NONE, so other's destructor frees nothing, even
// though its _field still holds the old address.
Value::Value(Value&& other) noexcept : _field(other._field), _type(other._type) {
    other._type = Type::NONE;
}

Value::~Value() {
    clear();
}

// The assigned value may live inside this one (a parent taking one of its children), so
// every assignment takes its copy before the old contents are released.
Value& Value::operator=(const Value& other) {
    // The temporary copy exists before the move assignment frees the old contents. For example, in
    // v = v.asValueMap()["child"], the child is copied first and only then is v's map deleted.
    if (this != &other)
        *this = Value(other);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // The field and tag are taken, and other is marked NONE, before clear runs. If other lives
        // inside this value's container, clearing that container destroys a NONE other and leaves
        // the taken object alive.
        const auto field = other._field;
        const Type type = other._type;
        other._type = Type::NONE;
        clear();
        _field = field;
        _type = type;
    }
    return *this;
}

Value& Value::operator=(unsigned char v) {
    // reset keeps a value already of the same scalar type and otherwise frees any owned object.
    // For example, assigning an int to a string value deletes the string first.
    reset(Type::BYTE);
    _field.byteVal = v;
    return *this;
}
Value& Value::operator=(int v) {
    reset(Type::INTEGER);
    _field.intVal = v;
    return *this;
}
Value& Value::operator=(unsigned int v) {
    reset(Type::UNSIGNED);
    _field.unsignedVal = v;
    return *this;
}
Value& Value::operator=(float v) {
    reset(Type::FLOAT);
    _field.floatVal = v;
    return *this;
}
Value& Value::operator=(double v) {
    reset(Type::DOUBLE);
    _field.doubleVal = v;
    return *this;
}
Value& Value::operator=(bool v) {
    reset(Type::BOOLEAN);
    _field.boolVal = v;
    return *this;
}
Value& Value::operator=(const char* v) {
    // A null pointer becomes an empty string, matching the constructor.
    return *this = Value(std::string(v ? v : ""));
}
Value& Value::operator=(const std::string& v) {
    // The copy is made before the move assignment frees the old contents, so v may refer into this
    // value.
    return *this = Value(std::string(v));
}
Value& Value::operator=(const ValueVector& v) {
    return *this = Value(ValueVector(v));
}
Value& Value::operator=(ValueVector&& v) {
    return *this = Value(std::move(v));
}
Value& Value::operator=(const ValueMap& v) {
    return *this = Value(ValueMap(v));
}
Value& Value::operator=(ValueMap&& v) {
    return *this = Value(std::move(v));
}
Value& Value::operator=(const ValueMapIntKey& v) {
    return *this = Value(ValueMapIntKey(v));
}
Value& Value::operator=(ValueMapIntKey&& v) {
    return *this = Value(std::move(v));
}

bool Value::operator==(const Value& v) const {
    if (this == &v)
        return true;
    if (v._type != _type)
        return false;
    switch (_type) {
    case Type::NONE:
        return true;
    case Type::BYTE:
        return _field.byteVal == v._field.byteVal;
    case Type::INTEGER:
        return _field.intVal == v._field.intVal;
    case Type::UNSIGNED:
        return _field.unsignedVal == v._field.unsignedVal;
    case Type::BOOLEAN:
        return _field.boolVal == v._field.boolVal;
    case Type::FLOAT:
        // FLOAT and DOUBLE use an absolute epsilon. For example, 1000.0 and 1000.0 + 1e-13 are
        // unequal, while 1e-20 and 2e-20 compare equal.
        return std::fabs(_field.floatVal - v._field.floatVal) <= FLT_EPSILON;
    case Type::DOUBLE:
        return std::fabs(_field.doubleVal - v._field.doubleVal) <= DBL_EPSILON;
    case Type::STRING:
        return *_field.strVal == *v._field.strVal;
    case Type::VECTOR:
        // Containers compare element by element through the standard == operators, which call this
        // operator for each element. The unordered maps compare regardless of iteration order.
        return *_field.vectorVal == *v._field.vectorVal;
    case Type::MAP:
        return *_field.mapVal == *v._field.mapVal;
    case Type::INT_KEY_MAP:
        return *_field.intKeyMapVal == *v._field.intKeyMapVal;
    }
    return false;
}

unsigned char Value::asByte() const {
    switch (_type) {
    case Type::BYTE:
        return _field.byteVal;
    case Type::INTEGER:
        // Narrowing keeps the low 8 bits: 300 gives 44 and -1 gives 255.
        return static_cast<unsigned char>(_field.intVal);
    case Type::UNSIGNED:
        return static_cast<unsigned char>(_field.unsignedVal);
    case Type::STRING:
        // The string is parsed as an int and then narrowed, so "300" also gives 44.
        return static_cast<unsigned char>(parseInt(*_field.strVal));
    default:
        // The default covers FLOAT, DOUBLE, BOOLEAN, NONE and containers, all through asDouble.
        // For example, 2.9f gives 2.
        return static_cast<unsigned char>(truncateToInt(asDouble()));
    }
}

int Value::asInt() const {
    switch (_type) {
    case Type::INTEGER:
        return _field.intVal;
    case Type::UNSIGNED:
        // Values above INT_MAX wrap in this conversion, so 4294967295u gives -1.
        return static_cast<int>(_field.unsignedVal);
    case Type::STRING:
        return parseInt(*_field.strVal);
    default:
        return truncateToInt(asDouble());
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (_type) {
    case Type::UNSIGNED:
        return _field.unsignedVal;
    case Type::INTEGER:
        return static_cast<unsigned int>(_field.intVal);
    case Type::STRING:
        // strtoul accepts a leading minus and negates in unsigned arithmetic, so "-1" gives
        // UINT_MAX.
        return static_cast<unsigned int>(std::strtoul(_field.strVal->c_str(), nullptr, 10));
    default:
        return truncateToUnsigned(asDouble());
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

double Value::asDouble() const {
    // If the assertion does not stop execution, a container falls to the default case and gives
    // 0.0. The integer and bool conversions inherit that result.
    CCASSERT(!isContainer(), kNotScalar);
    switch (_type) {
    case Type::BYTE:
        return _field.byteVal;
    case Type::INTEGER:
        return _field.intVal;
    case Type::UNSIGNED:
        return _field.unsignedVal;
    case Type::FLOAT:
        return _field.floatVal;
    case Type::DOUBLE:
        return _field.doubleVal;
    case Type::BOOLEAN:
        return _field.boolVal ? 1.0 : 0.0;
    case Type::STRING:
        // strtod reads the leading number, so "1.5e3x" gives 1500 and "abc" gives 0.
        return parseDouble(*_field.strVal);
    default:
        return 0.0;
    }
}

bool Value::asBool() const {
    switch (_type) {
    case Type::BOOLEAN:
        return _field.boolVal;
    case Type::STRING:
        // Only an exact "0" or "false" is false. "", "no" and "0.0" are all true.
        return !(*_field.strVal == "0" || *_field.strVal == "false");
    default:
        // Numbers are true when nonzero, NaN included. NONE gives 0.0 and so false.
        return asDouble() != 0.0;
    }
}

std::string Value::asString() const {
    CCASSERT(!isContainer(), kNotScalar);
    switch (_type) {
    case Type::STRING:
        return *_field.strVal;
    case Type::BYTE:
        return std::to_string(_field.byteVal);
    case Type::INTEGER:
        return std::to_string(_field.intVal);
    case Type::UNSIGNED:
        return std::to_string(_field.unsignedVal);
    case Type::FLOAT:
        // The fixed formats always print that many decimals, so 0.1f gives "0.1000000".
        return format("%.7f", _field.floatVal);
    case Type::DOUBLE:
        return format("%.16f", _field.doubleVal);
    case Type::BOOLEAN:
        return _field.boolVal ? "true" : "false";
    default:
        return std::string();
    }
}

ValueVector& Value::asValueVector() {
    CCASSERT(_type == Type::VECTOR, "The value type isn't Type::VECTOR");
    // After the assertion the value is replaced, not converted: a string value becomes an empty
    // vector and its text is lost.
    if (_type != Type::VECTOR)
        reset(Type::VECTOR);
    return *_field.vectorVal;
}

const ValueVector& Value::asValueVector() const {
    // Returns the shared empty vector instead of changing a const value.
    return _type == Type::VECTOR ? *_field.vectorVal : ValueVectorNull;
}

ValueMap& Value::asValueMap() {
    CCASSERT(_type == Type::MAP, "The value type isn't Type::MAP");
    if (_type != Type::MAP)
        reset(Type::MAP);
    return *_field.mapVal;
}

const ValueMap& Value::asValueMap() const {
    return _type == Type::MAP ? *_field.mapVal : ValueMapNull;
}

ValueMapIntKey& Value::asIntKeyMap() {
    CCASSERT(_type == Type::INT_KEY_MAP, "The value type isn't Type::INT_KEY_MAP");
    if (_type != Type::INT_KEY_MAP)
        reset(Type::INT_KEY_MAP);
    return *_field.intKeyMapVal;
}

const ValueMapIntKey& Value::asIntKeyMap() const {
    return _type == Type::INT_KEY_MAP ? *_field.intKeyMapVal : ValueMapIntKeyNull;
}

std::string Value::getDescription() const {
    // The leading newline starts the dump on its own line.
    return "\n" + describe(*this, 0);
}

bool Value::isContainer() const {
    return _type == Type::VECTOR || _type == Type::MAP || _type == Type::INT_KEY_MAP;
}

void Value::clear() {
    switch (_type) {
    case Type::STRING:
        delete _field.strVal;
        break;
    case Type::VECTOR:
        delete _field.vectorVal;
        break;
    case Type::MAP:
        delete _field.mapVal;
        break;
    case Type::INT_KEY_MAP:
        delete _field.intKeyMapVal;
        break;
    default:
        break;
    }
    // Zeroing after the delete leaves no freed pointer in the union, and the field reads as
    // defined data once the value is NONE.
    _field.doubleVal = 0.0;
    _type = Type::NONE;
}

void Value::reset(Type type) {
    // An unchanged type keeps the current contents. Scalar assignments overwrite the field right
    // after this call, and the container accessors call reset only when the type differs.
    if (_type == type)
        return;
    clear();
    switch (type) {
    case Type::STRING:
        _field.strVal = new std::string();
        break;
    case Type::VECTOR:
        _field.vectorVal = new ValueVector();
        break;
    case Type::MAP:
        _field.mapVal = new ValueMap();
        break;
    case Type::INT_KEY_MAP:
        _field.intKeyMapVal = new ValueMapIntKey();
        break;
    default:
        break;
    }
    // The tag is set last. If an allocation throws, the value stays NONE with a zeroed field, as
    // clear left it.
    _type = type;
}

} // namespace cocos2d
