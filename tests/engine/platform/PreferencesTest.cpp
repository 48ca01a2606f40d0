/*
 * Checks a store of string entries that is kept in a file with a backup: reading, change tracking,
 * saving, and recovery from damaged files. Set and Delete change the entries in memory, and Save
 * writes them only if something changed. Most checks open a second Preferences on the same path,
 * so they see what reached the disk and not what the first one holds in memory.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Preferences.h"
#include "tests/support/TestSupport.h"

using engine::Preferences;
using engine::PreferencesSource;

namespace {

class PreferencesStore : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    std::filesystem::path file = Preferences::FileIn(dir.Path());

    void WriteRaw(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }
};

TEST_F(PreferencesStore, EntriesRoundTripThroughTheFile) {
    {
        Preferences prefs(file);
        EXPECT_EQ(prefs.Load(), PreferencesSource::None);
        prefs.Set("local:music", "True");
        prefs.Set("_version", "1.2.0");
        prefs.Set("debug_level", "4");
        EXPECT_TRUE(prefs.Delete("debug_level"));
        EXPECT_FALSE(prefs.Delete("debug_level"));
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        EXPECT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
    Preferences again(file);
    // No Load is called on this one: the first access reads the file by itself.
    EXPECT_EQ(again.Get("local:music"), "True");
    EXPECT_EQ(again.Get("_version", "0"), "1.2.0");
    EXPECT_EQ(again.Get("missing", "fallback"), "fallback");
    EXPECT_FALSE(again.Has("debug_level"));
    // Keys come back sorted and not in the order they were set; the underscore sorts before
    // lower-case letters.
    EXPECT_EQ(again.Keys(), (std::vector<std::string>{"_version", "local:music"}));
    EXPECT_TRUE(log->Records().empty());
}

TEST_F(PreferencesStore, NothingIsWrittenWithoutChanges) {
    Preferences prefs(file);
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(std::filesystem::exists(file));
    prefs.Set("a", "1");
    prefs.Save();
    const auto written = std::filesystem::last_write_time(file);
    prefs.Set("a", "1");  // same value: no change
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    prefs.Save();
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
}

TEST_F(PreferencesStore, DamagedOrMissingFileFallsBackToTheBackupAndIsRepaired) {
    {
        Preferences prefs(file);
        prefs.Set("sound", "False");
        prefs.Save();
        prefs.Set("sound", "True");
        prefs.Save();  // the .bak now holds sound=False
    }
    // Four kinds of damage: broken JSON, a valid document that is not an object, a value that is
    // not a string, and an empty file. All must lead to the backup.
    for (const char* damage : {"{ truncated", "[1, 2]", "{\"sound\": 5}", ""}) {
        SCOPED_TRACE(damage);
        WriteRaw(file, damage);
        Preferences prefs(file);
        EXPECT_EQ(prefs.Get("sound"), "False");
        EXPECT_TRUE(log->Contains("restored its backup"));
        // Restored entries count as unsaved although nobody called Set, since otherwise Save would
        // skip the write and leave the damaged file in place.
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Preferences(file).Load(), PreferencesSource::File) << "the main file is repaired";
        EXPECT_EQ(Preferences(file).Get("sound"), "False");
        // Reads the backup directly by passing its path as the main file. If it held the damaged
        // text, the next round would have nothing to restore.
        auto backup = engine::ReadFileWithBackup(engine::BackupPathFor(file));
        ASSERT_TRUE(backup);
        EXPECT_NE(backup->bytes.find("False"), std::string::npos)
            << "the damaged file did not replace the backup";
        // Without this, the next round's message check could be met by this round's warning.
        log->Clear();
    }
    std::filesystem::remove(file);
    Preferences prefs(file);
    EXPECT_EQ(prefs.Load(), PreferencesSource::Backup);
    EXPECT_EQ(prefs.Get("sound"), "False");
}

TEST_F(PreferencesStore, UnusableFilesStartEmptyWithAWarning) {
    WriteRaw(file, "nonsense");
    WriteRaw(engine::BackupPathFor(file), "more nonsense");
    Preferences prefs(file);
    EXPECT_EQ(prefs.Keys().size(), 0u);
    EXPECT_TRUE(log->Contains("starting empty"));
}

TEST_F(PreferencesStore, FailedSaveIsReportedAndStaysPending) {
    std::filesystem::create_directories(engine::TempPathFor(file));  // blocks the temporary file
    Preferences prefs(file);
    prefs.Set("k", "v");
    // A failed save returns false instead of throwing, and the entries stay marked as unsaved so
    // that a later Save tries again.
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_TRUE(log->Contains("Preferences: saving failed"));
    std::filesystem::remove(engine::TempPathFor(file));
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(file).Get("k"), "v");
}

TEST_F(PreferencesStore, SavesWhenTheApplicationPausesOrQuits) {
    engine::Application app;
    Preferences prefs(file);
    prefs.SaveOnPauseAndQuit(app);
    prefs.Set("a", "1");
    app.NotifyPause(true);
    // Save is not called anywhere in this test, so the value can only have reached the file
    // through the pause notice.
    EXPECT_EQ(Preferences(file).Get("a"), "1");
    prefs.Set("a", "2");
    app.NotifyQuitting();
    EXPECT_EQ(Preferences(file).Get("a"), "2");
}

}  // namespace
