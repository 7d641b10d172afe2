#pragma once

// Where the updater keeps its state, under the engine's writable path W.

#include <string>

namespace zant {

// W + "auc/Resources/": unpacked package contents and "LocalResSignSn".
std::string getResourcesDir();
// W + "auc/Downloads/": downloaded packages and their ".temp" partial files.
std::string getDownloadsDir();
// W + "auc/Staging/": the package being unpacked, before it moves into the resources.
std::string getStagingDir();
// W + "auc/ApplyJournal": present while a staged package moves into the resources.
std::string getApplyJournalPath();
// os::caBundlePath(), built once; nullptr when unknown.
const char* getCaBundlePath();

} // namespace zant
