#pragma once

// The binding kit: what every Lua binding (lua-generated/, manual/) is written with.
//
//   Rows        FunctionRow{name, Function}; add_functions(L, "cc.Node", rows) puts them in the
//               table on top of the stack, each named "cc.Node:<name>" (its upvalue 1).
//   Functions   method<&C::f>          argument and result types from the member pointer
//               method<&C::create>     a static (class) function: arguments after the class
//               method<&C::f, kCountB> with another count text
//               method<&autoreleased_new<C, A...>>  Class:new(a...) for an engine class
//               by_count<Method<f>, Method<g>, Arity<3, h>>   overloads by argument count (the
//               count error names the first one's count); by_count_as<kCountB, ...>
//               overload<void(float)>(&Node::setScale)          picks one of overloaded f
//               counted<N, f> / counted_between<L, M, f>         hand-written f after the count
//               guarded<f>             hand-written f that checks its own count
//               remove_by_id<&C::remove>   removal by an id: one no entry can have does nothing
//               remove_by_id<&C::remove, kCountA, PlainReads>   the same, a non-number being 0
//               collector<C>           the ".collector" of a class whose objects Lua may own
//               Every Function runs under the exception guard: a C++ exception becomes a Lua
//               error "<name>: <what()>" raised after the catch block.
//   Checks      check_count(L, expected, name[, text]); check_count(L, least, most, expected, ...)
//               CountText kCountA ("...\n"), kCountB (" \n"), kCountC ("\n "), kCountD ("");
//               CountText{"'%s' function of XMLHttpRequest", "\n", true} for texts of their own
//               receiver<C>(L[, name])   "invalid 'cobj' in function '<name>'"
//               raise_invalid_arguments, raise_out_of_range, raise_count, raise_text
//               ToluaArguments(L, "open").string(2).number(3).end(4)   tolua++'s "#ferror" report
//   Values      argument<T>(L, index[, name]) reads by Value<T>: booleans, range-checked integers
//               and enums, numbers, text (string or number), objects, geometry tables;
//               push_value(L, v); integer_argument<Int>; to_integer(double, &out) without UB;
//               entry_id_argument<Id[, Rules]>(L, index, name, &id): false for an id no entry
//               can have; finite_float_argument[<Rules>](L, index, name): NaN, infinities raise;
//               handler_kind_argument(L, index, name, offset);
//               plain_argument<T>(L, index[, name]): tolua++'s plain reads (0 or "" for another
//               kind); Rules = PlainReads reads the same way in the readers above.
//
// Example: a class with three generated methods and one written by hand.
//
//   int node_addChild(lua_State* L) {         // node:addChild(child [, zOrder [, tag]])
//       const int count = check_count(L, 1, 3, 1, function_name(L));
//       Node* self = receiver<Node>(L);
//       Node* child = argument<Node*>(L, 2);
//       ...
//       return 0;
//   }
//   const FunctionRow nodeRows[] = {
//       {"getTag", method<&Node::getTag>},
//       {"setTag", method<&Node::setTag>},    // node:setTag(1e10): "...: argument 1 is out of range"
//       {"setScale", by_count<Method<overload<void(float)>(&Node::setScale)>,
//                             Method<overload<void(float, float)>(&Node::setScale)>>},
//       {"addChild", guarded<node_addChild>},
//   };

#include "lua-host/binding/ArgumentErrors.h"
#include "lua-host/binding/Collector.h"
#include "lua-host/binding/ExceptionGuard.h"
#include "lua-host/binding/FunctionRows.h"
#include "lua-host/binding/HandlerKindArgument.h"
#include "lua-host/binding/IntegerRange.h"
#include "lua-host/binding/MethodBinding.h"
#include "lua-host/binding/PlainReads.h"
#include "lua-host/binding/Receiver.h"
#include "lua-host/binding/ToluaArguments.h"
#include "lua-host/binding/ValueTraits.h"
