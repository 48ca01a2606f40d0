#pragma once
// Binding the game's sound facade; apart from GameSounds.h so that the facade's users need not parse the
// container.
#include <type_traits>

#include "engine/di/Container.h"
#include "framework/Sounds/GameSounds.h"

namespace corvela {

/// Binds the game's facade T as one instance under GameSounds, T and the initialization interface.
template <class T>
void BindGameSounds(engine::di::Container& container) {
    static_assert(std::is_base_of_v<GameSounds, T>, "the game's facade derives from GameSounds");
    container.Bind<GameSounds, T, engine::di::IInitializable>().template To<T>().AsSingle();
}

}  // namespace corvela
