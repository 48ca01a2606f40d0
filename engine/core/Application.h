#pragma once
// Application-wide settings and notifications of one run: frame-rate and background policy, the
// persistent data folder, the version text, pause and quit. Runners read the policies and raise the
// notifications; game code subscribes. Main thread only.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

/// Settings read by the runners and pause/quit notifications.
class Application {
public:
    Application();

    /// Frames per second the window runner aims at; -1 (default) means the display's rate. Ignored by the
    /// headless runner.
    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    /// Whether the window runner keeps running frames while the window is in the background.
    bool RunInBackground() const { return runInBackground; }
    void SetRunInBackground(bool value) { runInBackground = value; }

    /// Folder for the run's files (saves, preferences). Defaults to DefaultPersistentDataPath(); the
    /// folder is not created by reading this.
    const std::filesystem::path& PersistentDataPath() const { return persistentDataPath; }
    void SetPersistentDataPath(std::filesystem::path path) { persistentDataPath = std::move(path); }
    /// $XDG_DATA_HOME/drowsel, or ~/.local/share/drowsel, or ./drowsel-data without a home folder.
    static std::filesystem::path DefaultPersistentDataPath();

    /// The application's version text (the build's project version unless set).
    const std::string& Version() const { return version; }
    void SetVersion(std::string value) { version = std::move(value); }

    /// True from the first frame until the quitting notification.
    bool IsPlaying() const { return playing; }
    /// True between NotifyPause(true) and NotifyPause(false).
    bool IsPaused() const { return paused; }

    /// `handler(paused)` on every pause change. Handlers run in subscription order.
    Subscription OnPause(std::function<void(bool paused)> handler) {
        return pause.Subscribe(std::move(handler));
    }
    /// `handler()` once, when the application quits.
    Subscription OnQuitting(std::function<void()> handler) { return quitting.Subscribe(std::move(handler)); }

    /// Asks the runner to stop after the current frame and exit with `exitCode`; the first request wins.
    void Quit(int exitCode = 0);
    /// True once Quit was called.
    bool QuitRequested() const { return quitRequested; }
    /// The exit code asked for (0 without a request).
    int ExitCode() const { return exitCode; }

    /// Runner side: the application went to the background (true) or came back (false). Raises OnPause
    /// only on a change.
    void NotifyPause(bool isPaused);
    /// Runner side: the application is about to stop. Raises OnQuitting the first time only.
    void NotifyQuitting();
    /// Runner side: frames have started running.
    void NotifyPlaying() { playing = true; }

private:
    int targetFrameRate = -1;
    bool runInBackground = false;
    std::filesystem::path persistentDataPath;
    std::string version;
    bool playing = false;
    bool paused = false;
    bool quitRequested = false;
    bool quitNotified = false;
    int exitCode = 0;
    Event<bool> pause;
    Event<> quitting;
};

}  // namespace engine
