/*
 * Function-local singleton: the language and user id are computed once, on the first getInstance.
 */
#include "player/settings/DeviceInfo.h"

DeviceInfo* DeviceInfo::getInstance() {
    static DeviceInfo instance;
    return &instance;
}

DeviceInfo::DeviceInfo() : _language(languageFromEnvironment()), _userId(userIdFromAdapters(listNetworkAdapters())) {}
