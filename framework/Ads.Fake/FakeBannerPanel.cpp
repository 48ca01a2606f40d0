#include "framework/Ads.Fake/FakeBannerPanel.h"

#include "engine/di/Container.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "framework/Core/ModuleTypes.h"

namespace corvela {

void FakeBannerPanel::Awake() {
    if (container)
        registration = container->Bind<FakeBannerPanel>().FromInstance(engine::SharedFrom(*this)).Handle();
    if (auto* found = GetComponent<engine::UiImage>()) {
        // A phone build never draws the placeholder: the real banner is the SDK's own view.
        if (CompiledBuildType() == BuildType::Release) {
            engine::Object::Destroy(*found);
        } else {
            image = engine::WeakFrom(*found);
        }
    }
    Resize();
    HideBanner();
}

void FakeBannerPanel::OnDestroy() {
    registration.Withdraw();
}

void FakeBannerPanel::Update() {
    Resize();
}

void FakeBannerPanel::Resize() {
    auto* rect = GetComponent<engine::RectTransform>();
    auto* canvas = GetGameObject().GetComponentInParent<engine::Canvas>(true);
    if (!rect || !canvas) return;
    const float dpi = dotsPerInch > 0.0f ? dotsPerInch : ReferenceDpi;
    // Screen pixels per canvas unit along the width: the banner's pixel size divided by it is its canvas
    // size.
    const float screenPerCanvas = canvas->ScreenSize().x / canvas->Size().x;
    const glm::vec2 pixels{dpi * 320.0f / ReferenceDpi, dpi * 50.0f / ReferenceDpi};
    rect->SetSizeDelta(pixels / screenPerCanvas);
}

void FakeBannerPanel::ShowBanner() {
    if (auto shown = image.lock()) shown->SetEnabled(true);
}

void FakeBannerPanel::HideBanner() {
    if (auto shown = image.lock()) shown->SetEnabled(false);
}

bool FakeBannerPanel::IsShown() const {
    auto shown = image.lock();
    return shown && shown->IsEnabled();
}

}  // namespace corvela
