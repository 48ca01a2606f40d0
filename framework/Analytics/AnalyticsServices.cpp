/*
 * Registers factories for the outbox and for the Firebase service that records into it. Each is
 * skipped when the container already has a binding, so an application's own binding wins if made
 * first, and a repeated call adds nothing.
 */
#include "framework/Analytics/AnalyticsServices.h"

#include "engine/core/Engine.h"
#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/FirebaseAnalytics/FirebaseAnalytics.h"

namespace corvela {

void BindDefaultAnalyticsServices(engine::di::Container& container) {
    if (!container.HasBinding<sdk::analytics::Outbox>()) {
        container.Bind<sdk::analytics::Outbox>()
            .FromMethod<sdk::analytics::Outbox>([](engine::di::Container&) {
                sdk::analytics::OutboxSettings settings;
                // Asked for inside the factory, so a current engine is needed when the outbox is
                // created.
                settings.folder = engine::Engine::RequireCurrent("the analytics outbox")
                                      .GetApplication()
                                      .PersistentDataPath();
                return std::make_shared<sdk::analytics::Outbox>(std::move(settings));
            })
            .AsSingle();
    }
    if (!container.HasBinding<sdk::firebase::FirebaseAnalytics>()) {
        container.Bind<sdk::firebase::FirebaseAnalytics>()
            .FromMethod<sdk::firebase::FirebaseAnalytics>([](engine::di::Container& c) {
                // Resolving from the container picks up whichever outbox is bound, including one
                // the application supplied.
                return std::make_shared<sdk::firebase::FirebaseAnalytics>(
                    c.Resolve<sdk::analytics::Outbox>());
            })
            .AsSingle();
    }
}

}  // namespace corvela
