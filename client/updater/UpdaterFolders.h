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
// Siblings of a staging folder S ("W/auc/Staging/"), used while the next package is unpacked into
// S: S without its slash + ".held/" keeps the whole package that waits for its apply meanwhile,
// + ".next/" keeps the next one, once unpacked, while the waiting one is applied from S again.
std::string heldStagingDirOf(const std::string& stagingDir);
std::string nextStagingDirOf(const std::string& stagingDir);
// W + "auc/ApplyJournal": present while a staged package moves into the resources.
std::string getApplyJournalPath();
// os::caBundlePath(), built once; nullptr when unknown.
const char* getCaBundlePath();

} // namespace zant
