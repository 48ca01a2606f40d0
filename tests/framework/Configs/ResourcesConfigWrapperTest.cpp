/*
 * Builds a temporary resource folder and checks which files ResourcesConfigWrapper turns into
 * config keys and what values they give. The first test uses the wrapper directly: fetch, apply,
 * then read. The second puts it behind a ConfigFetcher to show that a name clash fails the local
 * fetch, and that a remote fetcher seeded with the empty result can still end up loaded.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/Configs/ConfigFetcher.h"
#include "framework/Configs/ResourcesConfigWrapper.h"
#include "framework/Configs/ResourcesConfigs.h"
#include "framework/Configs/detail/ConfigKeyNotFoundError.h"
#include "tests/framework/Configs/ConfigTestDoubles.h"
#include "tests/support/TestSupport.h"

using namespace corvela;

namespace {

class ResourcesConfigWrapperTest : public ::testing::Test {
protected:
    void Write(const std::string& relative, const std::string& text) {
        // A file stream does not create missing folders, so they have to exist before the file is
        // opened.
        const auto path = root.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps line ends exactly as passed on every platform. The temporary stream
        // closes at the end of the statement, so the content is on disk before a wrapper reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::shared_ptr<ResourcesConfigWrapper> Wrapper() {
        return std::make_shared<ResourcesConfigWrapper>(std::make_shared<engine::Resources>(root.Path()));
    }

    testing_support::LogCapture log;
    testing_support::TempDir root;
};

TEST_F(ResourcesConfigWrapperTest, EveryTextResourceUnderConfigsIsOneKey) {
    Write("Configs/b.json", "line one<NEWLINE>line two<NEWLINE>");
    Write("Configs/a.txt", "[1]");
    Write("Configs/sub/c.json", "3");
    Write("Configs/picture.png", "not a text");
    Write("Settings/d.json", "{}");
    auto wrapper = Wrapper();
    auto fetch = wrapper->FetchAsync();
    EXPECT_TRUE(fetch.IsCompleted());
    EXPECT_FALSE(fetch.IsFaulted());
    EXPECT_TRUE(wrapper->ApplyFetched());

    // Keys are file names without folder or extension, so Configs/sub/c.json becomes c. The png
    // and the file under Settings give no key.
    EXPECT_EQ(wrapper->GetKeys(""), (std::vector<std::string>{"a", "b", "c"})) << "in resource-path order";
    EXPECT_EQ(wrapper->GetValue("b", "")->StringValue(), "line one\r\nline two\r\n");
    EXPECT_EQ(wrapper->GetValue("c", "")->StringValue(), "3");
    EXPECT_THROW(wrapper->GetValue("d", ""), ConfigKeyNotFoundError);
}

TEST_F(ResourcesConfigWrapperTest, TwoResourcesWithOneNameFailTheLocalFetch) {
    // Both files reduce to the key a. The clash fails the fetch as a whole, so b, which is unique,
    // is not available either.
    Write("Configs/a.json", "[1]");
    Write("Configs/sub/a.json", "[2]");
    Write("Configs/b.json", "[3]");
    auto local = std::make_shared<ConfigFetcher>(
        ResourcesConfigs(std::make_shared<engine::Resources>(root.Path())).CreateWrapper());
    local->StartFetching();
    local->Wait();
    EXPECT_FALSE(local->IsLoaded());
    EXPECT_TRUE(local->GetAllConfigPairs().empty());
    EXPECT_TRUE(log->Contains("Two config resources have the same name \"a\""));

    // The remote fetcher is still seeded (with nothing), so a failing remote fetch ends loaded.
    auto offline = std::make_shared<configs_test::MemoryConfigWrapper>();
    offline->fetchError = std::make_exception_ptr(std::runtime_error("offline"));
    auto remote = std::make_shared<ConfigFetcher>(offline);
    // This call is the difference from local, which had no default, failed and stayed not loaded.
    remote->SetDefault(local->GetAllConfigPairs());
    remote->StartFetching();
    remote->Wait();
    EXPECT_TRUE(remote->IsLoaded());
}

}  // namespace
