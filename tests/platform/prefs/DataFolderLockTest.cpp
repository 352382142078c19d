#include <gtest/gtest.h>

#include <filesystem>

#include "platform/prefs/DataFolderLock.h"

namespace {

// A folder where no file can be made, even by root: the message says why, not that the
// fallback found no file left by an earlier run.
TEST(DataFolderLockTest, AFolderWhereNoLockCanBeMadeSaysWhy) {
    const std::filesystem::path folder = "/sys";
    if (std::filesystem::exists(folder / DataFolderLock::kFileName)) GTEST_SKIP() << "a lock file is there";
    DataFolderLock lock;
    const DataFolderLock::Result result = lock.Acquire(folder);
    if (result.kind == DataFolderLock::Result::Locked) GTEST_SKIP() << "/sys is writable here";
    EXPECT_EQ(result.kind, DataFolderLock::Result::Unavailable);
    EXPECT_FALSE(lock.Held());
    EXPECT_NE(result.problem.find("prefs.lock cannot be opened"), std::string::npos) << result.problem;
    EXPECT_EQ(result.problem.find("No such file"), std::string::npos) << result.problem;
    EXPECT_TRUE(result.problem.find("Permission denied") != std::string::npos ||
                result.problem.find("Read-only file system") != std::string::npos)
        << result.problem;
}

}  // namespace
