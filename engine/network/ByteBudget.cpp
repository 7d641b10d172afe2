/*
 * Counts bytes used against a limit, under one mutex, and keeps a list of holders waiting for
 * room. take refuses bytes that would pass the limit, while add counts them whatever the limit.
 * giveBack and setLimit resume every waiter once there is room. When waiters hold all used bytes,
 * the one holding most is let past the limit until endOverdraft or stopWaiting. ByteCharge tracks
 * one holder's bytes and gives them back when released or replaced.
 */
#include "engine/network/ByteBudget.h"

#include <algorithm>
#include <utility>

namespace cocos2d {
namespace network {

bool ByteBudget::take(size_t bytes) {
    std::lock_guard<std::mutex> lock(_mutex);
    // The first test keeps `_limit - _used` from wrapping after add went past the limit; with
    // limit 100 and used 90, taking 10 succeeds and 11 fails.
    if (_used > _limit || bytes > _limit - _used)
        return false;
    _used += bytes;
    return true;
}

void ByteBudget::add(size_t bytes) {
    std::lock_guard<std::mutex> lock(_mutex);
    _used += bytes;
}

void ByteBudget::giveBack(size_t bytes) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Clamped, so giving back more than is used stops at zero.
    _used -= std::min(_used, bytes);
    wakeIfRoom();
}

bool ByteBudget::room() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _used < _limit;
}

void ByteBudget::setLimit(size_t limit) {
    std::lock_guard<std::mutex> lock(_mutex);
    _limit = limit;
    wakeIfRoom();
}

size_t ByteBudget::limit() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _limit;
}

size_t ByteBudget::used() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _used;
}

bool ByteBudget::waitForRoom(const void* holder, size_t held, std::function<void(bool)> resume) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_used < _limit)
        return false;
    _waiters.push_back({holder, held, std::move(resume)});
    overdrawIfStuck();
    return true;
}

void ByteBudget::endOverdraft(const void* holder) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_overdrawer != holder)
        return;
    _overdrawer = nullptr;
    overdrawIfStuck();
}

void ByteBudget::stopWaiting(const void* holder) {
    std::lock_guard<std::mutex> lock(_mutex);
    _waiters.erase(std::remove_if(_waiters.begin(), _waiters.end(),
                                  [holder](const Waiter& waiter) { return waiter.holder == holder; }),
                   _waiters.end());
    if (_overdrawer == holder) {
        _overdrawer = nullptr;
        overdrawIfStuck();
    }
}

void ByteBudget::wakeIfRoom() {
    if (_used >= _limit) {
        overdrawIfStuck();
        return;
    }
    std::vector<Waiter> waiting;
    // Swapped out before the calls, so each waiter is resumed exactly once and the list ends
    // empty.
    waiting.swap(_waiters);
    for (Waiter& waiter : waiting)
        waiter.resume(false);
}

void ByteBudget::overdrawIfStuck() {
    if (_overdrawer || _waiters.empty())
        return;
    size_t stuck = 0;
    for (const Waiter& waiter : _waiters)
        stuck += waiter.held;
    // Fewer stuck bytes means another holder can still give some back; with used 100 and waiters
    // holding 60 and 40, the one holding 60 is let past.
    if (stuck < _used)
        return;
    const auto most = std::max_element(_waiters.begin(), _waiters.end(),
                                       [](const Waiter& a, const Waiter& b) { return a.held < b.held; });
    // Removed before resume so the chosen holder no longer counts as waiting.
    Waiter chosen = std::move(*most);
    _waiters.erase(most);
    _overdrawer = chosen.holder;
    chosen.resume(true);
}

ByteCharge::ByteCharge(ByteCharge&& other) noexcept : _budget(std::move(other._budget)), _bytes(other._bytes) {
    other._bytes = 0;
}

ByteCharge& ByteCharge::operator=(ByteCharge&& other) noexcept {
    if (this != &other) {
        // This charge's own bytes go back before it takes over the other's.
        giveBack();
        _budget = std::move(other._budget);
        _bytes = other._bytes;
        other._bytes = 0;
    }
    return *this;
}

bool ByteCharge::take(size_t bytes) {
    // With no budget, the charge only counts bytes.
    if (_budget && !_budget->take(bytes))
        return false;
    _bytes += bytes;
    return true;
}

void ByteCharge::giveBack() {
    if (_budget)
        _budget->giveBack(_bytes);
    _bytes = 0;
}

} // namespace network
} // namespace cocos2d
