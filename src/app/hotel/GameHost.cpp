#include "GameHost.h"

#include "CloseGame.h"
#include "SaveNotice.h"
#include "Window.h"

#include "game/RegisterGameComponents.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/camera/Camera.h"
#include "platform/consent/ConsentService.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/ContentProblems.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "render/capture/Screenshot.h"
#include "render/gl/Gl.h"
#include "render/input/PauseSwitch.h"
#include "render/input/PointerBridge.h"
#include "render/scene/ShapeCollector.h"
#include "render/scene/ShapeRenderer.h"
#include "render/scene/View.h"
#include "render/ui/CanvasPainter.h"
#include "render/ui/ImGuiPainter.h"
#include "sim/autoplay/Autoplay.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include <SDL.h>
#include <imgui.h>

namespace Hotel {

namespace {

// The longest frame the game is told about; a stalled window (dragged, debugged) does not
// make everything jump ahead.
constexpr double MaxFrameSeconds = 1.0 / 3.0;

// What stopped the game, to show in the window.
struct Problem {
    std::vector<std::string> lines;
    bool content = false;
};

class Session {
public:
    Session(const HostOptions& options, Window& window, Gui& gui)
        : _options(options), _window(window), _gui(gui), _pause(_input) {}
    ~Session() { Platform::SceneManager::RemoveLoadFailed(this); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Everything up to the first frame; problems are kept to be shown.
    void Boot();
    int Loop();

private:
    void Report(std::vector<std::string> lines, bool content);
    void HandleEvents();
    void FollowWindowSize();
    void StepGame(double seconds);
    void FollowSaving();
    void Draw();
    void DrawOverlays();
    void DrawAds();
    bool AdsCoverInput() const;
    void ToggleAutoplay();
    // The bot plays while it is switched on and nothing covers the game's input.
    void FollowAutoplay();
    void NotifyAds(bool foreground);
    void PaceFrame(std::uint64_t frameStart);
    bool Screenshotting() const { return !_options.screenshot.empty(); }

    const HostOptions& _options;
    Window& _window;
    Gui& _gui;
    Render::ShapeRenderer _shapes;
    Render::ShapeCollector _collector;
    Render::CanvasPainter _canvases;
    Render::PointerBridge _input;
    Render::PauseSwitch _pause;
    std::optional<Problem> _problem;
    // Shown on top of the game while its saves fail; the game goes on.
    std::string _saveNotice;
    int _failedSaves = 0;
    glm::ivec2 _pixelSize{0};
    bool _running = true;
    bool _focused = true;
    // Made at the first switch-on; the engine owns it.
    Sim::Autoplay::Bot* _bot = nullptr;
    bool _autoplay = false;
};

void Session::Report(std::vector<std::string> lines, bool content) {
    if (_problem) {
        return; // the first problem is the one that stopped the game
    }
    std::cerr << "hotel: the game cannot go on:\n";
    for (const std::string& line : lines) {
        std::cerr << "  " << line << '\n';
    }
    _problem = Problem{std::move(lines), content};
    _input.ReleaseAll();
}

void Session::Boot() {
    _autoplay = _options.autoplay;
    FollowWindowSize();
    if (!_options.contentProblem.empty()) {
        Report({_options.contentProblem}, true);
        return;
    }
    Platform::AudioSystem::Current().UseBackend(Platform::SdlAudioBackend::Open());
    try {
        const Platform::DataFolder folder = Platform::DataFolder::FromEnvironment(_options.data);
        Platform::KeyValueStore::Install(Platform::KeyValueStore::Open(folder));
        Platform::Analytics::Install(std::make_unique<Platform::Analytics>(folder));
    } catch (const std::exception& e) {
        Report({std::string("cannot open the saved game: ") + e.what()}, false);
        return;
    }
    // In the window a shown ad covers the game and the consent form waits for the player.
    if (Platform::Engine* engine = Platform::Engine::TryCurrent()) {
        engine->System<Platform::Ads::AdService>().Settings().overlayTakesInput = true;
        engine->System<Platform::Consent::ConsentService>().Settings().autoAnswer = false;
    }
    Platform::SceneManager::AddLoadFailed(this, [this](const Platform::SceneOperation& operation) {
        std::vector<std::string> lines = operation.Problems();
        if (lines.empty()) {
            lines.push_back("scene " + std::to_string(operation.BuildIndex()) + " did not load");
        }
        Report(std::move(lines), true);
    });
    try {
        Game::RegisterGameComponents();
        Platform::SceneManager::LoadScene(0, Platform::LoadSceneMode::Single);
    } catch (const Platform::ContentError& e) {
        Report(e.Problems(), true);
    } catch (const std::exception& e) {
        Report({std::string("cannot load the start scene: ") + e.what()}, true);
    }
}

void Session::FollowWindowSize() {
    const glm::ivec2 pixels = _window.PixelSize();
    _input.SetViewport(_window.WindowSize(), pixels);
    if (pixels != _pixelSize && pixels.x > 0 && pixels.y > 0) {
        _pixelSize = pixels;
        Platform::Screen::SetResolution(pixels.x, pixels.y);
    }
}

void Session::HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        _gui.ProcessEvent(event);
        switch (event.type) {
        case SDL_QUIT:
            _running = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                _focused = false;
                _input.ReleaseAll();
                NotifyAds(false);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                _focused = true;
                NotifyAds(true);
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_F11) {
                _window.ToggleFullscreen();
            } else if (event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE &&
                       !_problem) {
                _pause.Toggle();
            } else if (event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_A && !_problem) {
                ToggleAutoplay();
            }
            break;
        default:
            break;
        }
        if (!_problem && !AdsCoverInput()) {
            _input.Handle(event);
        } else if (!_problem) {
            _input.ReleaseAll();
        }
    }
}

// A full-screen ad or the consent form on screen takes the input away from the game.
bool Session::AdsCoverInput() const {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (engine == nullptr) {
        return false;
    }
    const auto& ads = engine->System<Platform::Ads::AdService>();
    return (ads.Showing() != nullptr && ads.Settings().overlayTakesInput) ||
           engine->System<Platform::Consent::ConsentService>().IsFormOpen();
}

void Session::ToggleAutoplay() {
    _autoplay = !_autoplay;
    std::cerr << "hotel: autoplay " << (_autoplay ? "on" : "off") << '\n';
}

void Session::FollowAutoplay() {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (engine == nullptr || (!_autoplay && _bot == nullptr)) {
        return;
    }
    if (_bot == nullptr) {
        _bot = &engine->System<Sim::Autoplay::Bot>();
    }
    _bot->SetEnabled(_autoplay && _focused && !_pause.Paused() && !AdsCoverInput());
}

void Session::StepGame(double seconds) {
    _input.Update();
    FollowAutoplay();
    try {
        if (Platform::Engine::Current().Options().virtualClock) {
            Platform::Engine::Current().Step();
        } else {
            Platform::Engine::Current().Step(seconds);
        }
    } catch (const Platform::ContentError& e) {
        Report(e.Problems(), true);
    } catch (const std::exception& e) {
        Platform::Log::Exception(e);
        Report({std::string("the game stopped: ") + e.what()}, false);
    }
    // Content errors raised inside a component hook are caught by the frame loop; stop on them too.
    if (Platform::ContentProblems::Any()) {
        Report(Platform::ContentProblems::All(), true);
    }
    FollowSaving();
}

void Session::FollowSaving() {
    if (!Platform::KeyValueStore::IsInstalled()) {
        return;
    }
    const Platform::KeyValueStore& store = Platform::KeyValueStore::Current();
    if (store.FlushFailure().empty()) {
        _saveNotice.clear();
        return;
    }
    if (store.FailedFlushCount() == _failedSaves && !_saveNotice.empty()) {
        return; // the same failure as last frame
    }
    _failedSaves = store.FailedFlushCount();
    if (_saveNotice.empty()) {
        std::cerr << "hotel: " << SaveNotice(store) << '\n';
    }
    _saveNotice = SaveNotice(store);
}

void Session::Draw() {
    const glm::vec2 screen(_pixelSize);
    const Platform::Camera* camera = Platform::Camera::Main();
    const Render::View view = Render::ViewFor(camera, screen);
    glViewport(0, 0, _pixelSize.x, _pixelSize.y);
    glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!_problem) {
        _collector.Collect(Platform::Engine::Current());
        _shapes.Draw(_collector.Items(), view.view, view.projection);
    }

    _gui.BeginFrame();
    if (!_problem) {
        const ImGuiIO& io = ImGui::GetIO();
        Render::ImGuiPainter painter(*ImGui::GetBackgroundDrawList(), _gui.Font(),
                                     {io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y});
        _canvases.Paint(painter, screen, camera);
    }
    DrawOverlays();
    _gui.EndFrame();
}

void Session::NotifyAds(bool foreground) {
    if (Platform::Engine* engine = Platform::Engine::TryCurrent()) {
        engine->System<Platform::Ads::AdService>().NotifyAppState(
            foreground ? Platform::Ads::AppState::Foreground : Platform::Ads::AppState::Background);
    }
}

// Placeholders for what the simulated services show: banner strips, a full-screen card that
// closes itself after its show time, and the consent form.
void Session::DrawAds() {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (engine == nullptr) {
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    auto& ads = engine->System<Platform::Ads::AdService>();
    const float strip = std::max(24.0f, io.DisplaySize.y * 0.06f);
    float bottom = io.DisplaySize.y;
    for (const auto& banner : ads.Banners()) {
        if (!banner->IsVisible() || !banner->IsLoaded()) {
            continue;
        }
        const bool rect = banner->Size() == Platform::Ads::BannerSize::MediumRectangle;
        const float height = rect ? strip * 4.0f : strip;
        const float width = rect ? height * 1.2f : io.DisplaySize.x;
        const ImVec2 from((io.DisplaySize.x - width) * 0.5f, bottom - height);
        list.AddRectFilled(from, ImVec2(from.x + width, bottom), IM_COL32(250, 250, 250, 235));
        list.AddText(&_gui.Font(), strip * 0.5f, ImVec2(from.x + 8.0f, from.y + strip * 0.25f),
                     IM_COL32(40, 40, 40, 255), "Ad banner");
        bottom -= height;
    }
    if (const Platform::Ads::FullScreenAd* shown = ads.Showing()) {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::SetNextWindowBgAlpha(0.95f);
        ImGui::Begin("Advertisement", nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoSavedSettings);
        ImGui::Text("Advertisement: %s (%s)",
                    std::string(Platform::Ads::FormatName(shown->GetFormat())).c_str(),
                    shown->Unit().c_str());
        ImGui::Text("It closes by itself.");
        if (ImGui::Button("Close")) {
            ads.CloseShown();
        }
        ImGui::End();
    }
    auto& consent = engine->System<Platform::Consent::ConsentService>();
    if (consent.IsFormOpen()) {
        ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                                ImVec2(0.5f, 0.5f));
        ImGui::Begin("Your privacy", nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
        ImGui::Text("May we use your data to show you personalised ads?");
        if (ImGui::Button("Consent")) {
            consent.Answer(true);
        }
        ImGui::SameLine();
        if (ImGui::Button("Do not consent")) {
            consent.Answer(false);
        }
        ImGui::End();
    }
}

void Session::DrawOverlays() {
    const ImGuiIO& io = ImGui::GetIO();
    if (_problem) {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin(_problem->content ? "The game content cannot be used" : "The game cannot go on", nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
        for (const std::string& line : _problem->lines) {
            ImGui::TextWrapped("%s", line.c_str());
        }
        ImGui::End();
        return;
    }
    if (!_saveNotice.empty()) {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, 0.0f));
        ImGui::SetNextWindowBgAlpha(0.9f);
        ImGui::Begin("Saving failed", nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoFocusOnAppearing);
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 214, 90, 255));
        ImGui::TextWrapped("%s", _saveNotice.c_str());
        ImGui::PopStyleColor();
        ImGui::End();
    }
    DrawAds();
    if (_autoplay) {
        const float size = std::max(14.0f, io.DisplaySize.y * 0.022f);
        const char* label =
            _bot != nullptr && _bot->Finished() ? "Autoplay: every hotel done (A)" : "Autoplay (A)";
        ImGui::GetForegroundDrawList()->AddText(&_gui.Font(), size,
                                                ImVec2(size * 0.5f, io.DisplaySize.y * 0.86f),
                                                IM_COL32(255, 255, 255, 230), label);
    }
    if (_pause.Paused()) {
        ImDrawList& list = *ImGui::GetForegroundDrawList();
        list.AddRectFilled(ImVec2(0.0f, 0.0f), io.DisplaySize, IM_COL32(0, 0, 0, 110));
        const char* label = "Paused";
        const float size = std::max(24.0f, io.DisplaySize.y * 0.05f);
        const ImVec2 extent = _gui.Font().CalcTextSizeA(size, 1e9f, 0.0f, label);
        const ImVec2 at((io.DisplaySize.x - extent.x) * 0.5f, (io.DisplaySize.y - extent.y) * 0.5f);
        list.AddRectFilled(ImVec2(at.x - size * 0.6f, at.y - size * 0.3f),
                           ImVec2(at.x + extent.x + size * 0.6f, at.y + extent.y + size * 0.3f),
                           IM_COL32(20, 20, 28, 220), size * 0.3f);
        list.AddText(&_gui.Font(), size, at, IM_COL32(255, 255, 255, 255), label);
    }
}

void Session::PaceFrame(std::uint64_t frameStart) {
    _window.SetSwapInterval(Platform::Time::VSyncCount() > 0 ? 1 : 0);
    // Without a display that blocks on the swap, keep to the frame rate the game asks for. A
    // problem report does not change: a few frames a second keep the window alive.
    int target = Platform::Time::TargetFrameRate() > 0 ? Platform::Time::TargetFrameRate() : 60;
    if (_problem) {
        target = 10;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
    const double wait = 1.0 / target - spent;
    if (wait > 0.001) {
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
}

int Session::Loop() {
    int framesStepped = 0;
    int problemFrames = 0;
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (_running) {
        const std::uint64_t frameStart = SDL_GetPerformanceCounter();
        const double seconds = std::min(static_cast<double>(frameStart - last) / frequency, MaxFrameSeconds);
        last = frameStart;

        HandleEvents();
        if (!_running) {
            break;
        }
        FollowWindowSize();
        const bool stepping =
            !_problem && (_focused || Platform::Time::RunInBackground() || Screenshotting());
        if (stepping) {
            StepGame(seconds);
            ++framesStepped;
        }
        Draw();

        // A new ImGui window shows from its second frame on: give the problem report a few.
        problemFrames += _problem ? 1 : 0;
        const bool done = problemFrames >= 3 || (_options.frames > 0 && framesStepped >= _options.frames);
        if (Screenshotting() && done) {
            const std::string error = Render::SaveScreenshot(_options.screenshot, _pixelSize.x, _pixelSize.y);
            if (!error.empty()) {
                std::cerr << "hotel: " << error << '\n';
                return 1;
            }
            return _problem ? (_problem->content ? 2 : 1) : 0;
        }
        _window.Swap();
        if (done && !_problem) {
            return 0;
        }
        if (!Screenshotting()) {
            PaceFrame(frameStart);
        }
    }
    return 0;
}

} // namespace

int GameHost::Run() {
    std::unique_ptr<Window> window;
    std::unique_ptr<Gui> gui;
    try {
        window = std::make_unique<Window>("Hotel", _options.width, _options.height, _options.fullscreen);
        gui = std::make_unique<Gui>(*window);
    } catch (const std::exception& e) {
        std::cerr << "hotel: " << e.what() << '\n';
        return 1;
    }

    Platform::EngineOptions engineOptions;
    // A screenshot run steps a virtual clock at 1/60 s, so the picture is the same every time.
    engineOptions.virtualClock = !_options.screenshot.empty();
    engineOptions.frameTime = 1.0 / 60.0;
    engineOptions.seed = _options.seed;
    engineOptions.contentDir = _options.content;
    engineOptions.dataDir = _options.data;

    int status = 0;
    auto engine = std::make_unique<Platform::Engine>(engineOptions);
    try {
        Session session(_options, *window, *gui);
        session.Boot();
        status = session.Loop();
    } catch (const std::exception& e) {
        std::cerr << "hotel: " << e.what() << '\n';
        status = 1;
    }
    return CloseGame(std::move(engine), status);
}

} // namespace Hotel
