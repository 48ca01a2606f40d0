// The bot plays the first two levels (the tutorial's throw, then its own) headless with a fixed seed, twice,
// and the scenes end in the state stored in AutoplayStateHash.txt. A change in physics, input, timing or the
// bot changes the hash; when such a change is meant, store the new value with
//   DROWSEL_UPDATE_STATE_HASH=1 build/debug/app/app.Determinism.tests
// (or edit the file by hand with the value the failure prints) and commit the file with the change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Content.h"
#include "app/Run.h"
#include "engine/base/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "tests/support/TestSupport.h"

namespace {

const std::string StoredHashFile = std::string(DROWSEL_SOURCE_DIR) + "/tests/app/AutoplayStateHash.txt";

/// The first line of the stored file that is not a comment.
std::string StoredHash() {
    std::ifstream in(StoredHashFile);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') return line;
    return "";
}

void StoreHash(const std::string& hash) {
    std::ofstream out(StoredHashFile, std::ios::trunc);
    out << "# The scenes' state hash after the bot played the first two levels headless with seed 7.\n"
        << "# Regenerate: DROWSEL_UPDATE_STATE_HASH=1 build/debug/app/app.Determinism.tests\n"
        << hash << "\n";
}

app::AutoplayOutcome PlayFirstTwoLevels() {
    auto resources = std::make_shared<engine::Resources>();
    engine::ComponentRegistry registry;
    app::RegisterContent(registry, *resources);
    testing_support::TempDir data;
    app::RunOptions options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 2;
    options.seed = 7;
    options.dataDir = data.Path().string();
    app::AutoplayOutcome outcome;
    EXPECT_EQ(app::Run(options, resources, registry, &outcome), 0);
    return outcome;
}

TEST(Determinism, TheFirstTwoLevelsEndInTheStoredState) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const app::AutoplayOutcome first = PlayFirstTwoLevels();
    ASSERT_EQ(first.levels.size(), 2u);
    const std::string actual = app::StateHashText(first.stateHash);
    // Two runs in one process must agree before the stored value means anything.
    const app::AutoplayOutcome second = PlayFirstTwoLevels();
    ASSERT_EQ(app::StateHashText(second.stateHash), actual) << "the same run gave two different states";
    EXPECT_EQ(second.frames, first.frames);

    if (const char* update = std::getenv("DROWSEL_UPDATE_STATE_HASH"); update && std::string(update) == "1") {
        StoreHash(actual);
        GTEST_SKIP() << "stored " << actual << " in " << StoredHashFile;
    }
    EXPECT_EQ(actual, StoredHash())
        << "actual state hash: " << actual << " (" << first.frames << " frames, " << first.levels[1].throws
        << " throws in the second level); if the change is meant, "
        << "store it: DROWSEL_UPDATE_STATE_HASH=1 build/debug/app/app.Determinism.tests";
}

}  // namespace
