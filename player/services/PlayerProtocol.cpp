/*
 * Keeps one process-wide player pointer, set by the constructor and cleared by the destructor.
 */
#include "player/services/PlayerProtocol.h"

namespace player {

namespace {

PlayerProtocol* playerInstance = nullptr;

} // namespace

PlayerProtocol* PlayerProtocol::getInstance() {
    return playerInstance;
}

void PlayerProtocol::purgeInstance() {
    delete playerInstance;
}

PlayerProtocol::PlayerProtocol() {
    playerInstance = this;
}

PlayerProtocol::~PlayerProtocol() {
    // The pointer is cleared only when this object is the registered one.
    if (playerInstance == this)
        playerInstance = nullptr;
}

} // namespace player
