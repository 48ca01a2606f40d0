#pragma once
// Base of the services that turn signals into analytics events.
#include <memory>

#include "engine/di/Lifecycle.h"
#include "framework/Analytics/IAnalytics.h"

namespace corvela {

/// Subscribes when the container initializes it and stays subscribed for the run. Main thread only.
/// A derived class lists `AnalyticEventsRouter::Analytics` among its injected members.
class AnalyticEventsRouter : public engine::di::IInitializable {
public:
    void Initialize() final { Subscribe(); }

    /// Where the events go (injected).
    std::shared_ptr<IAnalytics> Analytics;

protected:
    virtual void Subscribe() = 0;
    /// The counterpart of Subscribe(); the service never calls it.
    virtual void Unsubscribe() = 0;
};

}  // namespace corvela
