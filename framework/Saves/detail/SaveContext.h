#pragma once
// The save blockers: saving starts blocked by Initial until the start-up sequence lifts it.
#include "ISaveContext.h"

namespace corvela {

/// ISaveContext starting with one blocker, Initial. Main thread.
class SaveContext final : public ISaveContext {
public:
    bool IsBlocked() const override { return !saveBlockers.empty(); }
    const std::vector<SaveBlockingContext>& SaveBlockers() const override { return saveBlockers; }
    /// Removing a context that is not blocking logs "trying to remove {context} blocking context when it
    /// wasn't blocking!" at error level and changes nothing.
    void ApplyBehaviour(SaveBehaviour saveBehaviour, SaveBlockingContext context) override;

private:
    std::vector<SaveBlockingContext> saveBlockers{SaveBlockingContext::Initial};
};

}  // namespace corvela
