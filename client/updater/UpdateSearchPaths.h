#pragma once

#include <string>
#include <vector>

namespace zant {

// The search paths while the update scene is shown: downloaded resources (R = resourcesDir)
// before packaged ones, each folder kind in a fixed order, then the saved list:
// "res", R+"frame", R+"stu", R+"res", R+"src", R+"skin", R, "frame", "stu", "res", "src", "skin".
std::vector<std::string> updateSearchPaths(const std::vector<std::string>& saved, const std::string& resourcesDir);

} // namespace zant
