// The device language from the locale environment and the user id from the network adapters.
#include <gtest/gtest.h>

#include <net/if_arp.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "player/settings/DeviceInfo.h"

namespace {

struct LocaleCase {
    const char* locale;
    const char* language;
};

class LanguageFromLocaleName : public testing::TestWithParam<LocaleCase> {};

// The locale is streamed into the failure message so a failing case shows which input it was.
TEST_P(LanguageFromLocaleName, LanguageAndTerritoryOnly) {
    EXPECT_EQ(DeviceInfo::languageFromLocaleName(GetParam().locale), GetParam().language) << GetParam().locale;
}

// The language is lowercased and the territory uppercased, and the codeset after '.' and the
// modifier after '@' are dropped: "ca_ES.UTF-8@valencia" gives "ca-ES" and "EN_us" gives "en-US".
// A language part with a digit ("e1") or more than three letters ("english") gives "", as do "C",
// "POSIX" and the empty name.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageFromLocaleName,
                         testing::Values(LocaleCase{"vi_VN.UTF-8", "vi-VN"}, LocaleCase{"en_US", "en-US"},
                                         LocaleCase{"de", "de"}, LocaleCase{"sr_RS@latin", "sr-RS"},
                                         LocaleCase{"ca_ES.UTF-8@valencia", "ca-ES"}, LocaleCase{"fil_PH", "fil-PH"},
                                         LocaleCase{"es_419", "es-419"}, LocaleCase{"pt-BR", "pt-BR"},
                                         LocaleCase{"EN_us", "en-US"}, LocaleCase{"fr_", "fr"}, LocaleCase{"C", ""},
                                         LocaleCase{"C.UTF-8", ""}, LocaleCase{"POSIX", ""}, LocaleCase{"", ""},
                                         LocaleCase{"e1_US", ""}, LocaleCase{"english_US", ""}));

// Sets the four locale variables for one test and puts the old values back afterwards.
class LocaleEnvironment : public testing::Test {
protected:
    // The order here is shared by index with _saved and with the values passed to set().
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

    // An unset variable is kept as nullopt, not "", so that TearDown can tell unset from empty and
    // put back exactly what was there.
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            _saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Each variable goes back by index; one that was unset before the test is unset again rather
    // than left as "".
    void TearDown() override {
        for (std::size_t i = 0; i < _saved.size(); ++i) {
            if (_saved[i]) {
                setenv(kNames[i], _saved[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    // Values in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG; null leaves one unset.
    void set(const std::vector<const char*>& values) {
        // The loop runs over all four names, not over the values given, so names past the end of a
        // short list are unset and no earlier case's value leaks into the next.
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (i < values.size() && values[i]) {
                setenv(kNames[i], values[i], 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }

    std::vector<std::optional<std::string>> _saved;
};

// LANGUAGE is a colon list whose first usable entry wins: ":C:pt_BR" skips the empty entry and "C"
// and gives "pt-BR". Empty values count as unset, so {"", "", unset, "ko_KR.UTF-8"} gives "ko-KR".
// A "C" or "POSIX" value falls through to the next variable, and when none names a language the
// result is "en".
TEST_F(LocaleEnvironment, FirstVariableNamingALanguageWins) {
    struct Case {
        std::vector<const char*> values;
        const char* language;
    };
    const Case cases[] = {
        {{nullptr, nullptr, nullptr, nullptr}, "en"},
        {{nullptr, nullptr, nullptr, "vi_VN.UTF-8"}, "vi-VN"},
        {{nullptr, nullptr, "fr_FR.UTF-8", "vi_VN.UTF-8"}, "fr-FR"},
        {{nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "vi_VN.UTF-8"}, "de-DE"},
        {{"ja_JP:en_US", "de_DE.UTF-8", "fr_FR.UTF-8", "vi_VN.UTF-8"}, "ja-JP"},
        {{":C:pt_BR", nullptr, nullptr, "vi_VN.UTF-8"}, "pt-BR"},
        {{"", "", nullptr, "ko_KR.UTF-8"}, "ko-KR"},
        {{nullptr, "C", nullptr, "vi_VN.UTF-8"}, "vi-VN"},
        {{nullptr, "POSIX", "C.UTF-8", "C"}, "en"},
    };
    for (const Case& c : cases) {
        set(c.values);
        EXPECT_EQ(DeviceInfo::languageFromEnvironment(), c.language) << c.language;
    }
}

using Adapter = DeviceInfo::NetworkAdapter;

struct AdapterCase {
    const char* name;
    std::vector<Adapter> adapters;
    const char* userId;
};

// Cases print as their names in test failures.
void PrintTo(const AdapterCase& c, std::ostream* out) {
    *out << c.name;
}

class UserIdFromAdapters : public testing::TestWithParam<AdapterCase> {};

TEST_P(UserIdFromAdapters, FirstEthernetAdapterWithSixBytes) {
    EXPECT_EQ(DeviceInfo::userIdFromAdapters(GetParam().adapters), GetParam().userId);
}

// Six bytes but not Ethernet, so its hardware type alone rules it out.
const Adapter kLoopback{ARPHRD_LOOPBACK, {0, 0, 0, 0, 0, 0}};
const Adapter kFirstEthernet{ARPHRD_ETHER, {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}};
const Adapter kSecondEthernet{ARPHRD_ETHER, {0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54}};
const Adapter kInfiniband{ARPHRD_INFINIBAND, std::vector<unsigned char>(20, 0xab)};
// Ethernet, but an address of four bytes, so it is passed over.
const Adapter kShortEthernet{ARPHRD_ETHER, {1, 2, 3, 4}};
const Adapter kTunnel{ARPHRD_NONE, {}};

// The id is each byte in uppercase hex, joined by hyphens: {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}
// gives "00-1A-2B-3C-4D-5E". List order, not address value, picks between two Ethernet adapters.
// Each case name becomes the test name, so it must hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserIdFromAdapters,
    testing::Values(
        AdapterCase{"NoAdapters", {}, "guid-fixed-1234567890"},
        AdapterCase{"OnlyLoopbackAndTunnel", {kLoopback, kTunnel}, "guid-fixed-1234567890"},
        AdapterCase{
            "FirstEthernetAfterOthers", {kLoopback, kInfiniband, kFirstEthernet, kSecondEthernet}, "00-1A-2B-3C-4D-5E"},
        AdapterCase{"OrderDecides", {kSecondEthernet, kFirstEthernet}, "FE-DC-BA-98-76-54"},
        AdapterCase{"EthernetWithOtherAddressLengthIsSkipped", {kShortEthernet, kSecondEthernet}, "FE-DC-BA-98-76-54"},
        AdapterCase{"OnlyOddAdapters", {kShortEthernet, kInfiniband}, "guid-fixed-1234567890"}),
    [](const testing::TestParamInfo<AdapterCase>& info) { return std::string(info.param.name); });

// A file that cannot be opened yields "", which matches no expected value, so that interface is
// skipped.
std::string readLine(const std::filesystem::path& file) {
    std::string line;
    std::ifstream in(file);
    std::getline(in, line);
    return line;
}

// The kernel's own view of the interfaces: the Ethernet one with the lowest index and a
// six-byte address is the one getifaddrs lists first.
std::string userIdFromSysfs() {
    // INT_MAX lets any real index win the first comparison, and a machine with no matching
    // interface keeps the fallback.
    int bestIndex = INT_MAX;
    std::string best = DeviceInfo::kFallbackUserId;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
        // sysfs writes the hardware type as a decimal number, so it is compared with ARPHRD_ETHER
        // turned into text.
        if (readLine(entry.path() / "type") != std::to_string(ARPHRD_ETHER) ||
            readLine(entry.path() / "addr_len") != "6") {
            continue;
        }
        const int index = std::atoi(readLine(entry.path() / "ifindex").c_str());
        if (index < bestIndex) {
            bestIndex = index;
            best = readLine(entry.path() / "address");
        }
    }
    // sysfs gives "00:1a:2b:3c:4d:5e"; this turns it into "00-1A-2B-3C-4D-5E", the form the player
    // uses.
    for (char& c : best) {
        c = (c == ':') ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // The uppercasing also changes the fallback when no interface matched, so that string is
    // mapped back here.
    return best == "GUID-FIXED-1234567890" ? DeviceInfo::kFallbackUserId : best;
}

TEST(DeviceInfoOnThisMachine, UserIdMatchesTheKernelsInterfaceList) {
    const std::string userId = DeviceInfo::getInstance()->getUserId();
    EXPECT_TRUE(std::regex_match(userId, std::regex("([0-9A-F]{2}-){5}[0-9A-F]{2}")) ||
                userId == DeviceInfo::kFallbackUserId)
        << userId;
    // The format check above still counts on a machine without sysfs; only the comparison with the
    // kernel's list is skipped.
    if (!std::filesystem::exists("/sys/class/net")) {
        GTEST_SKIP() << "no /sys/class/net to compare with";
    }
    EXPECT_EQ(userId, userIdFromSysfs());
}

TEST(DeviceInfoOnThisMachine, AdapterListHasTheLoopback) {
    bool loopback = false;
    for (const Adapter& adapter : DeviceInfo::listNetworkAdapters()) {
        loopback = loopback || adapter.hardwareType == ARPHRD_LOOPBACK;
    }
    EXPECT_TRUE(loopback);
}

// Once the singleton has read the language, a later change to LANGUAGE must not change it.
TEST(DeviceInfoOnThisMachine, LanguageIsTakenOnceFromTheEnvironment) {
    const std::string first = DeviceInfo::getInstance()->getLanguage();
    EXPECT_EQ(first, DeviceInfo::languageFromEnvironment());
    // The old value is copied before setenv, which may overwrite the string getenv returned.
    const char* old = std::getenv("LANGUAGE");
    const std::string saved = old ? old : "";
    // km_KH is used when the language is already th-TH, so the new value always differs from the
    // first.
    setenv("LANGUAGE", first == "th-TH" ? "km_KH" : "th_TH", 1);
    EXPECT_EQ(DeviceInfo::getInstance()->getLanguage(), first);
    if (old) {
        setenv("LANGUAGE", saved.c_str(), 1);
    } else {
        unsetenv("LANGUAGE");
    }
}

} // namespace
