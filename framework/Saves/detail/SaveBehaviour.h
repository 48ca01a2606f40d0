#pragma once
// What a caller asks of the save context: add a blocker or take one away.
namespace corvela {

/// SaveDisabled adds a blocking context, SaveEnabled removes one occurrence of it.
enum class SaveBehaviour { SaveDisabled = 0, SaveEnabled = 1 };

}  // namespace corvela
