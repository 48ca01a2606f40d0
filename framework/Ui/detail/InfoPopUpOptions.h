#pragma once
// What an info pop-up shows.
#include <string>

#include "framework/Ui/IWindowOptions.h"

namespace corvela {

/// Options of InfoPopUp: the message.
class InfoPopUpOptions : public IWindowOptions {
public:
    /// The message shown, UTF-8, may carry rich-text tags.
    std::string Text;
};

}  // namespace corvela
