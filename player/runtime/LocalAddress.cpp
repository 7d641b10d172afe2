/*
 * Hands the config file's bind address to listenAddress, which gives the reported address.
 */
#include "player/runtime/LocalAddress.h"

#include "engine/network/ListenSocket.h"
#include "player/settings/RuntimeConfigFile.h"

std::string getLocalAddress() {
    return cocos2d::network::listenAddress(RuntimeConfigFile::getInstance()->getBindAddress());
}
