// Every engine event looks its object's handler up and, when there is one, calls it: neither
// step may touch the C++ heap. This program counts its own operator new calls for that, so the
// replacements below stay out of the other test programs.
#include "LuaStackTestKit.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/2d/Node.h"

namespace {

std::atomic<long> g_allocations{0};

} // namespace

// Every non-aligned form is replaced, so no allocation meets a foreign deallocation (the
// sanitizer checks the pairs); out of line, so the compiler does not pair malloc() with delete.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* block = operator new(size, std::nothrow)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    operator delete(block);
}
void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    operator delete(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    operator delete(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    operator delete(block);
}

namespace {

using namespace cocos2d;

class DispatchAllocations : public luastacktest::LuaHostTest {};

TEST_F(DispatchAllocations, LookupAndDispatchAllocateNothing) {
    ScriptHandlerMgr* registry = ScriptHandlerMgr::getInstance();
    Node* node = Node::create();
    Node* other = Node::create(); // no entry
    registry->registerScriptHandler(node, handler("function(event) return event == 'enter' and 1 or 0 end"),
                                    ScriptHandlerKind::NodeEvent);
    registry->addCustomHandler(node, handler("function() end"));
    int found = 0;
    int results = 0;
    const long before = g_allocations;
    for (int i = 0; i < 100; ++i) {
        const int id = registry->findObjectHandler(node, ScriptHandlerKind::NodeEvent);
        found += (id != 0) + registry->findObjectHandler(node, ScriptHandlerKind::Keypad) +
                 registry->findObjectHandler(other, ScriptHandlerKind::NodeEvent);
        stack->pushString("enter");
        results += stack->runHandler(id, 1);
    }
    EXPECT_EQ(g_allocations - before, 0);
    EXPECT_EQ(found, 100);
    EXPECT_EQ(results, 100);
    EXPECT_EQ(lua_gettop(L), 0);
    registry->removeObjectAllHandlers(node);
}

TEST_F(DispatchAllocations, TheCounterSeesAllocations) {
    const long before = g_allocations;
    Node::create();
    EXPECT_GT(g_allocations - before, 0);
}

} // namespace
