/*
 * Keeps one run's settings and passes pause and quit notices to subscribers. Quit only records the
 * request and its code; NotifyQuitting is the separate step that raises the event and ends play.
 * Exceptions that leave either event are logged here instead of reaching the caller.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/base/Log.h"

#ifndef DROWSEL_VERSION
#define DROWSEL_VERSION "0.0.0"
#endif

namespace engine {

Application::Application() : persistentDataPath(DefaultPersistentDataPath()), version(DROWSEL_VERSION) {}

std::filesystem::path Application::DefaultPersistentDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG asks to ignore relative values.
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "drowsel";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "drowsel";
    }
    return std::filesystem::path("drowsel-data");
}

void Application::Quit(int code) {
    if (quitRequested) return;
    quitRequested = true;
    exitCode = code;
}

void Application::NotifyPause(bool isPaused) {
    if (paused == isPaused) return;
    paused = isPaused;
    try {
        pause.Raise(isPaused);
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

void Application::NotifyQuitting() {
    if (quitNotified) return;
    // Set before raising, so a handler that calls NotifyQuitting again returns at once.
    quitNotified = true;
    try {
        quitting.Raise();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    // Cleared after the handlers, so IsPlaying() does not change under them.
    playing = false;
}

}  // namespace engine
