#pragma once
// The engine's log facade: information, warning, error and exception levels over spdlog.
// Texts keep the system's rich-text colour tags; the console sink renders them as terminal
// colours when it writes to a terminal and leaves them as text otherwise. Thread-safe.
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

/// One written log line, as sinks receive it.
struct LogRecord {
    LogLevel level;
    std::string text;
};

/// Receives every record; called under the log's lock, from whichever thread logged.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogRecord& record) = 0;
};

/// Keeps every record in memory; tests read it to check the system's exact texts.
class CapturingSink final : public ILogSink {
public:
    void Write(const LogRecord& record) override;
    /// A copy of every record so far, in order.
    std::vector<LogRecord> Records() const;
    /// Texts of the records of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    /// True when some record's text contains `fragment`.
    bool Contains(std::string_view fragment) const;
    /// True when some record of `level` has exactly the text `text`.
    bool Has(LogLevel level, std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<LogRecord> records;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    /// Logs a failure with its full description: type name, message and nested causes.
    static void Exception(const std::exception_ptr& error);
    static void Exception(const std::exception& error);

    template <class... A>
    static void InfoF(fmt::format_string<A...> f, A&&... args) {
        Info(fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void WarningF(fmt::format_string<A...> f, A&&... args) {
        Warning(fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void ErrorF(fmt::format_string<A...> f, A&&... args) {
        Error(fmt::format(f, std::forward<A>(args)...));
    }

    static void Write(LogLevel level, std::string_view text);

    /// Adds a sink; the same pointer removes it again. Keeps a reference until removed.
    static void AddSink(std::shared_ptr<ILogSink> sink);
    static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
    /// Console output on or off (on by default); colour tags become terminal colours when stderr is a tty.
    static void SetConsole(bool enabled);
    /// Also writes every line to `path` (appending); an empty path stops file logging. With `maxBytes`, the
    /// file never grows past about that size: it then becomes "<path>.1" (the older ones "<path>.2" ...,
    /// up to `keptFiles` of them, the oldest dropped) and a new file begins; also when it opens.
    static void SetFile(const std::string& path, std::uintmax_t maxBytes = 0, int keptFiles = 0);
    /// Lowest level the console prints (files and sinks get everything).
    static void SetConsoleLevel(LogLevel level);

    /// The full description of a failure, as the exception log writes it.
    static std::string Describe(const std::exception_ptr& error);
};

/// Replaces "<color=NAME>"/"</color>"/"<b>"/"</b>" tags by ANSI sequences (ansi=true) or removes them.
std::string RenderRichText(std::string_view text, bool ansi);

}  // namespace engine
