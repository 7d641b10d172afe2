#pragma once

#include <chrono>
#include <functional>

namespace testkit {

// Checks `condition` until it holds or `timeout` of wall time passed, sleeping `pause` between
// checks (without stepping frames: for work on threads or processes of its own). Returns whether
// the condition held.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000),
               std::chrono::milliseconds pause = std::chrono::milliseconds(1));

} // namespace testkit
