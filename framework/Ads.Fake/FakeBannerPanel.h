#pragma once
// Where the fake provider's banner would be: a panel the size of a 320 × 50 banner at 163 dots per inch.
#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Fwd.h"
#include "engine/di/Inject.h"
#include "engine/di/Registration.h"

namespace engine {
class UiImage;
}

namespace corvela {

/// An injectable view: once injected and awake it binds itself in its container (withdrawn again when
/// destroyed). Starts hidden; in release (phone) builds its image is removed. Main thread only.
class FakeBannerPanel final : public engine::Component {
public:
    /// Dots per inch at which a banner is 320 × 50 pixels.
    static constexpr float ReferenceDpi = 163.0f;

    static auto Inject() { return engine::di::Members(engine::di::Optional(&FakeBannerPanel::container)); }

    /// Template: the screen's density; 0 takes the reference density.
    float dotsPerInch = 0.0f;

    void ShowBanner();
    void HideBanner();
    bool IsShown() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Resize();

    std::shared_ptr<engine::di::Container> container;
    engine::di::Registration registration;
    std::weak_ptr<engine::UiImage> image;
};

}  // namespace corvela
