/*
 * Checks a value that lives as text in one entry of a preferences store, under its name with
 * "local:" in front. Construction either restores the stored text or writes the default, and then
 * tells the listener if there is one; after that, SetValue writes the entry and calls the listener
 * again. The fixture supplies the store and collects the listener's calls, and the tests compare
 * both with what the value reports.
 */
#include <gtest/gtest.h>

#include "framework/Utils/PreferenceStoredValue.h"
#include "tests/support/TestSupport.h"

using corvela::PreferenceStoredValue;

namespace {

// The gap between 0 and 2 shows that the number of the enumerator is stored, not its position:
// High becomes "2".
enum class Quality { Low = 0, High = 2 };

// A preferences store in a temporary folder and the values a listener was called with.
class StoredValueTest : public ::testing::Test {
protected:
    engine::Preferences& Store() { return store; }
    std::function<void(const bool&)> Listener() {
        return [this](const bool& value) { heard.push_back(value); };
    }

    testing_support::LogCapture log;
    testing_support::TempDir dir;
    // Declared after dir, because its initializer needs the folder's path.
    engine::Preferences store{engine::Preferences::FileIn(dir.Path())};
    std::vector<bool> heard;
};

}  // namespace

TEST_F(StoredValueTest, FirstRunWritesTheDefaultAndTellsTheListenerOnce) {
    PreferenceStoredValue<bool> music(Store(), "music", Listener(), true);
    EXPECT_TRUE(music.Value());
    EXPECT_EQ(store.Get("local:music"), "True");
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_FALSE(store.Has("music"));
}

TEST_F(StoredValueTest, StoredTextOverridesTheDefaultInAnyLetterCase) {
    for (const char* text : {"False", "false", "FALSE"}) {
        SCOPED_TRACE(text);
        heard.clear();
        store.Set("local:sound", text);
        PreferenceStoredValue<bool> sound(Store(), "sound", Listener(), true);
        EXPECT_FALSE(sound.Value());
        EXPECT_EQ(heard, std::vector<bool>{false});
        EXPECT_EQ(store.Get("local:sound"), text);  // restoring does not rewrite the entry
    }
}

TEST_F(StoredValueTest, EverySetWritesTheEntryAndCallsTheListenerEvenWhenUnchanged) {
    PreferenceStoredValue<bool> vibrations(Store(), "vibrations", Listener(), true);
    vibrations.SetValue(false);
    EXPECT_EQ(store.Get("local:vibrations"), "False");
    // Changes the entry behind the value's back. Setting false once more must bring "False" back,
    // which fails if SetValue skips a write when the value is unchanged.
    store.Set("local:vibrations", "tampered");
    vibrations.SetValue(false);
    EXPECT_EQ(store.Get("local:vibrations"), "False");
    vibrations.SetValue(true);
    EXPECT_EQ(store.Get("local:vibrations"), "True");
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false, true}));
    EXPECT_TRUE(store.HasUnsavedChanges());  // the value never asks the store to flush
}

TEST_F(StoredValueTest, ATextThatIsNoBooleanFailsConstructionAndKeepsTheEntry) {
    // The text is neither true nor false in any letter case. The constructor must throw before it
    // calls the listener, and must not put the default over the entry.
    store.Set("local:music", "yes");
    try {
        PreferenceStoredValue<bool> music(Store(), "music", Listener(), true);
        FAIL() << "constructed";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Type bool is not supported by PreferenceStoredValue");
    }
    EXPECT_TRUE(log->Has(engine::LogLevel::Error, "Failed to convert type bool to string"));
    EXPECT_EQ(log->Texts(engine::LogLevel::Exception).size(), 1u);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(store.Get("local:music"), "yes");
}

TEST_F(StoredValueTest, NumbersEnumerationsAndTextsRoundTrip) {
    {
        // The block ends these objects before the store is read, so the checks below see stored
        // text alone.
        PreferenceStoredValue<int> count(Store(), "count", -3);
        count.SetValue(42);
        PreferenceStoredValue<double> volume(Store(), "volume", 0.25);
        PreferenceStoredValue<Quality> quality(Store(), "quality", Quality::High);
        PreferenceStoredValue<std::string> name(Store(), "name", std::string("Ann Lee"));
    }
    EXPECT_EQ(store.Get("local:count"), "42");
    EXPECT_EQ(store.Get("local:volume"), "0.25");
    EXPECT_EQ(store.Get("local:quality"), "2");
    // The new objects get defaults that differ from the stored values, so a match can only come
    // from the store.
    EXPECT_EQ(PreferenceStoredValue<int>(Store(), "count", 0).Value(), 42);
    EXPECT_EQ(PreferenceStoredValue<double>(Store(), "volume", 1.0).Value(), 0.25);
    EXPECT_EQ(PreferenceStoredValue<Quality>(Store(), "quality", Quality::Low).Value(), Quality::High);
    EXPECT_EQ(PreferenceStoredValue<std::string>(Store(), "name", std::string()).Value(), "Ann Lee");
    // The text starts with a valid digit; reading 4 and ignoring the rest would not be enough, the
    // whole text has to be a number.
    store.Set("local:count", "4x");
    EXPECT_THROW(PreferenceStoredValue<int>(Store(), "count", 0), std::invalid_argument);
}
