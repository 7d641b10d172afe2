#pragma once

// The shape of a web view's handler objects, kept from the embedded browser the client was
// first written for: each handler is reference counted (its creator holds the first reference,
// hands the object to the web view, which takes its own, and lets go of its own right after),
// and has one invoke operation that the derived handler implements. The count changes
// atomically, as the web view may let go of a handler wherever it is done with it.

#include <atomic>

namespace zant {
namespace os {

template <class... Args>
class ComCallback {
public:
    ComCallback(const ComCallback&) = delete;
    ComCallback& operator=(const ComCallback&) = delete;

    // Both answer the new count; release deletes the object when that count is 0.
    unsigned long addRef() { return _count.fetch_add(1, std::memory_order_relaxed) + 1; }
    unsigned long release() {
        const unsigned long left = _count.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

    virtual void invoke(Args... args) = 0;

protected:
    ComCallback() = default;
    virtual ~ComCallback() = default;

private:
    std::atomic<unsigned long> _count{1};
};

// One counted reference, held for as long as this object lives (the web view's side).
template <class Handler>
class HandlerRef {
public:
    explicit HandlerRef(Handler* handler) : _handler(handler) {
        if (_handler)
            _handler->addRef();
    }
    HandlerRef(HandlerRef&& other) noexcept : _handler(other._handler) { other._handler = nullptr; }
    HandlerRef& operator=(HandlerRef&& other) noexcept {
        if (this != &other) {
            reset();
            _handler = other._handler;
            other._handler = nullptr;
        }
        return *this;
    }
    HandlerRef(const HandlerRef&) = delete;
    HandlerRef& operator=(const HandlerRef&) = delete;
    ~HandlerRef() { reset(); }

    Handler* get() const { return _handler; }
    Handler* operator->() const { return _handler; }
    explicit operator bool() const { return _handler != nullptr; }

    void reset() {
        if (_handler)
            _handler->release();
        _handler = nullptr;
    }

private:
    Handler* _handler;
};

} // namespace os
} // namespace zant
