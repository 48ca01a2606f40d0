/*
 * Forwards each frame-time summary as one analytics event, so the event rate follows the window
 * length: 1200 frames at a steady 60 per second give one event every 20 seconds.
 */
#include "game/Game.Analytics/PerformanceEventsRouter.h"

#include "game/Game.Analytics/FPSAnalyzed.h"
#include "game/Game.Analytics/Parameters.h"

namespace game {

void PerformanceEventsRouter::Subscribe() {
    subscription = signalBus->SubscribeScoped<FPSAnalyzed>([this](const FPSAnalyzed& s) {
        // FPSCounter::Analyse has already converted the values to milliseconds, so they are passed
        // on unscaled.
        Analytics->TrackGameEventWithTag("firebase", "FPS",
                                         Parameters::Value()
                                             .Add("avgFrameLength", s.AvgFrameLenght)
                                             .Add("maxFrameLenght", s.MaxFrameLenght)
                                             .Add("medFrameLenght", s.MedianFrameLenght)
                                             .Add("percentile_80", s.PercentileFrameLenght80)
                                             .Add("percentile_95", s.PercentileFrameLenght95)
                                             .Dictionary());
    });
}

}  // namespace game
