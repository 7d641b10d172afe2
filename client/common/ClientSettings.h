#pragma once

// Deployment settings of the client (service hosts and the like): each has a default compiled in
// from a CMake cache variable, and a JSON object file beside the executable, "zant-settings.json",
// may replace any of them with a string member of the same name. Tests set their own values.
//
// Thread-safe: worker threads read settings while the main thread may set them.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace zant {

class ClientSettings {
public:
    static const char* const kFileName;

    // Made on first use from the compiled defaults and the file beside the executable.
    static ClientSettings* getInstance();

    // The value of a setting; empty for an unknown key.
    std::string get(const std::string& key) const;
    void set(const std::string& key, const std::string& value);

    // Every string member of the file's top-level object replaces the setting of that name;
    // other members are ignored. A missing file, or one that is not a JSON object, changes
    // nothing and gives false.
    bool loadFile(const std::string& path);

    // Back to the compiled defaults (tests).
    void resetToDefaults();

    ClientSettings(const ClientSettings&) = delete;
    ClientSettings& operator=(const ClientSettings&) = delete;

private:
    ClientSettings();

    mutable std::mutex _mutex;
    std::map<std::string, std::string> _values;
};

// Host name of the patch server, optionally with ":port" (setting "patchServerHost").
std::string patchServerHost();

// Where the development runtime's usage report posts and under which tracking id (settings
// "usageReportEndpoint" and "usageReportTrackingId"); empty, and so no report, by default.
std::string usageReportEndpoint();
std::string usageReportTrackingId();

// The most bytes one package of the resource list may declare (setting "updateMaxPackageBytes");
// a list with a larger size is malformed.
int64_t updateMaxPackageBytes();
// The most bytes one package may unpack to, all entries together (setting
// "updateMaxUnpackedBytes"); a larger package is refused.
int64_t updateMaxUnpackedBytes();

} // namespace zant
