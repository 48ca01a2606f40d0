/*
 * Ties the names used in templates and scenes to the window framework's components and their
 * fields. Most fields are plain member pointers; a root's type and a button's window need their
 * own readers, because one accepts two spellings and the other becomes a weak reference. It has to
 * run before content that uses these names is loaded.
 */
#include "framework/Ui/UiContent.h"

#include "engine/resources/ComponentRegistry.h"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>

#include "engine/ui/Text.h"

#include "framework/Ui/detail/BottomUpFader.h"
#include "framework/Ui/detail/BumpCrossFader.h"
#include "framework/Ui/detail/CloudsFader.h"
#include "framework/Ui/detail/CloudsTransition.h"
#include "framework/Ui/detail/DefaultFader.h"
#include "framework/Ui/detail/InfoPopUp.h"
#include "framework/Ui/detail/RightLeftFader.h"
#include "framework/Ui/detail/UiBackground.h"
#include "framework/Ui/detail/UiRoot.h"
#include "framework/Ui/detail/WindowButton.h"

namespace corvela {

namespace {

// Accepts 0, 1, "Global" or "Local" and throws for the rest, so a bad value stops the load instead
// of yielding an undefined type.
UiRootType RootTypeFromJson(const nlohmann::ordered_json& value) {
    // Told apart by how they are written: a whole number has only digits and a sign, a text its quotes.
    const std::string text = engine::RawJsonText(value);
    // The raw text decides the branch: 1 passes, while 1.0 has a dot, matches neither name and
    // ends in the throw. A 2 passes here too but fails the range check below and reaches the same
    // throw.
    if (text.find_first_not_of("-0123456789") == std::string::npos) {
        const int number = engine::RawJsonAs<int>(value);
        if (number == 0 || number == 1) return static_cast<UiRootType>(number);
    } else if (text == R"("Global")") {
        // Raw JSON text still carries its quotes, so they are part of the comparison, which is
        // also case-sensitive.
        return UiRootType::Global;
    } else if (text == R"("Local")") {
        return UiRootType::Local;
    }
    throw std::invalid_argument("a UiRoot type is \"Global\" or \"Local\" (0 or 1), not " + text);
}

// T must expose `invert`, `duration` and `delta`, as the two sliding faders do.
template <class T>
void RegisterSlideFader(engine::ComponentRegistry& registry, const char* name) {
    registry.Register<T>(name)
        .Field("invert", &T::invert)
        .Field("duration", &T::duration)
        .Field("delta", &T::delta);
}

}  // namespace

void RegisterUiContent(engine::ComponentRegistry& registry) {
    registry.Register<UiRoot>("UiRoot")
        .Field("windowsParent", &UiRoot::windowsParent)
        .Field("popUpsParent", &UiRoot::popUpsParent)
        .Field("rootType", [](UiRoot& root, const nlohmann::ordered_json& value,
                              const engine::TemplateReferences&) { root.type = RootTypeFromJson(value); })
        .Field("back", &UiRoot::back);
    // UiRoot does not go through RegisterWindow, which does this step for windows, so its
    // injection is registered here.
    engine::di::ComponentInjectors::Register<UiRoot>();
    registry.Register<UiBackground>("UiBackground");
    registry.Register<WindowButton>("WindowButton")
        .Field("action", &WindowButton::action)
        .Field("window", [](WindowButton& button, const nlohmann::ordered_json& value,
                            const engine::TemplateReferences& refs) {
            Window* target = nullptr;
            engine::FieldReader<Window*>::Read(engine::ContentValue(value, ""), target, refs);
            // Only a weak reference is stored, so the button does not keep its window alive. When
            // it stays empty, WindowButton::Awake looks for a window among the parents.
            button.window = target != nullptr ? engine::WeakFrom(*target) : std::weak_ptr<Window>();
        });

    registry.Register<DefaultFader>("DefaultFader");
    RegisterSlideFader<BottomUpFader>(registry, "BottomUpFader");
    RegisterSlideFader<RightLeftFader>(registry, "RightLeftFader");
    registry.Register<BumpCrossFader>("BumpCrossFader")
        .Field("scale", &BumpCrossFader::scale)
        .Field("time", &BumpCrossFader::time)
        .Field("unscaledTime", &BumpCrossFader::unscaledTime);
    registry.Register<CloudsFader>("CloudsFader").Field("duration", &CloudsFader::duration);
    registry.Register<CloudsTransition>("CloudsTransition").Field("key", &CloudsTransition::key);

    // The returned registration already has "showBackground", so only the pop-up's own fields
    // follow.
    RegisterWindow<InfoPopUp>(registry, "InfoPopUp")
        .Field("text", &InfoPopUp::text)
        .Field("lifetime", &InfoPopUp::lifetime);
}

}  // namespace corvela
