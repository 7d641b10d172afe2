// Flushes started together end together at wait, past the number the kernel takes at once, and
// give back every descriptor they held; a path that cannot be opened is passed over.

#include "os/files/FlushBatch.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/kit/TestFiles.h"

namespace {

size_t openDescriptors() {
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

TEST(FlushBatch, ManyFlushesEndAtWaitAndCloseTheirDescriptors) {
    testkit::TempFolder folder("zant-flush");
    const size_t before = openDescriptors();
    {
        zant::os::FlushBatch batch;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 300; ++i)
                batch.add(folder.write("f" + std::to_string(i), std::string(4096, static_cast<char>('a' + round))),
                          false);
            batch.add(folder.path(), true);
            batch.add(folder.path() + "missing", false);
            batch.wait();
            EXPECT_EQ(openDescriptors(), before) << "round " << round;
        }
        // Left to the end of the batch.
        batch.add(folder.write("last", "x"), false);
    }
    EXPECT_EQ(openDescriptors(), before);
}

} // namespace
