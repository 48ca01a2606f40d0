/*
 * Provides test doubles whose effects can be read back after the save system has driven them.
 * Recording saveables append "name.Method" to a call list owned by the test, so several of them
 * sharing one list show the order of calls across objects. They also keep the last component and
 * times they were given. The remaining types each depart from the normal path in one way, by
 * throwing, by giving no component or by using an unlisted component type.
 */
#pragma once
// Saveables and a scheduler that record what the save system does to them.
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Saves/ISaveScheduler.h"
#include "framework/Saves/SaveableComponent.h"
#include "framework/Saves/SaveablesRegistry.h"
#include "tests/framework/Saves/SaveTestSupport.h"

namespace saves_test {

using Calls = std::vector<std::string>;

class CountingScheduler final : public corvela::ISaveScheduler {
public:
    // Nothing is saved here and repeated requests are not merged, so the count equals the number
    // of calls.
    void ScheduleSave() override { ++requests; }
    int requests = 0;
};

// A saveable of component C that records what the save system does to it.
template <class C>
class RecordingSaveable : public corvela::SaveableComponent<C> {
public:
    // The call list is kept as a pointer, so it must outlive the saveable. Registry and scheduler
    // may be left out, and are handed to the base in the opposite order.
    RecordingSaveable(std::string name, Calls& calls,
                      std::shared_ptr<corvela::ISaveablesRegistry> registry = nullptr,
                      std::shared_ptr<corvela::ISaveScheduler> scheduler = nullptr)
        : corvela::SaveableComponent<C>(std::move(scheduler), std::move(registry)),
          name(std::move(name)),
          calls(&calls) {}

    // Hands out a fresh copy, so later changes to the state don't reach a component already given
    // away. It leaves no entry in the call list.
    std::shared_ptr<C> Serialize() const override { return std::make_shared<C>(state); }
    void Deserialize(const C& save, Clock::time_point saveTime) override {
        calls->push_back(name + ".Deserialize");
        state = save;
        lastSaveTime = saveTime;
    }
    void OnPostLoad(Clock::duration sinceSave, Clock::time_point) override {
        calls->push_back(name + ".OnPostLoad");
        timeSinceSave = sinceSave;
    }
    // Lets a test trigger the base's request from outside. The base depends on C, so without
    // "this->" the compiler would not look for the name there.
    void Changed() { this->ScheduleSave(); }

    C state{};
    Clock::time_point lastSaveTime{};
    Clock::duration timeSinceSave{};
    // Set by the test before loading; handing it out does not touch the state, which changes here
    // only through Deserialize or the test itself.
    C initial{};

protected:
    C PrepareInitialSave() override {
        calls->push_back(name + ".PrepareInitialSave");
        return initial;
    }

    std::string name;
    Calls* calls;
};

using LevelSaveable = RecordingSaveable<corvela::LevelSave>;
using WalletSaveable = RecordingSaveable<corvela::WalletSave>;
using AdsSaveable = RecordingSaveable<corvela::AdDisableSaveData>;

// Refuses every component it is given.
class FailingAdsSaveable final : public RecordingSaveable<corvela::AdDisableSaveData> {
public:
    using RecordingSaveable::RecordingSaveable;
    // The call is recorded before the throw, so the attempt shows up in the list while state and
    // save time keep their old values.
    void Deserialize(const corvela::AdDisableSaveData&, Clock::time_point) override {
        calls->push_back(name + ".Deserialize");
        throw std::runtime_error("ads state is damaged");
    }
};

// Gives no component when saving.
class SilentLevelSaveable final : public RecordingSaveable<corvela::LevelSave> {
public:
    using RecordingSaveable::RecordingSaveable;
    std::shared_ptr<corvela::LevelSave> Serialize() const override { return nullptr; }
};

// A saveable of a component type that is not in the component table.
class UnlistedSaveable final : public corvela::SaveableComponent<UnlistedSave> {
public:
    std::shared_ptr<UnlistedSave> Serialize() const override { return std::make_shared<UnlistedSave>(); }
    void Deserialize(const UnlistedSave&, Clock::time_point) override {}
};

}  // namespace saves_test
