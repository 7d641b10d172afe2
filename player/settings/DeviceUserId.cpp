/*
 * Derives a user id from the machine's hardware addresses. It reads them through getifaddrs as
 * link-layer entries and formats the first six-byte Ethernet address it finds.
 */
#include "player/settings/DeviceInfo.h"

#include <ifaddrs.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

#include <cstdio>

std::vector<DeviceInfo::NetworkAdapter> DeviceInfo::listNetworkAdapters() {
    std::vector<NetworkAdapter> adapters;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return adapters;
    }
    // Each interface appears once with an AF_PACKET address carrying its hardware address.
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET) {
            continue;
        }
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        // The reported length is clamped to the sockaddr_ll address buffer, so the copy never
        // reads past it.
        const std::size_t length = link->sll_halen <= sizeof(link->sll_addr) ? link->sll_halen : sizeof(link->sll_addr);
        adapters.push_back({link->sll_hatype, std::vector<unsigned char>(link->sll_addr, link->sll_addr + length)});
    }
    freeifaddrs(list);
    return adapters;
}

std::string DeviceInfo::userIdFromAdapters(const std::vector<NetworkAdapter>& adapters) {
    for (const NetworkAdapter& adapter : adapters) {
        // Loopback and other non-Ethernet types are skipped, as are addresses of any other length.
        if (adapter.hardwareType != ARPHRD_ETHER || adapter.address.size() != 6) {
            continue;
        }
        const unsigned char* a = adapter.address.data();
        // 18 bytes hold six two-digit pairs, five dashes and the terminator, e.g.
        // "00-1A-2B-3C-4D-5E".
        char text[18];
        std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
        return text;
    }
    return kFallbackUserId;
}
