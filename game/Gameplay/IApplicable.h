#pragma once
// What every applicable object can do.
namespace game {

/// An object that influences a character when its use ends.
class IApplicable {
public:
    virtual ~IApplicable() = default;
    virtual void ApplyInfluence() = 0;
};

}  // namespace game
