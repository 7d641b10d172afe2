#pragma once

// Arrays whose length a script chooses: refused beyond a bound, and an allocation that fails is
// an answer, not an exception, so the binding can raise its own text.

#include <cstdint>
#include <new>
#include <vector>

template <class T>
bool allocate_bounded(std::vector<T>* out, std::uint64_t count, std::uint64_t bound) {
    if (count > bound)
        return false;
    try {
        out->assign(static_cast<std::size_t>(count), T());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
