/*
 * Ties the field names used in content files to component members; renaming a string here means
 * changing the templates too.
 */
#include "framework/Ads.Fake/FakeAdsContent.h"

#include "engine/di/ComponentInjectors.h"
#include "engine/ui/Text.h"
#include "framework/Ads.Fake/FakeAdWindow.h"
#include "framework/Ads.Fake/FakeBannerPanel.h"
#include "framework/Ui/UiContent.h"

namespace corvela {

void RegisterFakeAdsContent(engine::ComponentRegistry& registry) {
    RegisterWindow<FakeAdWindow>(registry, "FakeAdWindow")
        .Field("placement", &FakeAdWindow::placement)
        .Field("enableWhenRewarded", &FakeAdWindow::enableWhenRewarded);
    registry.Register<FakeBannerPanel>("FakeBannerPanel").Field("dotsPerInch", &FakeBannerPanel::dotsPerInch);
    // Lets injection fill the panel's container, without which Awake skips the binding and
    // ShowBanner finds no panel.
    engine::di::ComponentInjectors::Register<FakeBannerPanel>();
}

}  // namespace corvela
