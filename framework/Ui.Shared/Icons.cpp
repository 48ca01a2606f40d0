/*
 * Holds the single map behind the registry's templates and looks up the missing-icon picture
 * through it.
 */
#include "framework/Ui.Shared/Icons.h"

#include "engine/resources/ContentReader.h"
#include "framework/Ui.Shared/DefaultIcons.h"

namespace corvela {

std::unordered_map<std::type_index, std::shared_ptr<void>>& Icons::IconsObjects() {
    // Created on the first call, so it exists however early a set is registered. Values are
    // untyped; the type key tells Get what to cast back to.
    static std::unordered_map<std::type_index, std::shared_ptr<void>> objects;
    return objects;
}

std::string Icons::NullImage() {
    auto defaults = Get<DefaultIcons>();
    return defaults ? defaults->nullIcon : std::string();
}

void ReadContent(engine::ContentObject& content, DefaultIcons& icons) {
    content.Field("nullIcon", icons.nullIcon);
}

}  // namespace corvela
