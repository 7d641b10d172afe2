/*
 * Builds the package list JSON text by plain concatenation, one four-element array per package, in
 * vector order.
 */
#include "tests/kit/PatchList.h"

namespace testkit {

std::string patchListJson(const std::string& sign, const std::vector<PatchPackage>& packages) {
    std::string json = "{\"sign\": \"" + sign + "\", \"xlist\": [";
    for (std::size_t i = 0; i < packages.size(); ++i) {
        const PatchPackage& p = packages[i];
        // A comma goes before each entry but the first.
        json += (i ? "," : "") + std::string("[") + std::to_string(p.serial) + ",\"" + p.name + "\",\"" + p.md5 +
                "\"," + std::to_string(p.size) + "]";
    }
    return json + "]}";
}

} // namespace testkit
