#pragma once

// Bindings made from the C++ function itself, and overloads chosen by argument count.
//
//   method<&Node::setTag>             receiver:setTag(tag); argument and result types come from
//                                     the member pointer (Value<T> reads and pushes them)
//   method<&Director::getInstance>    a static member or free function: a class function, its
//                                     arguments after the class table
//   method<&F, kCountB>               the same with another count text
//   overload<void(float)>(&Node::setScale)      one of a set of overloaded functions
//   by_count<Method<f1>, Arity<2, g>>           the alternative with as many parameters as the
//                                     call has arguments; otherwise the count error names the
//                                     first alternative's count
//   counted<2, g> / counted_between<1, 3, g>    the hand-written g, after the count check
//   remove_by_id<&AudioEngine::stop>  Class:stop(id); an id no entry can have (-1 for an
//                                     unsigned id, 1e20, NaN) does nothing
//   remove_by_id<&Scheduler::unscheduleScriptEntry, kCountA, PlainReads>   the same, a value that
//                                     is no number being id 0
//
// Every one of them is a Function, already under the exception guard; the count is checked
// first, then the receiver, then the arguments in order. Errors name the function by its
// registered name (function_name).

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include <lua.h>

#include "lua-host/binding/ArgumentErrors.h"
#include "lua-host/binding/ExceptionGuard.h"
#include "lua-host/binding/Receiver.h"
#include "lua-host/binding/ValueTraits.h"

namespace cocos2d::binding {

// One function of an overload set, by its signature: overload<void(float)>(&Node::setScale).
template <class Signature, class C>
constexpr Signature C::*overload(Signature C::*member) {
    return member;
}
template <class Signature>
constexpr Signature* overload(Signature* function) {
    return function;
}

// The parts of a function's type: its owner (void for a free function), result and parameters.
template <class>
struct FunctionParts;

template <class C, class R, class... A>
struct FunctionParts<R (C::*)(A...)> {
    using Owner = C;
    using Result = R;
    using Arguments = std::tuple<A...>;
};
template <class C, class R, class... A>
struct FunctionParts<R (C::*)(A...) const> : FunctionParts<R (C::*)(A...)> {};
template <class R, class... A>
struct FunctionParts<R (*)(A...)> {
    using Owner = void;
    using Result = R;
    using Arguments = std::tuple<A...>;
};

// A result object is held until the call returns, as an argument is: pushing it allocates, which
// may run the script (a finalizer), which may let it go (an engine object, or what keeps an
// identified one alive). A result the engine answers by reference (a name, a list, properties
// it keeps) is copied before it is pushed, for the same finalizer may change or free it; that
// copy is the call's own, and is moved into a row that pushes from its own (a list of objects,
// whose copy keeps every object until the last is pushed), so an answer is copied once.
template <class T>
void hold_result(const T&) {}
template <class T>
void hold_result(T* object) {
    using C = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Ref, C> || lua_object_detail::has_script_identity<C>::value)
        hold_for_call(object);
}

// Reads the arguments A... from stack index `first` on, as the rows Value<A, Rules> read them,
// hands them to `call` and pushes its result with the row of its type.
template <class Rules, class Result, class... A, class Call, std::size_t... I>
int call_with(lua_State* L, int first, const char* name, const Call& call, std::tuple<A...>*,
              std::index_sequence<I...>) {
    (void)name; // a function without parameters reads nothing
    // Braced initialisation reads the arguments in order, so an error names the first bad one.
    std::tuple<typename Value<std::decay_t<A>, Rules>::Stored...> stored{
        Value<std::decay_t<A>, Rules>::read(L, first + static_cast<int>(I), name)...};
    if constexpr (std::is_void_v<Result>) {
        call(Value<std::decay_t<A>, Rules>::get(std::get<I>(stored))...);
        return 0;
    } else {
        std::decay_t<Result> result = call(Value<std::decay_t<A>, Rules>::get(std::get<I>(stored))...);
        hold_result(result);
        Value<std::decay_t<Result>, Rules>::push(L, std::move(result));
        return 1;
    }
}

namespace detail {

// Reads the receiver and the arguments (stack index 2 on), calls, pushes the result.
template <auto F, class Arguments, class Sequence>
int invoke(lua_State* L, const char* name, Arguments* arguments, Sequence sequence) {
    using S = FunctionParts<decltype(F)>;
    using Owner = typename S::Owner;
    // The receiver first, so a dead receiver is what is reported.
    auto self = [&] {
        if constexpr (std::is_void_v<Owner>)
            return nullptr;
        else
            return receiver<Owner>(L, name);
    }();
    auto call = [self](auto&&... values) -> decltype(auto) {
        if constexpr (std::is_void_v<Owner>) {
            (void)self; // a free function has no receiver
            return F(values...);
        } else
            return (self->*F)(values...);
    };
    return call_with<KitRules, typename S::Result>(L, 2, name, call, arguments, sequence);
}

// Remove(id) with the id at argument 1 (read under Rules), when some entry can have it.
template <auto Remove, class Rules>
int remove_by_id(lua_State* L) {
    using S = FunctionParts<decltype(Remove)>;
    using Owner = typename S::Owner;
    using Id = std::decay_t<std::tuple_element_t<0, typename S::Arguments>>;
    const char* name = function_name(L);
    Id id{};
    if constexpr (std::is_void_v<Owner>) {
        if (entry_id_argument<Id, Rules>(L, 2, name, &id))
            Remove(id);
    } else {
        Owner* self = receiver<Owner>(L, name);
        if (entry_id_argument<Id, Rules>(L, 2, name, &id))
            (self->*Remove)(id);
    }
    return 0;
}

template <const CountText& Text, class... Alternatives>
int dispatch(lua_State* L) {
    const int count = argument_count(L);
    int results = -1;
    (void)((count == Alternatives::arity && (results = Alternatives::call(L), true)) || ...);
    if (results < 0) {
        constexpr int expected[] = {Alternatives::arity...};
        return raise_count(L, Text, function_name(L), count, expected[0]);
    }
    return results;
}

template <int Least, int Most, lua_CFunction F, const CountText& Text>
int count_then(lua_State* L) {
    check_count(L, Least, Most, Least, function_name(L), Text);
    return F(L);
}

} // namespace detail

// An alternative made from a C++ function (its parameter count is its arity). The receiver of a
// member function is checked after the count, before the arguments.
template <auto F>
struct Method {
    using Arguments = typename FunctionParts<decltype(F)>::Arguments;
    static constexpr int arity = static_cast<int>(std::tuple_size_v<Arguments>);
    static int call(lua_State* L) {
        return detail::invoke<F>(L, function_name(L), static_cast<Arguments*>(nullptr),
                                 std::make_index_sequence<arity>());
    }
};

// An alternative written by hand for N arguments.
template <int N, lua_CFunction F>
struct Arity {
    static constexpr int arity = N;
    static int call(lua_State* L) { return F(L); }
};

template <auto F, const CountText& Text = kCountA>
inline constexpr Function method = guarded<detail::dispatch<Text, Method<F>>>;

template <class... Alternatives>
inline constexpr Function by_count = guarded<detail::dispatch<kCountA, Alternatives...>>;

template <const CountText& Text, class... Alternatives>
inline constexpr Function by_count_as = guarded<detail::dispatch<Text, Alternatives...>>;

// receiver:remove(id), or a class function Class:remove(id), for the entry that the id names. An
// id that no entry can have (entry_id_argument) removes nothing and raises nothing; under
// PlainReads a value that is no number is id 0.
template <auto Remove, const CountText& Text = kCountA, class Rules = KitRules>
inline constexpr Function remove_by_id = guarded<detail::count_then<1, 1, detail::remove_by_id<Remove, Rules>, Text>>;

// The hand-written F, called with exactly N arguments.
template <int N, lua_CFunction F, const CountText& Text = kCountA>
inline constexpr Function counted = guarded<detail::count_then<N, N, F, Text>>;

// The hand-written F, called with Least to Most arguments (the count error names Least).
template <int Least, int Most, lua_CFunction F, const CountText& Text = kCountA>
inline constexpr Function counted_between = guarded<detail::count_then<Least, Most, F, Text>>;

// Class:new(...) for an engine class: a new object, autoreleased, made from the arguments; bound
// as method<&autoreleased_new<EventCustom, const std::string&>>.
template <class C, class... A>
C* autoreleased_new(A... arguments) {
    auto* object = new C(arguments...);
    object->autorelease();
    return object;
}

} // namespace cocos2d::binding
