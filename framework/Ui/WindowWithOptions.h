#pragma once
// A window opened with options of its own type TOptions (a class implementing IWindowOptions with a
// parameterless constructor). ShowWithOptions stores the options, shows the window and then calls
// Prepare(), where the window fills itself from Options(); null options mean DefaultOptions(). Options
// of another type are refused with an error log: the window stays created but neither shown nor prepared.
// A window created without options is shown without Prepare(). Main thread only.
#include <concepts>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "framework/Ui/IWindowOptions.h"
#include "framework/Ui/Window.h"

namespace corvela {

/// Base of the windows that take options.
template <class TOptions>
requires std::derived_from<TOptions, IWindowOptions> && std::default_initializable<TOptions>
class WindowWithOptions : public Window {
public:
    /// The options the window was last opened with (null before).
    const std::shared_ptr<TOptions>& Options() const { return options; }

    /// A new TOptions, used when the window is opened with null options.
    virtual std::shared_ptr<TOptions> DefaultOptions() const { return std::make_shared<TOptions>(); }
    /// True when the window needs its options to show anything (nothing reads it yet).
    virtual bool ViewModelRequired() const { return true; }
    /// Fills the window from Options(); runs right after Show() in ShowWithOptions.
    virtual void Prepare() = 0;

    void ShowWithOptions(const std::shared_ptr<IWindowOptions>& value) override {
        std::shared_ptr<TOptions> typed;
        if (!TryGetTypedOptions(value, typed)) return;
        options = std::move(typed);
        Show();
        Prepare();
    }

    /// `value` (or DefaultOptions() when null) as a TOptions; false with an error log when it is another
    /// type.
    bool TryGetTypedOptions(const std::shared_ptr<IWindowOptions>& value,
                            std::shared_ptr<TOptions>& typed) const {
        std::shared_ptr<IWindowOptions> chosen =
            value ? value : std::static_pointer_cast<IWindowOptions>(DefaultOptions());
        typed = std::dynamic_pointer_cast<TOptions>(chosen);
        if (typed) return true;
        std::string have = "null";
        if (chosen) {
            const IWindowOptions& options = *chosen;
            have = engine::Demangle(typeid(options));
        }
        engine::Log::ErrorF("Error while opening window {0}: options must have type {1} but have {2}",
                            Describe(), engine::Demangle(typeid(TOptions)), have);
        return false;
    }

private:
    std::shared_ptr<TOptions> options;
};

}  // namespace corvela
