#pragma once

// How an unpacked package reaches the resources so that a crash at any moment leaves the old
// contents or the new ones, never a mix. The package is unpacked into a staging folder beside
// the resources; once it is whole, a small journal ("<sign> <serial>" and the package's file
// name, two lines) and the new local state are written beside it, all of it reaches the disk in
// one flush, the journal takes its name, every staged file is moved into place by rename, the
// local state file advances, and the journal and the staging folder go. A start that finds the journal
// finishes the move (renames are atomic, so it can always pick up where the crash left it); a
// start that finds only a staging folder removes it. A move that cannot be finished removes the
// updated resources altogether, so the game falls back to its packaged ones and updates again.
//
// The flush waits for the disk; the next package's unpacking need not. So when the next package
// is downloaded already, the flush of a whole one is started, the package waits beside the
// staging folder (".held") while the next is unpacked into it, comes back once that is done (the
// next waits in ".next" meanwhile) and moves into place when its flush has ended. Only the
// staging folder is ever journaled: a start removes the other two whatever else it finds.

#include <string>

namespace zant {

namespace os {
class FlushBatch;
}

// The folders and files of one writable path (UpdaterFolders.h).
struct ResApplyPlace {
    std::string resourcesDir;
    std::string stagingDir;
    std::string journalPath;
    std::string downloadsDir;
};

// The place under the engine's current writable path.
ResApplyPlace currentApplyPlace();

struct StagedPackage {
    std::string sign;
    int serial = 0;
    std::string name; // the package file in the downloads folder, removed once it is in place
};

// An empty staging folder; false when it cannot be made.
bool prepareStaging(const ResApplyPlace& place);
void discardStaging(const ResApplyPlace& place);

// Each moves one folder to another name (what had it goes first); false when nothing moved.
// The staged package into ".held".
bool holdStaged(const ResApplyPlace& place);
// The package unpacked meanwhile into ".next".
bool setAsideNext(const ResApplyPlace& place);
// The held package back into the staging folder, discarding what that holds.
bool restoreHeld(const ResApplyPlace& place);
// After the apply: the package in ".next" becomes the staged one.
bool promoteNext(const ResApplyPlace& place);
// ".held" and ".next" with whatever they hold.
void discardStagingSiblings(const ResApplyPlace& place);

// applyStaged in two halves, so that other work can go on while the disk writes the package:
// the first writes the journal and the new serial beside it and starts the flush of it all (its
// failures are those of applyStaged before the flush), the second waits for the flush and moves
// the package into place. A package begun but not completed is abandoned.
bool beginApply(const ResApplyPlace& place, const StagedPackage& package, os::FlushBatch& flush);
bool completeApply(const ResApplyPlace& place, const StagedPackage& package, os::FlushBatch& flush);
void abandonApply(const ResApplyPlace& place);

// Moves the staged package into the resources. False when it could not: before the journal the
// staging folder is discarded and the resources are untouched (a staged file whose place is taken
// by a folder, or the other way round, counts as such a failure); after it the updated resources
// are removed. The package file stays in the downloads folder on failure.
bool applyStaged(const ResApplyPlace& place, const StagedPackage& package);

// At start, before anything reads the resources (and only while holding the update lock).
void recoverInterruptedApply(const ResApplyPlace& place);

} // namespace zant
