#pragma once
// The Facebook SDK's own settings as the editor packages them: the resource "FacebookSettings".
#include <string>

#include "engine/resources/Resources.h"

namespace corvela {

struct FacebookSettings {
    std::string AppId;

    static constexpr const char* ResourcePath = "FacebookSettings";
    /// The packaged settings; empty ones when there are none. Throws engine::ResourceError when malformed.
    static FacebookSettings Load(engine::Resources& resources);
};

}  // namespace corvela
