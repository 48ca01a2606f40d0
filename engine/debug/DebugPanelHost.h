#pragma once
// The in-game debug panel host (development builds): a floating debug button that opens a panel with one
// tab per page, drawn with Dear ImGui over the game. Pages are plain draw callbacks added by whoever owns the
// debug content. Main thread only; needs the window's GL context to be current.
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

class Engine;

class DebugPanelHost {
public:
    /// Starts Dear ImGui on the SDL window and its GL context (both kept by reference).
    DebugPanelHost(SDL_Window* window, void* glContext);
    ~DebugPanelHost();
    DebugPanelHost(const DebugPanelHost&) = delete;
    DebugPanelHost& operator=(const DebugPanelHost&) = delete;

    /// Adds a page; pages show as tabs in the order they were added.
    void AddPage(std::string name, std::function<void()> draw);
    /// Removes the pages named `name` (their draw callbacks are destroyed now).
    void RemovePage(const std::string& name);
    /// Lets the panel see an SDL event first; true when the panel took it (the game should ignore it).
    bool ProcessEvent(const SDL_Event& event);
    /// Draws the button and, when open, the panel, over whatever the frame drew. Call after the scene's draw.
    void Render();

    /// The built-in "Options" page values.
    bool IsOpen() const { return open; }
    void SetOpen(bool value) { open = value; }
    float PanelAlpha() const { return panelAlpha; }
    bool ButtonVisible() const { return buttonVisible; }

    /// Adds the built-in "Options" page: "Time Scale", "Panel alpha", "Visible debug button".
    void AddOptionsPage(Engine& engine);

private:
    struct Page {
        std::string name;
        std::function<void()> draw;
    };
    std::vector<Page> pages;
    bool open = false;
    bool buttonVisible = true;
    float panelAlpha = 0.9f;
};

}  // namespace engine
