// Filling every config object from the packaged backup values, next to parsing the same texts with
// nlohmann alone (the floor any typed filling stands on), and the start-up fetch of those backups.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "app/Configurables.h"
#include "engine/base/Log.h"
#include "framework/Configs/BackedUpConfigApplier.h"
#include "framework/Configs/ConfigClassDescriptor.h"
#include "framework/Configs/ConfigFetcher.h"
#include "framework/Configs/ConfigTypeFiller.h"
#include "framework/Configs/Parser.h"
#include "framework/Configs/ResourcesConfigWrapper.h"

namespace {

// The packaged values through the local fetcher, as start-up reads them.
std::shared_ptr<corvela::ConfigFetcher> Backups() {
    engine::Log::SetConsole(false);
    auto fetcher = std::make_shared<corvela::ConfigFetcher>(std::make_shared<corvela::ResourcesConfigWrapper>(
        std::make_shared<engine::Resources>(DROWSEL_SOURCE_DIR "/resources")));
    fetcher->StartFetching();
    fetcher->Wait();
    return fetcher;
}

std::vector<std::shared_ptr<corvela::AutoConfigurable>> ProgramConfigurables() {
    corvela::ConfigurableRegistry registry;
    app::RegisterConfigurables(registry);
    return registry.CreateAll();
}

void BM_FillAllConfigObjects(benchmark::State& state) {
    auto backups = Backups();
    auto applier = std::make_shared<corvela::BackedUpConfigApplier>(backups, backups, nullptr);
    corvela::ConfigTypeFiller filler(
        std::make_shared<corvela::ConfigPropertyFillerFactory>(applier, std::make_shared<corvela::Parser>()),
        std::make_shared<corvela::PostProcessorsFactory>());
    auto objects = ProgramConfigurables();
    for (auto _ : state) {
        for (auto& object : objects) filler.Fill(*object);
        benchmark::DoNotOptimize(objects.data());
    }
}
BENCHMARK(BM_FillAllConfigObjects)->Unit(benchmark::kMicrosecond);

void BM_ParseSameTextsWithNlohmannOnly(benchmark::State& state) {
    auto backups = Backups();
    std::vector<std::string> texts;
    for (const auto& object : ProgramConfigurables()) {
        for (const auto& property : object->ConfigDescriptor().Properties()) {
            texts.push_back(property.Descriptor().IsMultiConfig ? backups->GetMultiConfigOf(property.Key())
                                                                : backups->GetConfigOf(property.Key()));
        }
    }
    for (auto _ : state) {
        for (const auto& text : texts) {
            auto document = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(document);
        }
    }
}
BENCHMARK(BM_ParseSameTextsWithNlohmannOnly)->Unit(benchmark::kMicrosecond);

// What start-up pays before the remote fetch starts: every packaged file read (no resource cache) and the
// local fetcher's fetch-over step on a worker thread, waited for.
void BM_FetchPackagedConfigs(benchmark::State& state) {
    engine::Log::SetConsole(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Backups()->GetAllConfigPairs().size());
    }
}
BENCHMARK(BM_FetchPackagedConfigs)->Unit(benchmark::kMicrosecond);

}  // namespace
