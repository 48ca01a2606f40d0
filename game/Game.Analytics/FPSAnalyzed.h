#pragma once
// Frame-time statistics of one measuring window.
namespace game {

/// Milliseconds, unscaled time.
struct FPSAnalyzed {
    float AvgFrameLenght = 0;
    float MaxFrameLenght = 0;
    float MedianFrameLenght = 0;
    float PercentileFrameLenght80 = 0;
    float PercentileFrameLenght95 = 0;
};

}  // namespace game
