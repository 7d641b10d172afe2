#pragma once

namespace player {

// Base of the player's service interfaces.
class PlayerServiceProtocol {
public:
    virtual ~PlayerServiceProtocol() = default;
};

} // namespace player
