/*
 * Builds an action from its description and runs it as a small state machine fed by control
 * changes. Process filters the bindings by control and group, ProcessBinding decides the next
 * phase, and Enter sets that phase and raises its event; Tick ends taps that are held too long.
 * Handlers run inside Enter and may change the same action, so Enter and Reset both advance a
 * generation counter, and a caller must leave the state alone once Enter returns false.
 */
#include "engine/input/InputAction.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/detail/InputHub.h"

namespace engine {

namespace {

// Splits at semicolons and drops empty pieces, so "A;;B" gives "A" and "B" and an empty string
// gives no groups. Spaces are kept as part of a name.
std::vector<std::string> SplitGroups(const std::string& groups) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= groups.size()) {
        size_t end = groups.find(';', start);
        if (end == std::string::npos) end = groups.size();
        if (end > start) out.push_back(groups.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Parses "", "Press", "Tap" or "Tap(duration=0.3)" (any case).
void ParseInteraction(const std::string& text, const std::string& where, int& kind, double& tapTime) {
    // The numbers must match the order of InputAction::Interaction, because the constructor casts
    // kind straight to that enum. A negative tapTime means the binding sets none of its own.
    kind = 0;
    tapTime = -1.0;
    if (text.empty()) return;
    if (text.find(',') != std::string::npos) {
        throw std::invalid_argument(where + ": only one interaction per binding is supported (\"" + text +
                                    "\")");
    }
    std::string name = text;
    std::string parameters;
    if (const size_t open = text.find('('); open != std::string::npos) {
        if (text.back() != ')')
            throw std::invalid_argument(where + ": malformed interaction \"" + text + "\"");
        name = text.substr(0, open);
        // Takes what stands between the parentheses: for "Tap(duration=0.3)" the length is 17 and
        // open is 3, so 12 characters from index 4 give "duration=0.3".
        parameters = text.substr(open + 1, text.size() - open - 2);
    }
    const std::string lower = detail::ToLower(name);
    if (lower == "press") {
        kind = 1;
        if (!parameters.empty()) {
            throw std::invalid_argument(where + ": the press interaction takes no parameters (\"" + text +
                                        "\")");
        }
    } else if (lower == "tap") {
        kind = 2;
        if (!parameters.empty()) {
            const std::string prefix = "duration=";
            const std::string lowerParameters = detail::ToLower(parameters);
            double seconds = 0.0;
            bool ok = lowerParameters.rfind(prefix, 0) == 0;
            if (ok) {
                try {
                    size_t used = 0;
                    seconds = std::stod(parameters.substr(prefix.size()), &used);
                    // stod stops at the first character it can't use and accepts "inf", so the
                    // length check rejects "0.3s" and the finite check rejects infinity. Text that
                    // is no number at all throws and ends in the catch below.
                    ok = used == parameters.size() - prefix.size() && std::isfinite(seconds) && seconds > 0.0;
                } catch (const std::exception&) {
                    ok = false;
                }
            }
            if (!ok) throw std::invalid_argument(where + ": bad tap parameters \"" + text + "\"");
            tapTime = seconds;
        }
    } else {
        throw std::invalid_argument(where + ": unknown interaction \"" + text + "\"");
    }
}

}  // namespace

InputAction::InputAction(InputActionMap& map, const InputActionDesc& desc)
    : map(&map),
      name(desc.name),
      type(desc.type),
      expectedControlType(desc.expectedControlType),
      bindingDescs(desc.bindings) {
    const std::string where = "action \"" + map.Name() + "/" + name + "\"";
    if (name.empty()) throw std::invalid_argument("an action of map \"" + map.Name() + "\" has no name");
    // Without a stated control type the action is a Button, unless it is a Value action whose
    // first binding resolves to a two-axis control. Later bindings don't influence the choice;
    // they must fit it or the loop below throws.
    if (expectedControlType.empty()) {
        expectedControlType = "Button";
        if (type == InputActionType::Value && !desc.bindings.empty() &&
            detail::ResolveControlPath(desc.bindings.front().path).kind == detail::ControlKind::Vector2) {
            expectedControlType = "Vector2";
        }
    }
    // The comparison ignores case, but the stored name gets one fixed spelling, so
    // ExpectedControlType returns exactly "Vector2" or "Button".
    if (detail::EqualsIgnoreCase(expectedControlType, "Vector2")) {
        expectedControlType = "Vector2";
        isVector = true;
    } else if (detail::EqualsIgnoreCase(expectedControlType, "Button")) {
        expectedControlType = "Button";
    } else {
        throw std::invalid_argument(where + ": unsupported expected control type \"" + expectedControlType +
                                    "\"");
    }
    if (isVector && type == InputActionType::Button) {
        throw std::invalid_argument(where + ": a button action cannot expect a Vector2 control");
    }
    for (const InputBindingDesc& b : desc.bindings) {
        const std::string bindingWhere = where + ", binding \"" + b.path + "\"";
        Binding binding;
        binding.matcher = detail::ResolveControlPath(b.path);
        const auto expected = isVector ? detail::ControlKind::Vector2 : detail::ControlKind::Button;
        if (binding.matcher.kind != expected) {
            throw std::invalid_argument(bindingWhere + ": the control is not a " + expectedControlType);
        }
        int kind = 0;
        // Interactions on the binding replace those of the action rather than adding to them. A
        // vector action therefore also fails here when it merely inherits an interaction from its
        // own description.
        ParseInteraction(b.interactions.empty() ? desc.interactions : b.interactions, bindingWhere, kind,
                         binding.tapTime);
        binding.interaction = static_cast<Interaction>(kind);
        if (isVector && binding.interaction != Interaction::None) {
            throw std::invalid_argument(bindingWhere + ": interactions need a button control");
        }
        binding.groups = SplitGroups(b.groups);
        bindings.push_back(std::move(binding));
    }
}

bool InputAction::WasPerformedThisFrame() const {
    // Comparing update numbers means no flag has to be cleared each frame; -1 stands for an action
    // that has not performed yet.
    return performedUpdate >= 0 && performedUpdate == map->UpdateCount();
}

double InputAction::TapTimeOf(const Binding& binding) const {
    if (binding.tapTime > 0.0) return binding.tapTime;
    // The shared default is read at each call, so a changed value also applies to a tap already in
    // progress. The fixed 0.2 serves once the hub no longer exists.
    if (auto hub = map->Asset().hub.lock()) return hub->tapTime;
    return 0.2;
}

InputCallbackContext InputAction::MakeContext(InputActionPhase contextPhase, double time) const {
    CallbackContext context;
    context.action = this;
    context.phase = contextPhase;
    context.value = value;
    context.isVector = isVector;
    context.time = time;
    context.startTime = startTime;
    // With no active binding the control, device and interaction stay at their defaults, as when
    // ReadValue is called on a waiting action.
    if (activeBinding >= 0) {
        switch (bindings[static_cast<size_t>(activeBinding)].interaction) {
            case Interaction::None:
                break;
            case Interaction::Press:
                context.interaction = "press";
                break;
            case Interaction::Tap:
                context.interaction = "tap";
                break;
        }
        context.control = &detail::ControlPath(activeControl);
        context.device = activeControl.device;
    }
    return context;
}

bool InputAction::Enter(InputActionPhase next, double time) {
    phase = next;
    lastTime = time;
    // Remembers this transition. If a handler disables the action, Reset raises the counter again
    // and the final comparison returns false.
    const std::uint64_t mine = ++generation;
    // Set before the event is raised, so a handler that asks WasPerformedThisFrame already gets
    // true.
    if (next == InputActionPhase::Performed) performedUpdate = map->UpdateCount();
    Event<const CallbackContext&>* event = next == InputActionPhase::Started     ? &started
                                           : next == InputActionPhase::Performed ? &performed
                                           : next == InputActionPhase::Canceled  ? &canceled
                                                                                 : nullptr;
    if (event != nullptr && event->HandlerCount() > 0) {
        const CallbackContext context = MakeContext(next, time);
        try {
            event->Raise(context);
        } catch (...) {
            // One failing handler must not leave the action stuck in a phase or cost the others their events.
            Log::Exception(std::current_exception());
        }
    }
    return generation == mine;
}

void InputAction::Reset(InputActionPhase next) {
    phase = next;
    ++generation;
    activeBinding = -1;
    // A button falls back to released, while a vector keeps its last value across disabling and
    // enabling.
    if (!isVector) value = glm::vec2(0.0f);
}

void InputAction::Enable() {
    if (phase == InputActionPhase::Disabled) Reset(InputActionPhase::Waiting);
}

void InputAction::Disable(double time) {
    if (phase == InputActionPhase::Disabled) return;
    // A call from within a Canceled handler finds the phase Canceled and skips this block, so the
    // event isn't raised twice. It goes straight to Disabled, and the outer Enter then returns
    // false, which keeps its caller from resetting to Waiting.
    if (phase == InputActionPhase::Started || phase == InputActionPhase::Performed) {
        if (!isVector) value = glm::vec2(0.0f);
        if (!Enter(InputActionPhase::Canceled, time)) return;
    }
    Reset(InputActionPhase::Disabled);
}

void InputAction::Process(const detail::ControlChange& change, double time, const std::string* mask) {
    for (size_t i = 0; i < bindings.size(); ++i) {
        const Binding& binding = bindings[i];
        if (!binding.matcher.Matches(change.control)) continue;
        if (mask != nullptr) {
            bool inGroup = false;
            // Under a mask a binding needs at least one matching group, so one without groups is
            // skipped. A null mask lets every binding through.
            for (const std::string& g : binding.groups)
                inGroup = inGroup || detail::EqualsIgnoreCase(g, *mask);
            if (!inGroup) continue;
        }
        ProcessBinding(i, change, time);
        // A handler may have disabled the action, and the remaining bindings must not drive it
        // after that.
        if (phase == InputActionPhase::Disabled) return;
    }
}

void InputAction::ProcessBinding(size_t index, const detail::ControlChange& change, double time) {
    const int bindingIndex = static_cast<int>(index);
    if (isVector) {
        value = change.value;
        // Only the first change after enabling raises Started. From then on each change raises
        // Performed, and the binding and control of the latest change become the active ones.
        if (phase == InputActionPhase::Waiting) {
            activeBinding = bindingIndex;
            activeControl = change.control;
            startTime = time;
            if (!Enter(InputActionPhase::Started, time)) return;
        }
        activeBinding = bindingIndex;
        activeControl = change.control;
        Enter(InputActionPhase::Performed, time);
        return;
    }

    const bool pressed = change.value.x >= 0.5f;
    const Binding& binding = bindings[index];
    if (phase == InputActionPhase::Waiting) {
        if (!pressed) return;  // a release of a press that began before the action was enabled
        activeBinding = bindingIndex;
        activeControl = change.control;
        startTime = time;
        value = glm::vec2(1.0f, 0.0f);
        if (!Enter(InputActionPhase::Started, time)) return;
        // A tap can't be judged until its release, so it stays in Started; other bindings perform
        // at once.
        if (binding.interaction != Interaction::Tap) Enter(InputActionPhase::Performed, time);
        return;
    }
    // Only the control and binding that began the press can end it: with A held, pressing and
    // releasing B does nothing, and releasing A ends the action. This also keeps a second binding
    // to the same control from reacting twice.
    if (activeBinding != bindingIndex || !(activeControl == change.control) || pressed) return;

    value = glm::vec2(0.0f);
    if (binding.interaction == Interaction::Tap) {
        // With a tap time of 0.2, a press at 10.0 released at 10.15 performs and returns to
        // Waiting without Canceled. A release at 10.3 falls through to Canceled, unless Tick has
        // already ended the tap.
        if (time - startTime <= TapTimeOf(binding)) {
            if (Enter(InputActionPhase::Performed, time)) Reset(InputActionPhase::Waiting);
            return;
        }
    }
    if (Enter(InputActionPhase::Canceled, time)) Reset(InputActionPhase::Waiting);
}

void InputAction::Tick(double now) {
    if (phase != InputActionPhase::Started || activeBinding < 0) return;
    const Binding& binding = bindings[static_cast<size_t>(activeBinding)];
    // The limit itself still counts as a tap, as it does on release. After this cancel the action
    // is Waiting, so the later release of the held control is ignored.
    if (binding.interaction != Interaction::Tap || now - startTime <= TapTimeOf(binding)) return;
    if (Enter(InputActionPhase::Canceled, now)) Reset(InputActionPhase::Waiting);
}

// Context -------------------------------------------------------------------------------------------------

std::string_view InputActionPhaseName(InputActionPhase phase) {
    switch (phase) {
        case InputActionPhase::Disabled:
            return "Disabled";
        case InputActionPhase::Waiting:
            return "Waiting";
        case InputActionPhase::Started:
            return "Started";
        case InputActionPhase::Performed:
            return "Performed";
        case InputActionPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

glm::vec2 InputCallbackContext::ReadVector2() const {
    if (!isVector) {
        throw std::logic_error("ReadValue<glm::vec2> on the Button action \"" + action->Name() + "\"");
    }
    return value;
}

float InputCallbackContext::ReadFloat() const {
    if (isVector) throw std::logic_error("ReadValue<float> on the Vector2 action \"" + action->Name() + "\"");
    return value.x;
}

bool InputCallbackContext::ReadValueAsButton() const {
    // Unlike the two readers above, this doesn't throw for a vector action but returns false.
    return !isVector && value.x >= 0.5f;
}

const std::string& InputCallbackContext::Control() const {
    // Static, so the returned reference stays valid when the context has no control.
    static const std::string none;
    return control != nullptr ? *control : none;
}

}  // namespace engine
