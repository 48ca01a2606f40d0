#pragma once
// The wall clock in UTC.
#include "engine/di/Inject.h"
#include "framework/Advertising/ITimeProvider.h"

namespace corvela {

class TimeProvider final : public ITimeProvider {
public:
    using Interfaces = engine::di::TypeList<ITimeProvider>;
    std::chrono::system_clock::time_point CurrentTime() const override;
};

}  // namespace corvela
