#pragma once
// Test helper: a component that writes every lifecycle call into a shared journal as "label.Method",
// and can run an extra action at any of them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace core_tests {

struct Journal {
    std::vector<std::string> events;
    void Add(std::string e) { events.push_back(std::move(e)); }
    /// Events joined by spaces, optionally only those containing `filter`.
    std::string Text(const std::string& filter = "") const {
        std::string out;
        for (const auto& e : events) {
            if (!filter.empty() && e.find(filter) == std::string::npos) continue;
            if (!out.empty()) out += ' ';
            out += e;
        }
        return out;
    }
    void Clear() { events.clear(); }
};

class Recorder : public engine::Component {
public:
    Recorder(Journal& journal, std::string label) : journal(journal), label(std::move(label)) {}
    /// Runs `action` when `method` ("Awake", "Update", ...) is called, after journaling it.
    Recorder& On(const std::string& method, std::function<void(Recorder&)> action) {
        actions[method] = std::move(action);
        return *this;
    }
    const std::string& Label() const { return label; }

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const std::string& method) {
        journal.Add(label + "." + method);
        auto it = actions.find(method);
        if (it != actions.end()) it->second(*this);
    }
    Journal& journal;
    std::string label;
    std::map<std::string, std::function<void(Recorder&)>> actions;
};

}  // namespace core_tests
