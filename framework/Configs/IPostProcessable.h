#pragma once
// A config object that wants to know when its filling is complete.
namespace corvela {

/// Told once, after all properties have been filled and post-processed.
class IPostProcessable {
public:
    virtual ~IPostProcessable() = default;
    virtual void PostProcess() = 0;
};

}  // namespace corvela
