/*
 * Saves config caches to real files in a temporary folder and checks what comes back, including
 * after damage or a failed write. Content enters a ConfigCache through Serialize, goes through
 * CacheSaver and CacheIoWorker into cache.dat, and returns through Load and Deserialize. Some
 * tests write bytes straight to the main or temporary file to imitate damage or leftovers. The
 * savers of a test share one worker, except where a new worker stands for a new run.
 */
#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <fstream>

#include "engine/base/Utf16.h"
#include "framework/Configs/CacheIoWorker.h"
#include "framework/Configs/CacheSaver.h"
#include "framework/Configs/ConfigCache.h"
#include "framework/Configs/MetaExtractor.h"
#include "tests/framework/Configs/ConfigTestDoubles.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using configs_test::FixedVersionProvider;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps the bytes as stored, without newline translation. A missing file reads as an
// empty vector.
Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Truncation drops the old content, so shorter bytes leave no tail of a longer file.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Utf16(std::string_view text) {
    return engine::Utf8ToUtf16Le(text);
}

// Covers default, fully set and absent meta fields, a negative priority, an empty value,
// characters that JSON must escape, and text beyond ASCII. The keys are deliberately unsorted, so
// a round trip that sorted them would fail the comparison.
CacheSave SampleSave() {
    CacheSave save;
    ConfigMeta ab;
    ab.type = "every_time";
    ab.priority = -3;
    ab.abTestName = "speed test";
    ab.abVariant = "fast";
    ConfigMeta concrete;
    concrete.type = "concrete_version";
    concrete.priority = 7;
    concrete.appVersion = "1.2.3";
    ConfigMeta untyped;
    // An absent type differs from the default one, which is written as "forever", and has to
    // survive the round trip as absent.
    untyped.type.reset();
    save.configs.push_back({"levels_order", Config{ConfigMeta{}, R"({"MainLevelsOrder":["a","b"]})"}});
    save.configs.push_back({"Zeta", Config{ab, "line one\nline two\t\"quoted\" \\ back"}});
    save.configs.push_back({"level_", Config{concrete, "[{\"LevelId\":\"caf\xC3\xA9 \xF0\x9F\x98\x80\"}]"}});
    save.configs.push_back({"alpha", Config{untyped, ""}});
    return save;
}

class CacheSaverTest : public ::testing::Test {
protected:
    // Returns a separate cache on each call, so what a test loads comes from disk and not from
    // memory left by a save.
    std::shared_ptr<ConfigCache> NewCache() {
        auto cache = std::make_shared<ConfigCache>(
            std::make_shared<MetaExtractor>(), std::make_shared<FixedVersionProvider>(AppVersion{}, false));
        cache->Initialize();
        return cache;
    }
    CacheSave LoadFresh() {
        auto cache = NewCache();
        CacheSaver(cache, io).Load();
        return cache->Deserialize();
    }
    void SaveNow(const CacheSave& save) {
        auto cache = NewCache();
        cache->Serialize(save);
        CacheSaver(cache, io).Save();
    }

    testing_support::LogCapture log;
    testing_support::TempDir dir;
    // Declared after dir because this initialiser and the paths below read dir.Path(), and members
    // are initialised in declaration order.
    std::shared_ptr<CacheIoWorker> io = std::make_shared<CacheIoWorker>(dir.Path());
    fs::path file = dir.Path() / "cache.dat";
    fs::path backup = dir.Path() / "cache.dat.bak";
    fs::path temp = dir.Path() / "cache.dat.tmp";
};

}  // namespace

TEST_F(CacheSaverTest, SaveThenLoadGivesTheSameKeysOrderMetasAndValues) {
    SaveNow(SampleSave());
    EXPECT_EQ(LoadFresh(), SampleSave());
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

TEST_F(CacheSaverTest, TheFileIsIndentedJsonInUtf16LittleEndianWithoutBom) {
    CacheSave save;
    ConfigMeta meta;
    meta.abTestName = "t";
    save.configs.push_back({"k\xC3\xA9", Config{meta, "[1]\xF0\x9F\x98\x80"}});
    SaveNow(save);
    const std::string expected =
        "{\n"
        "  \"configs\": {\n"
        "    \"k\xC3\xA9\": {\n"
        "      \"meta\": {\n"
        "        \"type\": \"forever\",\n"
        "        \"priority\": 0,\n"
        "        \"appVersion\": null,\n"
        "        \"abTestName\": \"t\",\n"
        "        \"abVariant\": null\n"
        "      },\n"
        "      \"value\": \"[1]\xF0\x9F\x98\x80\"\n"
        "    }\n"
        "  }\n"
        "}";
    const Bytes bytes = ReadBytes(file);
    // Comparing whole files fixes the indentation, the member order and the writing of absent
    // fields as null.
    EXPECT_EQ(bytes, Utf16(expected));
    ASSERT_GE(bytes.size(), 2u);
    // The brace is 0x7B, so little-endian order gives 7B 00 at the start; a byte-order mark would
    // put FF FE there.
    EXPECT_EQ(bytes[0], '{');
    EXPECT_EQ(bytes[1], 0) << "little-endian, no byte-order mark";
    // 0x1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00, each stored low byte first.
    const Bytes emoji = {0x3D, 0xD8, 0x00, 0xDE};  // U+1F600 as a surrogate pair
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), emoji.begin(), emoji.end()), bytes.end());
}

TEST_F(CacheSaverTest, AnEmptyCacheIsAnEmptyConfigsObject) {
    SaveNow(CacheSave{});
    EXPECT_EQ(ReadBytes(file), Utf16("{\n  \"configs\": {}\n}"));
}

TEST_F(CacheSaverTest, NoFileGivesAnEmptyCacheQuietly) {
    auto cache = NewCache();
    CacheSave stale;
    // Seeded so that the test can tell a load that empties the cache from one that leaves it
    // untouched.
    stale.configs.push_back({"stale", Config{}});
    cache->Serialize(stale);
    CacheSaver(cache, io).Load();
    EXPECT_TRUE(cache->Deserialize().configs.empty());
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

// "TYPE" is accepted for type despite its case, "b" stays ahead of "a" as in the file, and a
// missing meta object gives the default meta.
TEST_F(CacheSaverTest, LoadReadsMembersInAnyOrderAndIgnoresUnknownOnes) {
    WriteBytes(
        file,
        Utf16(R"({"extra":1,"configs":{"b":{"value":"2","meta":{"priority":4,"TYPE":"every_time","x":0}},)"
              R"("a":{"value":"1"}}})"));
    CacheSave save = LoadFresh();
    ASSERT_EQ(save.configs.size(), 2u);
    EXPECT_EQ(save.configs[0].first, "b");
    EXPECT_EQ(save.configs[0].second.meta.priority, 4);
    EXPECT_EQ(save.configs[0].second.meta.type, "every_time");
    EXPECT_EQ(save.configs[1].second, (Config{ConfigMeta{}, "1"}));
}

TEST_F(CacheSaverTest, AnUnreadableFileStartsAnEmptyCacheAndTheNextSaveReplacesIt) {
    // Each entry fails at a different stage: decoding, parsing or the expected structure. The last
    // one has an even length, but its two bytes form the single unit 0x7D7B, which is not JSON.
    const Bytes garbage[] = {
        {0x7B},                                     // odd byte count
        {0x00, 0xD8, 0x41, 0x00},                   // unpaired surrogate
        Utf16("{\"configs\":"),                     // truncated JSON
        Utf16("[1,2]"),                             // not an object
        Utf16(R"({"configs":[]})"),                 // configs not an object
        Utf16(R"({"configs":{"k":{"meta":{}}}})"),  // no value
        Utf16(R"({"configs":{"k":{"meta":{"priority":"x"},"value":"1"}}})"),
        Bytes{'{', '}'},  // UTF-8 instead of UTF-16
    };
    for (const Bytes& content : garbage) {
        log->Clear();
        // With a backup present the load could fall back to it, and the cache would not end up
        // empty.
        fs::remove(backup);
        WriteBytes(file, content);
        auto cache = NewCache();
        CacheSave stale;
        stale.configs.push_back({"stale", Config{}});
        cache->Serialize(stale);
        CacheSaver saver(cache, io);
        ASSERT_NO_THROW(saver.Load());
        EXPECT_TRUE(cache->Deserialize().configs.empty());
        EXPECT_FALSE(log->Texts(LogLevel::Error).empty());
        EXPECT_FALSE(log->Texts(LogLevel::Exception).empty());

        CacheSave fresh;
        fresh.configs.push_back({"k", Config{ConfigMeta{}, "v"}});
        cache->Serialize(fresh);
        // The saver whose load failed must still be able to write; the fresh load below proves the
        // unusable file was replaced.
        saver.Save();
        EXPECT_EQ(LoadFresh(), fresh);
    }
}

TEST_F(CacheSaverTest, ReadingFallsBackToTheBackup) {
    SaveNow(SampleSave());
    CacheSave newer;
    newer.configs.push_back({"newer", Config{}});
    // The second save turns the first file into the backup, so the backup holds the sample and the
    // main file the newer content.
    SaveNow(newer);
    ASSERT_EQ(LoadFresh(), newer);

    WriteBytes(file, Utf16("{broken"));
    EXPECT_EQ(LoadFresh(), SampleSave()) << "content of the file unusable";

    fs::remove(file);
    EXPECT_EQ(LoadFresh(), SampleSave()) << "file missing";

    // A folder under the file's name exists but cannot be read as a file, unlike the missing file
    // of the previous step.
    fs::create_directory(file);
    EXPECT_EQ(LoadFresh(), SampleSave()) << "file cannot be read";
}

TEST_F(CacheSaverTest, ADamagedFileIsRestoredFromTheBackupAndNeverBecomesIt) {
    const std::pair<const char*, std::function<void()>> damages[] = {
        {"empty", [&] { WriteBytes(file, Bytes{}); }},
        {"undecodable", [&] { WriteBytes(file, Utf16("{broken")); }},
        {"a folder", [&] { fs::create_directory(file); }},
    };
    CacheSave newer;
    newer.configs.push_back({"newer", Config{ConfigMeta{}, "1"}});
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        // The previous round may have left a folder here, so the removal has to cope with both a
        // file and a folder.
        fs::remove_all(file);
        fs::remove(backup);
        SaveNow(SampleSave());
        // The first save creates the file and the second makes it the backup, so both hold the
        // sample before the damage.
        SaveNow(SampleSave());
        const Bytes good = ReadBytes(backup);
        fs::remove_all(file);
        damage();

        // A new run: the damaged file is not trusted, so the save after the restore keeps the backup.
        io = std::make_shared<CacheIoWorker>(dir.Path());
        auto cache = NewCache();
        CacheSaver saver(cache, io);
        saver.Load();
        EXPECT_EQ(cache->Deserialize(), SampleSave());
        cache->Serialize(newer);
        saver.Save();
        EXPECT_EQ(ReadBytes(backup), good);
        // In the folder case something other than a file may still stand here, so the new content
        // is checked only when a regular file exists. The backup check above applies to all three
        // cases.
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(LoadFresh(), newer);
        }
    }
}

TEST_F(CacheSaverTest, SavingKeepsThePreviousFileAsBackupAndLeavesNoTemporaryFile) {
    SaveNow(SampleSave());
    EXPECT_FALSE(fs::exists(backup)) << "nothing to back up on the first save";
    const Bytes first = ReadBytes(file);
    CacheSave second;
    second.configs.push_back({"second", Config{}});
    SaveNow(second);
    // Kept for the last check: the next successful save must make exactly these bytes the backup.
    const Bytes secondBytes = ReadBytes(file);
    EXPECT_EQ(ReadBytes(backup), first);
    EXPECT_EQ(LoadFresh(), second);
    EXPECT_FALSE(fs::exists(temp));

    // A leftover temporary file from an interrupted write is neither read nor in the way.
    WriteBytes(temp, Utf16("junk"));
    EXPECT_EQ(LoadFresh(), second);
    SaveNow(SampleSave());
    EXPECT_EQ(LoadFresh(), SampleSave());
    EXPECT_EQ(ReadBytes(backup), secondBytes);
}

TEST_F(CacheSaverTest, AFailedWriteIsLoggedAndLeavesThePreviousFile) {
    SaveNow(SampleSave());
    const Bytes before = ReadBytes(file);
    // A folder occupying the temporary name makes the write fail before the main file is touched.
    fs::create_directory(temp);  // the temporary file cannot be created
    log->Clear();
    auto cache = NewCache();
    EXPECT_FALSE(io->Write(Utf16("{}")));
    EXPECT_EQ(log->Texts(LogLevel::Error).size(), 1u);
    // Save does not pass the failure on to its caller, whereas the worker's own Write reports it
    // by returning false.
    EXPECT_NO_THROW(CacheSaver(cache, io).Save());
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(LoadFresh(), SampleSave());

    // Write does not create a missing target folder; it fails in the same quiet way.
    CacheIoWorker nowhere(dir.Path() / "missing-folder");
    EXPECT_FALSE(nowhere.Write(Utf16("{}")));
}
