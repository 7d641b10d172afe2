#pragma once

// Names a development tool sends (pushes, removals) are reached beneath the push area without
// following a symbolic link: a link planted in the area cannot carry a write, a new folder or a
// removal outside it. The area's own folder is entered without following a link either (the
// path above it is the system's, links included, as a home folder's often is). Where the kernel
// resolves a path beneath a folder itself, a name's folders are reached in one call; elsewhere,
// and where folders must be made, one folder at a time.

#include <string>

// The open folder that holds a name beneath a root, and the name's last part in it.
class FolderBeneath {
public:
    // root: the area's path ending in '/'; name must be safe (FileServer::isSafeName).
    // createFolders: the root and the missing folders on the way are made.
    FolderBeneath(const std::string& root, const std::string& name, bool createFolders);
    ~FolderBeneath();
    FolderBeneath(const FolderBeneath&) = delete;
    FolderBeneath& operator=(const FolderBeneath&) = delete;

    bool isOpen() const { return _fd >= 0; }
    int fd() const { return _fd; }
    const std::string& leaf() const { return _leaf; }
    // Why the folder could not be reached: EACCES for a symbolic link on the way, otherwise the
    // system's error.
    int error() const { return _error; }
    // The error to give for a step on the leaf that failed with error: EACCES when the leaf is a
    // symbolic link (the step was refused because it would leave the area).
    int leafError(int error) const;

private:
    int _fd = -1;
    int _error = 0;
    std::string _leaf;
};
