#pragma once
// The marker of a piece of saved state. Component types are listed, with the document names they are
// written under, in SaveComponentTable.h; a save model holds them by shared pointer.

namespace corvela {

/// A piece of saved state; concrete components are plain records registered in the component table.
class ISaveComponent {
public:
    virtual ~ISaveComponent() = default;
    /// Throws (the reason) when a decoded value cannot be used: the save then counts as damaged and its
    /// backup is read instead. Nothing to check by default.
    virtual void CheckValues() const {}

protected:
    ISaveComponent() = default;
    ISaveComponent(const ISaveComponent&) = default;
    ISaveComponent& operator=(const ISaveComponent&) = default;
};

}  // namespace corvela
