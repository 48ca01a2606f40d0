// The keys of the gameplay's settings assets, read by the content reader.
#include "engine/resources/ContentReader.h"
#include "game/Gameplay/ObjectThrowHandlerSettings.h"
#include "game/Gameplay/detail/DrowselSoundSettings.h"
#include "game/Gameplay/detail/InfluenceableSettings.h"
#include "game/Gameplay/detail/InteractionCompatibilitySettings.h"
#include "game/Gameplay/detail/PickableObjectsForLevelTypeSettings.h"
#include "game/Gameplay/detail/PickableObjectsInfoSettings.h"

namespace game {

// Each axis has its own force, lower clamp and upper clamp, so sideways, upward and forward throws
// can be tuned separately. Every key equals its member's name, and a new setting needs a line here
// before content can set it.
void ReadContent(engine::ContentObject& content, ObjectThrowHandlerSettings& value) {
    content.Field("throwableMask", value.throwableMask)
        .Field("xThrowForce", value.xThrowForce)
        .Field("yThrowForce", value.yThrowForce)
        .Field("zThrowForce", value.zThrowForce)
        .Field("xThrowClampMin", value.xThrowClampMin)
        .Field("yThrowClampMin", value.yThrowClampMin)
        .Field("zThrowClampMin", value.zThrowClampMin)
        .Field("xThrowClampMax", value.xThrowClampMax)
        .Field("yThrowClampMax", value.yThrowClampMax)
        .Field("zThrowClampMax", value.zThrowClampMax);
}

void ReadContent(engine::ContentObject& content, InteractionCompatibilityInfo& value) {
    content.Field("influenceableType", value.influenceableType)
        .Field("canInteractWithTypes", value.canInteractWithTypes);
}

// The list's entries have the info type handled just above, so that overload defines the keys
// inside each entry.
void ReadContent(engine::ContentObject& content, InteractionCompatibilitySettings& value) {
    content.Field("compatibilityInfos", value.compatibilityInfos);
}

void ReadContent(engine::ContentObject& content, PickableObjectInfo& value) {
    content.Field("type", value.type).Field("model3D", value.model3D);
}

void ReadContent(engine::ContentObject& content, PickableObjectsInfoSettings& value) {
    content.Field("objectInfos", value.objectInfos);
}

// These keys start with a capital, unlike "type" in PickableObjectInfo. JSON keys are
// case-sensitive, so the two kinds of entry cannot be written alike.
void ReadContent(engine::ContentObject& content, PickableObjectForLevelType& value) {
    content.Field("Type", value.Type).Field("Pickable", value.Pickable);
}

void ReadContent(engine::ContentObject& content, PickableObjectsForLevelTypeSettings& value) {
    content.Field("PickableObjects", value.PickableObjects);
}

// An entry carries nothing but its type, so it can list an influenceable but not tune it.
void ReadContent(engine::ContentObject& content, InfluenceableInfo& value) {
    content.Field("type", value.type);
}

void ReadContent(engine::ContentObject& content, InfluenceableSettings& value) {
    content.Field("influenceableInfos", value.influenceableInfos);
}

// The key "throw" fills throwSound because throw is a reserved word in C++ and cannot name a
// member. The other keys match their members.
void ReadContent(engine::ContentObject& content, DrowselSoundSettings& settings) {
    content.Field("throw", settings.throwSound)
        .Field("hit", settings.hit)
        .Field("wake", settings.wake)
        .Field("asleep", settings.asleep)
        .Field("win", settings.win);
}

}  // namespace game
