#pragma once

#include <string>
#include <vector>

// The user's interface language and a per-machine user id, worked out once on first use.
class DeviceInfo {
public:
    static constexpr const char* kDefaultLanguage = "en";
    static constexpr const char* kFallbackUserId = "guid-fixed-1234567890";

    // A network interface as the user id sees it: its ARP hardware type and hardware address.
    struct NetworkAdapter {
        unsigned short hardwareType = 0;
        std::vector<unsigned char> address;
    };

    static DeviceInfo* getInstance();

    // A language-culture name such as "vi-VN"; "en" when the environment names none.
    std::string getLanguage() const { return _language; }
    // "XX-XX-XX-XX-XX-XX" from the first Ethernet adapter, or the fixed fallback.
    std::string getUserId() const { return _userId; }

    // The first of LANGUAGE (its first usable entry), LC_ALL, LC_MESSAGES and LANG that names a
    // language, as "ll-CC" or "ll"; "en" when none does.
    static std::string languageFromEnvironment();
    // "vi_VN.UTF-8" -> "vi-VN", "de" -> "de", "sr_RS@latin" -> "sr-RS"; "" for "C", "POSIX"
    // and anything else that is no language name.
    static std::string languageFromLocaleName(const std::string& locale);

    // The machine's adapters in the system's order (empty when they cannot be listed).
    static std::vector<NetworkAdapter> listNetworkAdapters();
    // The first Ethernet adapter with a six-byte address, formatted; else the fallback.
    static std::string userIdFromAdapters(const std::vector<NetworkAdapter>& adapters);

private:
    DeviceInfo();

    std::string _language = kDefaultLanguage;
    std::string _userId;
};
