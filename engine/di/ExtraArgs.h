#pragma once
// Extra arguments offered to one object's creation, matched to its injected members by type: each member
// takes the first not-yet-used argument whose type equals the member's type (or one of the types listed
// for the argument in BasesOf<T>). Used by command sequences to hand a signal's fields to its commands.
#include <memory>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/base/TypeName.h"
#include "engine/di/Inject.h"

namespace engine::di {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

class ExtraArgs {
public:
    struct Arg {
        std::type_index type;
        std::string_view typeName;
        std::shared_ptr<void> value;
        /// The same object seen as each declared base type (pointer already adjusted).
        std::vector<std::pair<std::type_index, std::shared_ptr<void>>> asBases;
    };

    /// Offers the object `value` points to (keeps a reference).
    template <class T>
    void Add(std::shared_ptr<T> value) {
        Arg arg{typeid(T), TypeName<T>(), std::static_pointer_cast<void>(value), {}};
        AddBases(arg, value, typename BasesOf<T>::type{});
        args.push_back(std::move(arg));
    }

    /// Offers a copy of `value`; a shared_ptr is offered as the object it points to.
    template <class T>
    void AddValue(T value) {
        if constexpr (IsSharedPtr<T>::value) {
            Add(std::move(value));
        } else {
            Add(std::make_shared<T>(std::move(value)));
        }
    }

    size_t Size() const { return args.size(); }
    const std::vector<Arg>& Args() const { return args; }

private:
    template <class T, class... B>
    static void AddBases(Arg& arg, const std::shared_ptr<T>& value, TypeList<B...>) {
        (arg.asBases.emplace_back(typeid(B),
                                  std::static_pointer_cast<void>(std::static_pointer_cast<B>(value))),
         ...);
    }

    std::vector<Arg> args;
};

/// Tracks which extra arguments one creation has used up.
class ArgMatcher {
public:
    explicit ArgMatcher(const ExtraArgs* args) : args(args), used(args ? args->Size() : 0, false) {}

    /// The first unused argument matching `type`, marking it used; nullptr when none matches.
    std::shared_ptr<void> Take(std::type_index type) {
        if (!args) return nullptr;
        const auto& list = args->Args();
        for (size_t i = 0; i < list.size(); ++i) {
            if (used[i]) continue;
            if (list[i].type == type) {
                used[i] = true;
                return list[i].value;
            }
            for (const auto& [base, value] : list[i].asBases) {
                if (base == type) {
                    used[i] = true;
                    return value;
                }
            }
        }
        return nullptr;
    }

    /// Whether some argument could match `type` (ignores use; for validation).
    static bool CouldMatch(const ExtraArgs* args, std::type_index type) {
        if (!args) return false;
        for (const auto& a : args->Args()) {
            if (a.type == type) return true;
            for (const auto& b : a.asBases)
                if (b.first == type) return true;
        }
        return false;
    }

private:
    const ExtraArgs* args;
    std::vector<bool> used;
};

}  // namespace engine::di
