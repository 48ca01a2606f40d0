#pragma once
// Names the container for headers that only hold or pass one, so they need not parse Container.h.
namespace engine::di {
class Container;
}  // namespace engine::di
