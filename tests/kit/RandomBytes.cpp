/*
 * Each byte takes the low eight bits of the next mt19937 output, so the seed alone fixes the
 * result.
 */
#include "tests/kit/RandomBytes.h"

#include <random>

namespace testkit {

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

} // namespace testkit
