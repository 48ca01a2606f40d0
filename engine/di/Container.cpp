/*
 * Keeps bindings as statements, each offering one object under one or more contracts, and answers
 * requests by type and id. Lookups end in Provide, which reuses or creates the object and
 * remembers the converted pointer. Complete builds the eager objects and then initializes them,
 * Tick and LateTick visit existing instances in binding order, and Dispose goes through them
 * backwards. Withdrawn statements stay in the lists and are skipped, so stored positions remain
 * valid.
 */
#include "engine/di/Container.h"

#include <algorithm>
#include <unordered_set>

#include "engine/base/Log.h"

#include <atomic>

namespace engine::di {

void detail::ThrowUnboundLazy(std::string_view typeName) {
    throw ResolutionException("Lazy handle of '" + std::string(typeName) + "' used before injection");
}

size_t detail::NextTypeNumber() {
    // Numbers run densely from 0 across the process, which lets byNumber use them as vector
    // indexes; the atomic keeps them distinct between threads.
    static std::atomic<size_t> next{0};
    return next++;
}

Container::~Container() {
    try {
        // An exception leaving a destructor would end the program, so whatever escapes Dispose is
        // logged here instead.
        Dispose();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

std::shared_ptr<detail::Statement> Container::NewStatement(std::vector<detail::ContractInfo> contracts) {
    auto statement = std::make_shared<detail::Statement>();
    statement->contracts = std::move(contracts);
    statement->order = static_cast<int>(statements.size());
    for (size_t i = 0; i < statement->contracts.size(); ++i) {
        const auto& contract = statement->contracts[i];
        // The index holds raw pointers; the shared pointer pushed into statements below keeps
        // their target alive.
        index[contract.type].emplace_back(statement.get(), i);
        // The table grows to the highest number seen: contract number 7 on an empty table makes 8
        // slots, the unused ones left empty.
        if (contract.number >= byNumber.size()) byNumber.resize(contract.number + 1);
        byNumber[contract.number].emplace_back(statement.get(), i);
    }
    statements.push_back(statement);
    return statement;
}

std::vector<std::pair<detail::Statement*, const detail::ContractInfo*>> Container::Find(
    std::type_index type, std::string_view id) const {
    // Matches are copied out, so ResolveAllKey can run factories that add bindings without
    // disturbing its own loop.
    std::vector<std::pair<detail::Statement*, const detail::ContractInfo*>> out;
    auto it = index.find(type);
    if (it == index.end()) return out;
    for (auto [statement, i] : it->second) {
        if (statement->withdrawn || statement->id != id) continue;
        out.emplace_back(statement, &statement->contracts[i]);
    }
    return out;
}

std::pair<detail::Statement*, detail::ContractInfo*> Container::FindOne(std::type_index type,
                                                                        std::string_view id,
                                                                        size_t& count) const {
    count = 0;
    std::pair<detail::Statement*, detail::ContractInfo*> first{nullptr, nullptr};
    auto it = index.find(type);
    if (it == index.end()) return first;
    for (auto [statement, i] : it->second) {
        if (statement->withdrawn || statement->id != id) continue;
        // Counting goes on past the first match, because callers accept the pair only when count
        // ends at 1.
        if (count++ == 0) first = {statement, &statement->contracts[i]};
    }
    return first;
}

size_t Container::CountBindings(std::type_index type, std::string_view id) const {
    return Find(type, id).size();
}

std::string Container::Chain() const {
    std::string chain;
    // Walks from the innermost name outwards: entering A and then B gives "B <- A".
    for (auto it = resolving.rbegin(); it != resolving.rend(); ++it) {
        chain += chain.empty() ? "" : " <- ";
        chain += *it;
    }
    return chain;
}

void Container::Enter(std::string_view name) {
    // Checked before the push, so 65 names fit and the next one throws; a throwing Enter leaves
    // nothing for Leave to pop.
    if (resolving.size() > 64)
        throw ResolutionException("Dependency chain too deep (circular dependency?): " + Chain());
    resolving.push_back(name);
}

void Container::Leave() {
    resolving.pop_back();
}

std::shared_ptr<void> Container::Provide(detail::Statement& s, detail::ContractInfo& contract) {
    // The cache is per contract, while s.instance is shared by the whole statement: two contracts
    // of a single binding hold separately converted pointers to one object. Transient results are
    // never cached.
    if (contract.cached) return contract.cached;
    if (s.scope == Scope::Instance) return contract.cached = contract.fromConcrete(s.instance);
    if (!s.create)
        throw BindingException("Binding of '" + std::string(contract.name) +
                               "' has nothing to create: add To<T>(), FromInstance or FromMethod");
    if (s.scope == Scope::Transient) return contract.fromConcrete(s.create(*this));
    // Single (also the default when no scope was given).
    if (!s.instance) {
        // The name of an object under construction is on the resolving stack, so meeting it again
        // here means its own creation asked for it. Transient bindings have already returned above
        // and skip this check.
        if (std::find(resolving.begin(), resolving.end(), s.concreteName) != resolving.end())
            throw ResolutionException("Circular dependency while creating '" + std::string(s.concreteName) +
                                      "': " + Chain());
        auto created = s.create(*this);
        if (!created)
            throw ResolutionException("Factory of '" + std::string(contract.name) + "' returned no object");
        // Stored only after the factory succeeds, so after a throw the next request tries again.
        s.instance = std::move(created);
        // A single created after completion still gets its initialization step.
        if (completed && s.asInitializable && !s.initialized) {
            if (auto* init = s.asInitializable(s.instance.get())) {
                // Set before the call, so Initialize runs at most once even if it throws or
                // resolves this same binding.
                s.initialized = true;
                init->Initialize();
            }
        }
    }
    return contract.cached = contract.fromConcrete(s.instance);
}

std::shared_ptr<void> Container::ResolveKey(std::type_index type, std::string_view typeName,
                                            std::string_view id, bool optional) {
    size_t count = 0;
    auto [statement, contract] = FindOne(type, id, count);
    if (count == 1) return Provide(*statement, *contract);
    if (count == 0) {
        // Optional excuses only a missing binding; several matches still throw below.
        if (optional) return nullptr;
        std::string message = "Unable to resolve '" + std::string(typeName) + "'";
        if (!id.empty()) message += " with id '" + std::string(id) + "'";
        if (!resolving.empty()) message += " while building " + Chain();
        throw ResolutionException(message);
    }
    std::string message = "Found " + std::to_string(count) + " bindings of '" + std::string(typeName) +
                          "' where one was expected";
    if (!resolving.empty()) message += " while building " + Chain();
    throw ResolutionException(message);
}

std::shared_ptr<void> Container::ResolveNumber(size_t number, std::type_index type, std::string_view typeName,
                                               std::string_view id, bool optional) {
    // Fast path: a vector index replaces the hash lookup. It answers only for exactly one live
    // match; none or several, or a number beyond the table, fall through.
    if (number < byNumber.size()) {
        detail::Statement* only = nullptr;
        size_t contractIndex = 0;
        size_t count = 0;
        for (auto [statement, i] : byNumber[number]) {
            if (statement->withdrawn || statement->id != id) continue;
            if (count++ == 0) {
                only = statement;
                contractIndex = i;
            }
        }
        if (count == 1) return Provide(*only, only->contracts[contractIndex]);
    }
    return ResolveKey(type, typeName, id, optional);  // the slow path words the failure
}

std::vector<std::shared_ptr<void>> Container::ResolveAllKey(std::type_index type, std::string_view id) {
    std::vector<std::shared_ptr<void>> out;
    // Results follow binding order, and the list is empty when nothing matches. The cast is needed
    // because Provide writes the contract's cache.
    for (auto [statement, contract] : Find(type, id))
        out.push_back(Provide(*statement, const_cast<detail::ContractInfo&>(*contract)));
    return out;
}

void Container::Complete() {
    if (completed) throw BindingException("Container completed twice");
    // Statements may be added while eager objects are created (e.g. views registering themselves).
    for (size_t i = 0; i < statements.size(); ++i) {
        // A copy, not a reference: creating an object may append to statements and move its
        // elements.
        auto s = statements[i];
        if (s->withdrawn || !s->eager || s->scope == Scope::Transient || s->contracts.empty()) continue;
        Provide(*s, s->contracts.front());  // creates the shared instance for every contract
    }
    // Set between the passes. Until here Provide leaves initialization alone, so every eager
    // object exists before the first Initialize of the second pass. From here on, a single object
    // first created inside someone's Initialize is initialized at once by Provide, and its flag
    // makes this loop pass over it.
    completed = true;
    for (size_t i = 0; i < statements.size(); ++i) {
        auto s = statements[i];
        if (s->withdrawn || !s->instance || s->initialized || !s->asInitializable) continue;
        if (auto* init = s->asInitializable(s->instance.get())) {
            s->initialized = true;
            init->Initialize();
        }
    }
}

void Container::Tick() {
    for (size_t i = 0; i < statements.size(); ++i) {
        auto& s = statements[i];
        if (s->withdrawn || !s->instance || !s->asTickable) continue;
        // Tick may add bindings: the loop rereads the size, and s is not used after the call
        // because growth could invalidate the reference.
        if (auto* t = s->asTickable(s->instance.get())) t->Tick();
    }
}

void Container::LateTick() {
    for (size_t i = 0; i < statements.size(); ++i) {
        auto& s = statements[i];
        // Objects not created yet are passed over, never created just to be ticked.
        if (s->withdrawn || !s->instance || !s->asLateTickable) continue;
        if (auto* t = s->asLateTickable(s->instance.get())) t->LateTick();
    }
}

void Container::Dispose() {
    if (disposed) return;
    // Set first, so a repeated or nested call returns at once.
    disposed = true;
    // Reverse binding order, which can differ from the order in which objects were created.
    for (auto it = statements.rbegin(); it != statements.rend(); ++it) {
        auto& s = *it;
        if (s->withdrawn || !s->instance || !s->asDisposable) continue;
        if (auto* d = s->asDisposable(s->instance.get())) {
            // Caught per object, so one failure does not keep the rest from being disposed.
            try {
                d->Dispose();
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
    }
}

void Container::ValidateType(const TypeInfo& type, const ExtraArgs* args, const std::string& chain,
                             ValidationReport& report) {
    // Holds the types on the current path only. Meeting one again ends that branch, which stops
    // endless recursion on cycles; erasing it on the way out lets the same type be checked again
    // through another path.
    std::unordered_set<std::type_index> visiting;
    std::function<void(const TypeInfo&, const ExtraArgs*, const std::string&)> walk =
        [&](const TypeInfo& t, const ExtraArgs* a, const std::string& path) {
            if (!visiting.insert(t.type).second) return;
            for (const auto& dep : t.dependencies()) {
                // Extra arguments can satisfy a dependency of the starting type only, as the
                // nested walks pass null.
                if (a && ArgMatcher::CouldMatch(a, dep.type)) continue;
                auto found = Find(dep.type, dep.id);
                if (found.empty()) {
                    if (dep.optional) continue;
                    std::string line = "Unable to resolve '" + std::string(dep.typeName) + "'";
                    if (!dep.id.empty()) line += " with id '" + std::string(dep.id) + "'";
                    line += " while building " + std::string(t.name);
                    if (!path.empty()) line += " <- " + path;
                    report.errors.push_back(line);
                    continue;
                }
                if (found.size() > 1 && dep.kind != MemberKind::All) {
                    report.errors.push_back("Found " + std::to_string(found.size()) + " bindings of '" +
                                            std::string(dep.typeName) + "' while building " +
                                            std::string(t.name) + (path.empty() ? "" : " <- " + path));
                    continue;
                }
                for (auto [statement, contract] : found) {
                    (void)contract;
                    // An existing instance, or a binding without a known concrete type, offers no
                    // dependencies to follow.
                    if (statement->scope == Scope::Instance || !statement->concrete) continue;
                    // The path grows at the front: if A needs B and B lacks C, the line reads
                    // "Unable to resolve 'C' while building B <- A".
                    std::string next = std::string(t.name) + (path.empty() ? "" : " <- " + path);
                    walk(*statement->concrete, nullptr, next);
                }
            }
            visiting.erase(t.type);
        };
    walk(type, args, chain);
}

ValidationReport Container::Validate() {
    ValidationReport report;
    for (size_t i = 0; i < statements.size(); ++i) {
        auto s = statements[i];
        if (s->withdrawn) continue;
        if (!s->concrete) {
            if (s->scope != Scope::Instance && !s->create)
                report.errors.push_back("Binding of '" + std::string(s->contracts.front().name) +
                                        "' has nothing to create");
            continue;
        }
        // Objects that already exist need nothing resolved any more.
        if (s->scope == Scope::Instance || s->instance) continue;
        ValidateType(*s->concrete, nullptr, "", report);
    }
    for (auto& validator : validators) validator(*this, report);
    // The same missing dependency is often reached through several bindings; report each line once.
    std::vector<std::string> unique;
    // A linear search instead of a set keeps the lines in the order they were found.
    for (auto& e : report.errors)
        if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(e);
    report.errors = std::move(unique);
    return report;
}

void Registration::Withdraw() {
    // Only marks the statement, which the container keeps in its lists. From then on lookups,
    // ticks and Dispose skip it, so its object gets no Dispose call from the container. Dropping
    // the pointer makes a second Withdraw do nothing.
    if (statement) statement->withdrawn = true;
    statement.reset();
}

}  // namespace engine::di
