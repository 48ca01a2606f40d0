/*
 * Checks that replacing a file leaves a complete version on disk at every step, with the previous
 * one kept as a backup. A write goes to a temporary file, keeps the old file as backup, then puts
 * the new one in its place; deferred writes leave the flush to a background thread. The tests
 * install a fault hook that is called at each AtomicWriteStep, and use it to throw in the middle
 * of a write or to hold the flushing thread. FinishDeferredFlushes is the point after which the
 * state of deferred writes can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/detail/AtomicFileFaults.h"
#include "tests/support/TestSupport.h"

using engine::BackupPathFor;
using engine::ReadFileWithBackup;
using engine::TempPathFor;
using engine::WriteFileAtomically;
using engine::detail::AtomicWriteStep;

namespace {

// Returns nullopt when the file cannot be opened and an empty string when it exists but holds
// nothing, so a test can tell missing from empty. Binary mode keeps line endings and therefore
// sizes unchanged.
std::optional<std::string> Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A type of its own, so that EXPECT_THROW accepts only the injected failure. A real file error
// such as std::system_error is also a runtime_error and would otherwise pass as the crash.
struct SimulatedCrash : std::runtime_error {
    SimulatedCrash() : std::runtime_error("simulated crash") {}
};

class AtomicFile : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // Built from dir, so it must stay declared after it. Nothing here creates the data folder; the
    // first write has to do that.
    std::filesystem::path file = dir.Path() / "data" / "save.dat";
    // The hook is set through a free function and outlives the test object. Clearing it here keeps
    // a test that stops early from passing its hook on to the next one.
    void TearDown() override { engine::detail::SetAtomicWriteFault({}); }
};

TEST_F(AtomicFile, EachWriteKeepsThePreviousVersionAsBackup) {
    WriteFileAtomically(file, "one");
    EXPECT_EQ(Read(file), "one");
    EXPECT_FALSE(std::filesystem::exists(BackupPathFor(file)));
    WriteFileAtomically(file, "two");
    WriteFileAtomically(file, "three");
    EXPECT_EQ(Read(file), "three");
    EXPECT_EQ(Read(BackupPathFor(file)), "two");
    EXPECT_FALSE(std::filesystem::exists(TempPathFor(file)));
    EXPECT_EQ(BackupPathFor(file).filename(), "save.dat.bak");
    EXPECT_EQ(TempPathFor(file).filename(), "save.dat.tmp");

    // With KeepBackup the replaced content is dropped: three is gone, and the backup stays at two.
    WriteFileAtomically(file, "four", engine::BackupMode::KeepBackup);
    EXPECT_EQ(Read(file), "four");
    EXPECT_EQ(Read(BackupPathFor(file)), "two");
}

// Each case names the step at which the write is cut off and the content the file must then hold.
// Up to and including BackupKept that is the old version; from Replaced on it is the new one, even
// though the caller sees an exception.
TEST_F(AtomicFile, ACrashAtAnyStepLeavesACompleteFile) {
    struct Case {
        AtomicWriteStep step;
        const char* inFile;
    };
    for (const auto durability : {engine::Durability::Immediate, engine::Durability::Deferred}) {
        for (const Case& c :
             {Case{AtomicWriteStep::TempWritten, "old"}, Case{AtomicWriteStep::BackupKept, "old"},
              Case{AtomicWriteStep::Replaced, "new"}}) {
            SCOPED_TRACE(static_cast<int>(c.step));
            SCOPED_TRACE(durability == engine::Durability::Deferred ? "deferred" : "immediate");
            // Starts each combination from an empty folder, so files from the previous case cannot
            // hide a missing one.
            std::filesystem::remove_all(file.parent_path());
            WriteFileAtomically(file, "older", engine::BackupMode::ReplaceBackup, durability);
            WriteFileAtomically(file, "old", engine::BackupMode::ReplaceBackup, durability);
            // A deferred write goes into a temporary file the flushing thread made after the last flush.
            engine::FinishDeferredFlushes();
            engine::detail::SetAtomicWriteFault([&](AtomicWriteStep step) {
                if (step == c.step) throw SimulatedCrash();
            });
            EXPECT_THROW(WriteFileAtomically(file, "new", engine::BackupMode::ReplaceBackup, durability),
                         SimulatedCrash);
            // The hook has to go before the next round, whose two setup writes would otherwise
            // throw as well.
            engine::detail::SetAtomicWriteFault({});
            EXPECT_EQ(Read(file), c.inFile);
            auto read = ReadFileWithBackup(file);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->bytes, c.inFile);
            // The main file itself must be readable after each cut, including the moment after the
            // backup is made. The backup is not needed to recover.
            EXPECT_FALSE(read->fromBackup);
            EXPECT_FALSE(std::filesystem::exists(TempPathFor(file)));
        }
    }
}

TEST_F(AtomicFile, AReaderNeverSeesTheFileMissingOrPartial) {
    // Each version is one letter repeated, with a length that depends on n: version 1 is 1037
    // times b, version 2 is 1074 times c. Neighbouring versions differ in both, so a mixture of
    // two shows up as a second letter and a cut as a wrong length.
    auto version = [](int n) { return std::string(1000 + n * 37, static_cast<char>('a' + n % 26)); };
    WriteFileAtomically(file, version(0));
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!done.load()) {
            auto content = Read(file);
            reads.fetch_add(1);
            // A missing or empty file counts as bad too. A version 1 cut to 1020 bytes fails
            // because 20 is not a multiple of 37.
            const bool whole = content && !content->empty() && (content->size() - 1000) % 37 == 0 &&
                               content->find_first_not_of(content->front()) == std::string::npos;
            if (!whole) bad.fetch_add(1);
        }
    });
    for (int n = 1; n <= 60; ++n) WriteFileAtomically(file, version(n));
    done = true;
    reader.join();
    EXPECT_EQ(bad.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ(Read(file), version(60));
}

TEST_F(AtomicFile, ReadingFallsBackToTheBackup) {
    EXPECT_FALSE(ReadFileWithBackup(file));
    WriteFileAtomically(file, "good");
    WriteFileAtomically(file, "garbage");
    // The caller decides what counts as valid content. The main file holds garbage and is
    // readable, yet the backup is returned because only that passes.
    auto accept = [](std::string_view bytes) { return bytes == "good"; };
    auto read = ReadFileWithBackup(file, accept);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bytes, "good");
    EXPECT_TRUE(read->fromBackup);

    std::filesystem::remove(file);
    read = ReadFileWithBackup(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bytes, "good");
    EXPECT_TRUE(read->fromBackup);
    // With the main file gone and the backup refused, there is nothing left to return.
    EXPECT_FALSE(ReadFileWithBackup(file, [](std::string_view) { return false; }));
}

TEST_F(AtomicFile, FailuresNameTheFileAndLeaveItUntouched) {
    WriteFileAtomically(file, "kept");
    std::filesystem::create_directory(TempPathFor(file));  // the temporary file cannot be created
    try {
        WriteFileAtomically(file, "lost");
        FAIL() << "expected a failure";
    } catch (const std::system_error& e) {
        // The error has to name the path that failed, here the temporary file and not the target,
        // so that the message leads to the real obstacle.
        EXPECT_NE(std::string(e.what()).find("save.dat.tmp"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Read(file), "kept");
}

}  // namespace

TEST_F(AtomicFile, ADeferredFlushKeepsTheBackupUntilTheNewFileIsOnTheDisk) {
    WriteFileAtomically(file, "one");
    WriteFileAtomically(file, "two");
    // The flushing thread is held before its flush, as a slow disk would hold it.
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    engine::detail::SetAtomicWriteFault([&](AtomicWriteStep step) {
        // Only the flush is held. The other steps also call this hook on the writing thread, and
        // blocking there would stop the writes below from returning.
        if (step != AtomicWriteStep::Flushing) return;
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return open; });
    });
    WriteFileAtomically(file, "three", engine::BackupMode::ReplaceBackup, engine::Durability::Deferred);
    WriteFileAtomically(file, "four", engine::BackupMode::ReplaceBackup, engine::Durability::Deferred);
    EXPECT_EQ(Read(file), "four");
    // Writing three moves two, already flushed, into the backup. Writing four finds three still
    // waiting for its flush, so three is dropped and two stays as the version known to survive.
    EXPECT_EQ(Read(BackupPathFor(file)), "two")
        << "three is not known to be on the disk: it must not replace two";
    EXPECT_TRUE(engine::DeferredFlushesPending());
    {
        // The flag changes under the same mutex the hook waits with, so the flushing thread cannot
        // miss the wake-up between testing the flag and going to sleep.
        std::lock_guard lock(mutex);
        open = true;
    }
    changed.notify_all();
    // Must come after the gate is opened: it waits for the flushing thread, which would otherwise
    // be held forever.
    engine::FinishDeferredFlushes();
    EXPECT_FALSE(engine::DeferredFlushesPending());
    WriteFileAtomically(file, "five", engine::BackupMode::ReplaceBackup, engine::Durability::Deferred);
    engine::FinishDeferredFlushes();
    // Now that four has been flushed, it may take the place of two as the backup.
    EXPECT_EQ(Read(BackupPathFor(file)), "four");
    EXPECT_EQ(Read(file), "five");
}

TEST_F(AtomicFile, DeferredWritesLeaveNothingButTheFileAndItsBackup) {
    struct Case {
        const char* name;
        std::vector<std::string> leftovers;  // spare names a crash left behind
        int writes;
        bool diskHeld;  // the flushing thread waits until all writes are done
    };
    for (const Case& c :
         {Case{"one write", {}, 1, false}, Case{"a burst longer than the spare names", {}, 8, true},
          Case{"spare names left by a crash",
               {"save.dat.old", "save.dat.bak.old", "save.dat.old3", "save.dat.bak.tmp"},
               1,
               false}}) {
        SCOPED_TRACE(c.name);
        // A folder of its own: this process has not replaced that file before, as after a restart.
        const auto saved = dir.Path() / c.name / "save.dat";
        WriteFileAtomically(saved, "zero");
        WriteFileAtomically(saved, "base");
        for (const auto& name : c.leftovers) std::ofstream(saved.parent_path() / name) << "stale";
        std::mutex mutex;
        std::condition_variable changed;
        // When the disk is not held the gate is open from the start, and the hook returns at once.
        bool open = !c.diskHeld;
        engine::detail::SetAtomicWriteFault([&](AtomicWriteStep step) {
            if (step != AtomicWriteStep::Flushing) return;
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return open; });
        });
        // Which version ends up as the backup depends on how far the flushing thread got between
        // writes, so any version but the last is accepted. With a single write only base
        // qualifies.
        std::vector<std::string> earlier{"base"};
        for (int i = 1; i <= c.writes; ++i) {
            const std::string bytes = "write " + std::to_string(i);
            WriteFileAtomically(saved, bytes, engine::BackupMode::ReplaceBackup,
                                engine::Durability::Deferred);
            ASSERT_EQ(Read(saved), bytes);
            if (i < c.writes) earlier.push_back(bytes);
        }
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
        engine::FinishDeferredFlushes();
        engine::detail::SetAtomicWriteFault({});

        EXPECT_EQ(Read(saved), "write " + std::to_string(c.writes));
        const auto backup = Read(BackupPathFor(saved));
        ASSERT_TRUE(backup);
        EXPECT_NE(std::find(earlier.begin(), earlier.end(), *backup), earlier.end()) << *backup;
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(saved.parent_path()))
            names.insert(entry.path().filename().string());
        // Compared as a whole set, so both stale leftovers and spare names used during the burst
        // must be gone.
        EXPECT_EQ(names, (std::set<std::string>{"save.dat", "save.dat.bak"}));
    }
}

TEST_F(AtomicFile, DeferredWritesIntoFilesMadeAheadKeepTheirGuarantees) {
    using Folder = std::filesystem::path;
    // The content written before and after, and what happens to the folder in between, while
    // temporary files for the next writes already exist.
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        std::function<void(const Folder&)> meanwhile;
        std::set<std::string> names;  // what the folder holds at the end
    };
    const std::set<std::string> fileAndBackup{"save.dat", "save.dat.bak"};
    for (const Case& c : {
             Case{"nothing else", "one", "two", [](const Folder&) {}, fileAndBackup},
             Case{"larger than the room made ahead", std::string(100, 'a'), std::string(20000, 'b'),
                  [](const Folder&) {}, fileAndBackup},
             Case{"smaller than the last", std::string(20000, 'a'), "b", [](const Folder&) {}, fileAndBackup},
             Case{"a temporary file a crash left behind", "one", "two",
                  [](const Folder& folder) { std::ofstream(folder / "save.dat.tmp") << "stale"; },
                  fileAndBackup},
             Case{"the folder removed",
                  "one",
                  "two",
                  [](const Folder& folder) { std::filesystem::remove_all(folder); },
                  {"save.dat"}},
             Case{"the folder removed and made again",
                  "one",
                  "two",
                  [](const Folder& folder) {
                      std::filesystem::remove_all(folder);
                      std::filesystem::create_directories(folder);
                  },
                  {"save.dat"}},
         }) {
        SCOPED_TRACE(c.name);
        const auto saved = dir.Path() / c.name / "save.dat";
        const auto write = [&](const std::string& bytes) {
            WriteFileAtomically(saved, bytes, engine::BackupMode::ReplaceBackup,
                                engine::Durability::Deferred);
            ASSERT_EQ(Read(saved), bytes);
        };
        // Made at start-up, before the first write; unnamed, they are nowhere in the folder.
        std::filesystem::create_directories(saved.parent_path());
        // The size is a hint taken from the first content. In the case that grows from 100 to
        // 20000 bytes the later writes exceed it and must still arrive whole.
        engine::PrepareDeferredWrites(saved, c.before.size());
        engine::FinishDeferredFlushes();
        EXPECT_TRUE(std::filesystem::is_empty(saved.parent_path()));
        write(c.before);
        // The second write turns the first into the backup, so file and backup both hold the
        // earlier content before anything else happens.
        write(c.before);
        // The flushing thread makes the next writes' temporary files after this flush.
        engine::FinishDeferredFlushes();
        c.meanwhile(saved.parent_path());
        // More writes than files made ahead (four): the last ones create their file by name.
        for (int i = 0; i < 6; ++i) write(c.after);
        engine::FinishDeferredFlushes();

        EXPECT_EQ(Read(saved), c.after);
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(saved.parent_path()))
            names.insert(entry.path().filename().string());
        // Where the folder was removed, the earlier content went with it, so no backup is expected
        // and only the new file may remain.
        EXPECT_EQ(names, c.names);
        if (c.names.contains("save.dat.bak")) {
            // The backup must still be the flushed content from before the six writes, not one of
            // the six.
            EXPECT_EQ(Read(BackupPathFor(saved)), c.before);
        }
    }
}
