#pragma once
// The reasons for which saving is blocked right now.
#include <vector>

#include "SaveBehaviour.h"
#include "SaveBlockingContext.h"

namespace corvela {

/// A list of blocking contexts; saving is blocked while it is not empty. Main thread.
class ISaveContext {
public:
    virtual ~ISaveContext() = default;
    /// True while at least one blocker is present.
    virtual bool IsBlocked() const = 0;
    /// The blockers in the order they were added; may repeat a context.
    virtual const std::vector<SaveBlockingContext>& SaveBlockers() const = 0;
    /// SaveDisabled appends `context`; SaveEnabled removes one occurrence of it.
    virtual void ApplyBehaviour(SaveBehaviour saveBehaviour, SaveBlockingContext context) = 0;
};

}  // namespace corvela
