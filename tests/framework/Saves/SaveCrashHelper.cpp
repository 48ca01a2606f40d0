// A game that does nothing but save: it starts up like the game (reading and applying the save in the data
// folder), then raises its level and saves, again and again, until it is killed. After every save whose
// write has completed it writes the saved level (an int32) to the file descriptor it was given.
//
//   framework.Saves.crash_helper <data folder> <report file descriptor>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "tests/framework/Saves/SavesHarness.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data folder> <report fd>\n", argv[0]);
        return 2;
    }
    engine::Log::SetConsole(false);
    const int report = std::atoi(argv[2]);
    saves_harness::SavesHarness game(
        argv[1], [](engine::di::Container& c) { c.Bind<saves_harness::LevelService>().AsSingle(); });
    game.StartUp();
    auto level = game.Get<saves_harness::LevelService>();
    // Bounded, so a helper whose parent went away does not run forever.
    for (std::uint64_t saves = 1; saves <= 100000; ++saves) {
        ++level->state.Level;
        level->Changed();
        if (!game.WaitForSaves(saves)) return 3;
        const std::int32_t saved = level->state.Level;
        if (::write(report, &saved, sizeof saved) != static_cast<ssize_t>(sizeof saved)) return 4;
    }
    return 0;
}
