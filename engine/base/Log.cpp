/*
 * Sends each record to standard error, an optional size-limited file and the registered sinks, in
 * that order and under one process-wide lock. The level-named calls all end in Write; the
 * exception ones first flatten the chain of nested causes into one text. Console settings, file
 * and sinks share a single state that each setter changes under the same lock, so they may be
 * changed while other threads are logging.
 */
#include "engine/base/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/TypeName.h"

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<ILogSink>> sinks;
    bool console = true;
    // Decided once, when the state is first used; redirecting standard error afterwards does not
    // change it.
    bool ansi = isatty(fileno(stderr)) != 0;
    LogLevel consoleLevel = LogLevel::Info;
    std::ofstream file;
    std::string filePath;
    std::uintmax_t fileSize = 0;
    std::uintmax_t maxFileBytes = 0;
    int keptFiles = 0;
};

LogState& State() {
    // Built on first use, and the language makes that thread-safe, so logging also works from the
    // constructors of other static objects.
    static LogState state;
    return state;
}

// Shifts "<path>.1" ... to "<path>.2" ..., drops the oldest, and moves the file itself to "<path>.1".
void Rotate(LogState& s) {
    // Errors are collected here but not read: a numbered file that does not exist yet, as in the
    // first rotations, simply leaves its step without effect.
    std::error_code ec;
    // An open stream would follow the renamed file and keep writing to the old log, so it is
    // closed first and opened again under the original name at the end.
    if (s.file.is_open()) s.file.close();
    const auto numbered = [&s](int n) { return s.filePath + "." + std::to_string(n); };
    std::filesystem::remove(numbered(s.keptFiles), ec);
    // Runs from the highest number down so each target name is already free. With three kept
    // files, ".3" is removed, ".2" becomes ".3", ".1" becomes ".2", and then the log itself
    // becomes ".1".
    for (int n = s.keptFiles - 1; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    if (s.keptFiles > 0) {
        std::filesystem::rename(s.filePath, numbered(1), ec);
    } else {
        std::filesystem::remove(s.filePath, ec);
    }
    s.file.open(s.filePath, std::ios::app);
    s.fileSize = 0;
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
    // Any other colour name selects the terminal's default foreground, so the tag still disappears
    // from the text.
    return "\x1b[39m";
}

// Appends one exception and then, by recursion, its causes. An exception_ptr can only be inspected
// by rethrowing it, hence the try blocks. Depth 0 starts without an arrow and each cause begins on
// a new line after one. A null pointer adds nothing, and a type not derived from std::exception
// ends the chain.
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
            // Does nothing when the exception carries no cause, which ends the recursion.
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

// Works in one pass: known tags are replaced or dropped, and everything else is copied one
// character at a time, including unknown tags and a "<" that is never closed.
std::string RenderRichText(std::string_view text, bool ansi) {
    std::string out;
    out.reserve(text.size() + 16);
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            auto close = text.find('>', i);
            if (close != std::string_view::npos) {
                // In "1 < 2 <b>" the first "<" yields the candidate " 2 <b", which matches
                // nothing. Only that "<" is copied and the scan moves on by one character, so the
                // real tag is still found.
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

// The log's own lock covers writers only; this one also covers the readers below, which may run
// while another thread logs.
void CapturingSink::Write(const LogRecord& record) {
    std::lock_guard lock(mutex);
    records.push_back(record);
}

std::vector<LogRecord> CapturingSink::Records() const {
    std::lock_guard lock(mutex);
    // The copy is finished before the lock is released, so the caller can go through it while new
    // records arrive.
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
    // Relies on LogLevel being declared in rising order of severity.
    if (s.console && level >= s.consoleLevel) {
        auto line = RenderRichText(text, s.ansi);
        if (level == LogLevel::Info) {
            std::fprintf(stderr, "%s\n", line.c_str());
        } else {
            std::fprintf(stderr, "[%s] %s\n", LevelTag(level), line.c_str());
        }
    }
    if (s.file.is_open()) {
        // Checked before writing, so a record is never split across two files. With a limit of 100
        // and 90 bytes written, a text of 20 gives 110 and rotates first. The level prefix is left
        // out of this test, so the limit is approximate.
        if (s.maxFileBytes > 0 && s.fileSize + text.size() > s.maxFileBytes) Rotate(s);
        s.file << "[" << LevelTag(level) << "] " << text << "\n";
        // Flushed per record, so the lines before a crash have already left the process.
        s.file.flush();
        // The 4 counts the two brackets, the space and the newline: a warning of 10 characters
        // adds 10 + 7 + 4 = 21.
        s.fileSize += text.size() + std::char_traits<char>::length(LevelTag(level)) + 4;
    }
    // Sinks receive the text with its colour tags intact, whatever the console level. The lock is
    // still held and is not recursive, so a sink must not log from its own Write.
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
    // Making an exception_ptr from this reference would copy only the base class and lose the real
    // type. The outermost exception is therefore formatted here, and its causes continue at depth
    // 1, which gives the same layout as Describe.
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
    // Drops every entry with this pointer, so a sink added twice is gone after one call; an
    // unknown pointer changes nothing.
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

void Log::SetFile(const std::string& path, std::uintmax_t maxBytes, int keptFiles) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.filePath = path;
    s.maxFileBytes = maxBytes;
    s.keptFiles = std::max(keptFiles, 0);
    s.fileSize = 0;
    // The stream is already closed here, and Write skips the file while it is not open.
    if (path.empty()) return;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The file is appended to, so its existing content counts towards the limit. For a missing
    // file ec is set and the size stays 0.
    if (!ec) s.fileSize = size;
    // Rotate opens the new file itself, so only the other branch has to.
    if (maxBytes > 0 && s.fileSize >= maxBytes) {
        Rotate(s);
    } else {
        s.file.open(path, std::ios::app);
    }
}

}  // namespace engine
