#pragma once

// Bytes that many holders, on any threads, share under one limit: the HTTP responses in flight,
// the messages all WebSockets have received and not yet handed to the main thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace cocos2d {
namespace network {

class ByteBudget {
public:
    explicit ByteBudget(size_t limit) : _limit(limit) {}

    // False, and nothing taken, when the bytes would pass the limit.
    bool take(size_t bytes);
    // Counts bytes already held, whatever the limit: a holder that adds this way checks room()
    // before it reads more.
    void add(size_t bytes);
    void giveBack(size_t bytes);
    bool room() const;

    void setLimit(size_t limit);
    size_t limit() const;
    size_t used() const;

    // For a holder that found no room and reads no more meanwhile, keeping `held` bytes of a
    // piece it cannot let go of until it is whole (a message being read): once bytes are given
    // back and there is room, `resume` (false) is called once. When every byte used is held by
    // waiting holders, none of them could ever make room: the one holding most is let past the
    // limit instead (`resume` (true)) to finish its piece, then says so with endOverdraft; one
    // holder at a time. `resume` is called with the budget locked, on whichever thread makes the
    // change, so it only hands work on (posts it to the holder's thread). False, with nothing
    // registered, when there is room already.
    bool waitForRoom(const void* holder, size_t held, std::function<void(bool pastLimit)> resume);
    void endOverdraft(const void* holder);
    // Forgets the holder's wait and overdraft; `resume` is not called after this returns.
    void stopWaiting(const void* holder);

private:
    struct Waiter {
        const void* holder;
        size_t held;
        std::function<void(bool)> resume;
    };

    // With the lock held.
    void wakeIfRoom();
    void overdrawIfStuck();

    mutable std::mutex _mutex;
    size_t _limit;
    size_t _used = 0;
    std::vector<Waiter> _waiters;
    const void* _overdrawer = nullptr;
};

// Bytes taken from a budget by one holder, given back when the charge goes.
class ByteCharge {
public:
    ByteCharge() = default;
    explicit ByteCharge(std::shared_ptr<ByteBudget> budget, size_t taken = 0)
        : _budget(std::move(budget)), _bytes(taken) {}
    ByteCharge(ByteCharge&& other) noexcept;
    ByteCharge& operator=(ByteCharge&& other) noexcept;
    ~ByteCharge() { giveBack(); }

    bool take(size_t bytes);
    void giveBack();

private:
    std::shared_ptr<ByteBudget> _budget;
    size_t _bytes = 0;
};

} // namespace network
} // namespace cocos2d
