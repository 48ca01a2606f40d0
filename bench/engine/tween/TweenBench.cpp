// One frame of 1,000 running tweens (mixed value types and eases, a few sequences). Budget: 0.1 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::TweenManager;

// Times the manager's Update over tweens that loop forever, so none finishes and drops out during
// the measurement. One benchmark runs 500 float and 500 vector tweens independently, the other
// groups 1,000 float tweens into 250 sequences of four. The getters and setters capture raw
// pointers into vectors sized up front, so those vectors must not grow while Update runs.
void BM_ThousandRunningTweens(benchmark::State& state) {
    TweenManager tweens;
    std::vector<float> floats(500, 0.0f);
    std::vector<glm::vec3> points(500, glm::vec3(0.0f));
    const auto eases = engine::AllEases();
    for (std::size_t i = 0; i < floats.size(); ++i) {
        float* f = &floats[i];
        tweens.To<float>([f] { return *f; }, [f](float v) { *f = v; }, 1.0f, 2.0f)
            .SetEase(eases[i % eases.size()])
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(f);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        glm::vec3* p = &points[i];
        tweens
            .To<glm::vec3>([p] { return *p; }, [p](const glm::vec3& v) { *p = v; }, glm::vec3(1, 2, 3), 1.5f)
            .SetEase(Ease::OutBack)
            .SetLoops(-1, LoopType::Restart);
    }
    constexpr float kFrame = 1.0f / 60.0f;
    for (auto _ : state) {
        // A fixed step instead of measured time advances the tweens equally per iteration on fast
        // and slow machines.
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(floats.data());
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_ThousandRunningTweens)->Unit(benchmark::kMicrosecond);

void BM_ThousandTweensInSequences(benchmark::State& state) {
    TweenManager tweens;
    std::vector<float> values(1000, 0.0f);
    // The step equals the inner loop's length, and the vector's size must stay a multiple of it,
    // or values[i + k] would run past the end.
    for (std::size_t i = 0; i < values.size(); i += 4) {
        auto sequence = tweens.CreateSequence();
        for (std::size_t k = 0; k < 4; ++k) {
            float* f = &values[i + k];
            sequence.Append(tweens.To<float>([f] { return *f; }, [f](float v) { *f = v; }, 1.0f, 0.5f));
        }
        sequence.SetLoops(-1, LoopType::Yoyo);
    }
    constexpr float kFrame = 1.0f / 60.0f;
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_ThousandTweensInSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
