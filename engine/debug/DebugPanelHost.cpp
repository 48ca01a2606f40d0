/*
 * Runs one Dear ImGui context for the lifetime of the host and draws a small button plus a tabbed
 * panel with it. Events pass through ProcessEvent as they arrive, and Render then builds the
 * widgets, runs the draw callback of the selected tab and issues the GL draw. The button, the
 * panel's close box and SetOpen share one open flag, so they stay in step.
 */
#include "engine/debug/DebugPanelHost.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>

#include "engine/core/Engine.h"

namespace engine {

DebugPanelHost::DebugPanelHost(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 8.0f;
    ImGui::GetStyle().FrameRounding = 6.0f;
    // Both backends attach to the current ImGui context, so they start only after CreateContext.
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

DebugPanelHost::~DebugPanelHost() {
    // Reverse of the constructor: the backends keep their data in the context, which therefore
    // goes last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DebugPanelHost::AddPage(std::string name, std::function<void()> draw) {
    pages.push_back({std::move(name), std::move(draw)});
}

bool DebugPanelHost::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    const auto& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            // ImGui updates the capture flags in NewFrame, so the answer reflects the widgets as
            // last laid out.
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DebugPanelHost::RemovePage(const std::string& name) {
    // Must not run from inside a page's draw callback, because Render is iterating pages at that
    // moment.
    std::erase_if(pages, [&](const Page& page) { return page.name == name; });
}

void DebugPanelHost::Render() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    if (buttonVisible) {
        ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowBgAlpha(0.35f);
        ImGui::Begin("##debug-button", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
        if (ImGui::Button(open ? "Close debug" : "Debug")) open = !open;
        ImGui::End();
    }
    if (open) {
        ImGui::SetNextWindowBgAlpha(panelAlpha);
        ImGui::SetNextWindowPos(ImVec2(30, 48), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(480, 560), ImGuiCond_FirstUseEver);
        // End is due even when Begin returns false for a collapsed window, while the tab calls are
        // closed only after returning true.
        if (ImGui::Begin("Debug panel", &open)) {
            if (ImGui::BeginTabBar("pages")) {
                for (auto& page : pages) {
                    if (ImGui::BeginTabItem(page.name.c_str())) {
                        page.draw();
                        ImGui::EndTabItem();
                    }
                }
                ImGui::EndTabBar();
            }
        }
        ImGui::End();
    }

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugPanelHost::AddOptionsPage(Engine& engine) {
    Engine* target = &engine;
    // The page keeps raw pointers to this host and the engine, so the engine must outlive the
    // page.
    AddPage("Options", [this, target] {
        float scale = target->GetTime().TimeScale();
        if (ImGui::SliderFloat("Time Scale", &scale, 0.0f, 4.0f)) target->GetTime().SetTimeScale(scale);
        ImGui::SliderFloat("Panel alpha", &panelAlpha, 0.2f, 1.0f);
        ImGui::Checkbox("Visible debug button", &buttonVisible);
    });
}

}  // namespace engine

