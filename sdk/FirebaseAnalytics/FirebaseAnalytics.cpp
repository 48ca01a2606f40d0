#include "sdk/FirebaseAnalytics/FirebaseAnalytics.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace sdk::firebase {

namespace {

std::string Dump(const nlohmann::ordered_json& record) {
    // Event texts come from game code and remote values; a bad UTF-8 byte must not lose the record.
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

FirebaseAnalytics::FirebaseAnalytics(std::filesystem::path outboxFile) : outboxFile(std::move(outboxFile)) {}

void FirebaseAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters) {
        std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
    }
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["event"] = std::string(name);
    record["parameters"] = std::move(values);
    Append(Dump(record));
}

void FirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["userProperty"] = std::string(name);
    record["value"] = std::string(value);
    Append(Dump(record));
}

void FirebaseAnalytics::Append(const std::string& line) {
    std::lock_guard lock(mutex);
    std::ofstream out(outboxFile, std::ios::binary | std::ios::app);
    if (out) {
        // One write per record, so a reader never sees half a line from this process.
        const std::string withEnd = line + "\n";
        out.write(withEnd.data(), static_cast<std::streamsize>(withEnd.size()));
        out.flush();
    }
    if (!out) {
        throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                                "Cannot append to the analytics outbox " + outboxFile.string());
    }
}

}  // namespace sdk::firebase
