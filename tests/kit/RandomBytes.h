#pragma once

// Reproducible "random" payloads for tests: the same size and seed give the same bytes.

#include <cstddef>
#include <string>

namespace testkit {

std::string randomBytes(std::size_t size, unsigned seed);

} // namespace testkit
