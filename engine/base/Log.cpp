#include "engine/base/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/base/TypeName.h"

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<ILogSink>> sinks;
    bool console = true;
    bool ansi = isatty(fileno(stderr)) != 0;
    LogLevel consoleLevel = LogLevel::Info;
    std::ofstream file;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "?";
}

const char* AnsiFor(std::string_view colour) {
    if (colour == "green") return "\x1b[32m";
    if (colour == "red") return "\x1b[31m";
    if (colour == "yellow") return "\x1b[33m";
    if (colour == "cyan") return "\x1b[36m";
    if (colour == "blue") return "\x1b[34m";
    if (colour == "magenta") return "\x1b[35m";
    if (colour == "white") return "\x1b[37m";
    if (colour == "grey" || colour == "gray") return "\x1b[90m";
    return "\x1b[39m";
}

void DescribeInto(std::string& out, const std::exception_ptr& error, int depth) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (depth > 0) out += "\n ---> ";
        out += Demangle(typeid(e));
        out += ": ";
        out += e.what();
        try {
            std::rethrow_if_nested(e);
        } catch (...) {
            DescribeInto(out, std::current_exception(), depth + 1);
        }
    } catch (...) {
        if (depth > 0) out += "\n ---> ";
        out += "unknown exception";
    }
}

}  // namespace

std::string RenderRichText(std::string_view text, bool ansi) {
    std::string out;
    out.reserve(text.size() + 16);
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            auto close = text.find('>', i);
            if (close != std::string_view::npos) {
                auto tag = text.substr(i + 1, close - i - 1);
                if (tag.starts_with("color=")) {
                    if (ansi) out += AnsiFor(tag.substr(6));
                    i = close + 1;
                    continue;
                }
                if (tag == "/color" || tag == "/b") {
                    if (ansi) out += "\x1b[0m";
                    i = close + 1;
                    continue;
                }
                if (tag == "b") {
                    if (ansi) out += "\x1b[1m";
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

void CapturingSink::Write(const LogRecord& record) {
    std::lock_guard lock(mutex);
    records.push_back(record);
}

std::vector<LogRecord> CapturingSink::Records() const {
    std::lock_guard lock(mutex);
    return records;
}

std::vector<std::string> CapturingSink::Texts(LogLevel level) const {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const auto& r : records)
        if (r.level == level) out.push_back(r.text);
    return out;
}

bool CapturingSink::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex);
    return std::any_of(records.begin(), records.end(),
                       [&](const LogRecord& r) { return r.text.find(fragment) != std::string::npos; });
}

bool CapturingSink::Has(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex);
    return std::any_of(records.begin(), records.end(),
                       [&](const LogRecord& r) { return r.level == level && r.text == text; });
}

void CapturingSink::Clear() {
    std::lock_guard lock(mutex);
    records.clear();
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    LogRecord record{level, std::string(text)};
    if (s.console && level >= s.consoleLevel) {
        auto line = RenderRichText(text, s.ansi);
        if (level == LogLevel::Info) {
            std::fprintf(stderr, "%s\n", line.c_str());
        } else {
            std::fprintf(stderr, "[%s] %s\n", LevelTag(level), line.c_str());
        }
    }
    if (s.file.is_open()) {
        s.file << "[" << LevelTag(level) << "] " << text << "\n";
        s.file.flush();
    }
    for (auto& sink : s.sinks) sink->Write(record);
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::Exception(const std::exception_ptr& error) {
    Write(LogLevel::Exception, Describe(error));
}
void Log::Exception(const std::exception& error) {
    std::string out = Demangle(typeid(error)) + ": " + error.what();
    try {
        std::rethrow_if_nested(error);
    } catch (...) {
        DescribeInto(out, std::current_exception(), 1);
    }
    Write(LogLevel::Exception, out);
}

std::string Log::Describe(const std::exception_ptr& error) {
    std::string out;
    DescribeInto(out, error, 0);
    return out;
}

void Log::AddSink(std::shared_ptr<ILogSink> sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase(s.sinks, sink);
}

void Log::SetConsole(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

void Log::SetConsoleLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

}  // namespace engine
