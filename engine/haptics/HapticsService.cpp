/*
 * Ties one haptics device to one engine. Install picks the device, constructs the service, which
 * hooks Tick into the engine's loop, and lists it in a process-wide table that Of and Require
 * search. The table holds plain pointers and owns nothing, so the destructor must take its entry
 * out.
 */
#include "engine/haptics/HapticsService.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/haptics/detail/LogHaptics.h"
#include "engine/haptics/detail/SdlRumbleHaptics.h"

namespace engine {
namespace {

std::vector<std::pair<const Engine*, HapticsService*>>& Installed() {
    static std::vector<std::pair<const Engine*, HapticsService*>> table;
    return table;
}

std::unique_ptr<IHaptics> MakeHaptics(HapticsServiceDesc& desc) {
    // A device supplied by the caller wins, and `output` is then ignored.
    if (desc.haptics) return std::move(desc.haptics);
    if (desc.output == HapticsOutput::Rumble) return std::make_unique<SdlRumbleHaptics>();
    return std::make_unique<LogHaptics>();
}

}  // namespace

std::unique_ptr<HapticsService> HapticsService::Install(Engine& engine, HapticsServiceDesc desc) {
    // Checked before MakeHaptics, so a refused second install never opens a device.
    if (Of(engine) != nullptr) throw std::logic_error("HapticsService::Install: this engine already has one");
    std::unique_ptr<HapticsService> service(new HapticsService(engine, MakeHaptics(desc)));
    Installed().emplace_back(&engine, service.get());
    return service;
}

HapticsService* HapticsService::Of(const Engine& engine) {
    for (const auto& [key, service] : Installed()) {
        if (key == &engine) return service;
    }
    return nullptr;
}

HapticsService& HapticsService::Require(const Engine& engine, const char* what) {
    if (HapticsService* service = Of(engine)) return *service;
    throw std::logic_error(std::string(what) +
                           " needs a HapticsService on its engine; create one with HapticsService::Install");
}

HapticsService::HapticsService(Engine& owner, std::unique_ptr<IHaptics> device)
    : engine(owner), haptics(std::move(device)) {
    tick = engine.GetLoop().Add(
        Phase, [this] { Tick(); }, LoopOrder);
}

HapticsService::~HapticsService() {
    // The callback captures `this`, so it is dropped before anything else is torn down.
    tick.Reset();
    std::erase_if(Installed(), [this](const auto& entry) { return entry.second == this; });
    try {
        haptics->Stop();  // a rumble left running would outlive the game
    } catch (...) {
        // An exception leaving a destructor would terminate the program, so a failing Stop is
        // logged instead.
        Log::Exception(std::current_exception());
    }
}

void HapticsService::Tick() {
    haptics->Update(engine.GetTime().UnscaledDeltaTime());
}

}  // namespace engine
