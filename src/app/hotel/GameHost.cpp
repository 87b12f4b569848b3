#include "GameHost.h"

#include "CloseGame.h"
#include "SaveNotice.h"
#include "SessionRecording.h"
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
#include "platform/resources/ContentPaths.h"
#include "platform/resources/ContentProblems.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "render/capture/Screenshot.h"
#include "render/gl/Gl.h"
#include "render/input/Letterbox.h"
#include "render/input/PauseSwitch.h"
#include "render/input/PointerBridge.h"
#include "render/scene/ShapeCollector.h"
#include "render/scene/ShapeRenderer.h"
#include "render/scene/View.h"
#include "render/ui/CanvasPainter.h"
#include "render/ui/IconSheet.h"
#include "render/ui/IconTexture.h"
#include "render/ui/ImGuiPainter.h"
#include "sim/SpriteCheck.h"
#include "sim/autoplay/Autoplay.h"
#include "sim/replay/Recorder.h"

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

// The bars beside the portrait game when the window has another shape.
constexpr float BarGrey = 0.06f;

// The game's rectangle in ImGui's units (window units), for what is drawn over the game.
struct GameRect {
    ImVec2 min{0.0f, 0.0f};
    ImVec2 size{0.0f, 0.0f};

    ImVec2 At(float x, float y) const { return ImVec2(min.x + x, min.y + y); }
    ImVec2 Max() const { return At(size.x, size.y); }
};

// Moves everything in a draw list by `offset`, its clip rectangles with it: the game's widgets
// are laid out on a screen of the letterbox's size and drawn where the letterbox is.
void Shift(ImDrawList& list, ImVec2 offset) {
    if (offset.x == 0.0f && offset.y == 0.0f) {
        return;
    }
    for (ImDrawVert& vertex : list.VtxBuffer) {
        vertex.pos.x += offset.x;
        vertex.pos.y += offset.y;
    }
    for (ImDrawCmd& command : list.CmdBuffer) {
        command.ClipRect.x += offset.x;
        command.ClipRect.y += offset.y;
        command.ClipRect.z += offset.x;
        command.ClipRect.w += offset.y;
    }
}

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
    // The content's icons, drawn for the sprites it names; a sprite without one stops the game.
    bool LoadIcons();
    void HandleEvents();
    void FollowWindowSize();
    void StepGame(double seconds);
    void FollowSaving();
    void Draw();
    void DrawOverlays();
    void DrawAds();
    void DrawPause();
    // Paused by Escape, or by the window losing its focus (while the game does not run in the
    // background).
    bool FocusPaused() const;
    bool AdsCoverInput() const;
    void ToggleAutoplay();
    // The bot plays while it is switched on and nothing covers the game's input.
    void FollowAutoplay();
    void NotifyAds(bool foreground);
    // The sound device is silent while the game is paused.
    void FollowSound();
    void PaceFrame(std::uint64_t frameStart);
    bool Screenshotting() const { return !_options.screenshot.empty(); }

    const HostOptions& _options;
    Window& _window;
    Gui& _gui;
    Render::ShapeRenderer _shapes;
    Render::ShapeCollector _collector;
    Render::CanvasPainter _canvases;
    Render::IconSheet _icons;
    std::unique_ptr<Render::IconTexture> _iconTexture;
    Render::PointerBridge _input;
    Render::PauseSwitch _pause;
    std::optional<Problem> _problem;
    // Shown on top of the game while its saves fail; the game goes on.
    std::string _saveNotice;
    int _failedSaves = 0;
    glm::ivec2 _pixelSize{0};
    glm::ivec2 _gameSize{0};
    GameRect _gameRect;
    // The sound device, owned by the engine's audio system; null without one.
    Platform::SdlAudioBackend* _sound = nullptr;
    bool _soundPaused = false;
    bool _running = true;
    bool _focused = true;
    // Made at the first switch-on; the engine owns it.
    Sim::Autoplay::Bot* _bot = nullptr;
    bool _autoplay = false;
    // With --record; the engine owns it.
    Sim::Replay::Recorder* _recorder = nullptr;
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
    std::unique_ptr<Platform::SdlAudioBackend> sound = Platform::SdlAudioBackend::Open();
    _sound = sound.get();
    Platform::AudioSystem::Current().UseBackend(std::move(sound));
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
    try {
        _recorder = StartRecording(_options);
    } catch (const std::exception& e) {
        Report({std::string("cannot record the session: ") + e.what()}, false);
        return;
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
        if (!LoadIcons()) {
            return;
        }
        Platform::SceneManager::LoadScene(0, Platform::LoadSceneMode::Single);
        if (_recorder != nullptr) {
            _recorder->Started();
        }
    } catch (const Platform::ContentError& e) {
        Report(e.Problems(), true);
    } catch (const std::exception& e) {
        Report({std::string("cannot load the start scene: ") + e.what()}, true);
    }
}

bool Session::LoadIcons() {
    _icons = Render::IconSheet::Load(Platform::ContentPaths::Root() / "icons", "icons");
    _iconTexture = std::make_unique<Render::IconTexture>(_icons);
    _canvases.SetIcons(&_icons);
    std::vector<std::string> problems = _icons.Problems();
    for (std::string& line :
         Sim::ContentSpriteProblems([this](std::string_view sprite) { return _icons.Has(sprite); })) {
        problems.push_back(std::move(line));
    }
    if (!problems.empty()) {
        Report(std::move(problems), true);
        return false;
    }
    return true;
}

void Session::FollowWindowSize() {
    const glm::ivec2 pixels = _window.PixelSize();
    const glm::ivec2 units = _window.WindowSize();
    if (pixels.x <= 0 || pixels.y <= 0 || units.x <= 0 || units.y <= 0) {
        return; // minimised: keep the last layout
    }
    _pixelSize = pixels;
    _input.SetViewport(units, pixels);
    const Render::Letterbox& box = _input.Box();
    if (box.size != _gameSize) {
        // The game is laid out on its letterbox alone; a high-density window has more pixels
        // per inch, which the screen's dpi tells whoever measures distances by it.
        _gameSize = box.size;
        Platform::Screen::SetResolution(box.size.x, box.size.y);
        Platform::Screen::SetDpi(Platform::Screen::DefaultDpi * static_cast<float>(pixels.x) /
                                 static_cast<float>(units.x));
    }
}

bool Session::FocusPaused() const {
    return !_focused && !Platform::Time::RunInBackground() && !Screenshotting();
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
        // A screenshot steps 1/60 s; a recorded session steps its virtual clock by the frame times
        // measured, as the wall clock would.
        if (Screenshotting()) {
            seconds = Platform::Engine::Current().Options().frameTime;
        }
        if (_recorder != nullptr) {
            _recorder->SetNextFrameTime(seconds);
        }
        if (Screenshotting()) {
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
    const Render::Letterbox& box = _input.Box();
    const glm::vec2 screen(box.size);
    const Platform::Camera* camera = Platform::Camera::Main();
    const Render::View view = Render::ViewFor(camera, screen);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, _pixelSize.x, _pixelSize.y);
    glClearColor(BarGrey, BarGrey, BarGrey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // OpenGL counts rows from the bottom.
    const int bottom = _pixelSize.y - box.min.y - box.size.y;
    glViewport(box.min.x, bottom, box.size.x, box.size.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.min.x, bottom, box.size.x, box.size.y);
    glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!_problem) {
        _collector.Collect(Platform::Engine::Current());
        _shapes.Draw(_collector.Items(), view.view, view.projection);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, _pixelSize.x, _pixelSize.y);

    _gui.BeginFrame();
    const ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 scale(std::max(io.DisplayFramebufferScale.x, 1e-3f),
                          std::max(io.DisplayFramebufferScale.y, 1e-3f));
    _gameRect =
        GameRect{ImVec2(static_cast<float>(box.min.x) / scale.x, static_cast<float>(box.min.y) / scale.y),
                 ImVec2(static_cast<float>(box.size.x) / scale.x, static_cast<float>(box.size.y) / scale.y)};
    if (!_problem) {
        // The widgets are painted on a screen of the letterbox's size, then moved onto it.
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        list.PushClipRect(ImVec2(0.0f, 0.0f), _gameRect.size, false);
        Render::ImGuiPainter painter(list, _gui.Font(), scale,
                                     _iconTexture != nullptr ? _iconTexture->Id() : 0u);
        _canvases.Paint(painter, screen, camera);
        list.PopClipRect();
        Shift(list, _gameRect.min);
    }
    DrawOverlays();
    _gui.EndFrame();
}

void Session::NotifyAds(bool foreground) {
    if (Platform::Engine* engine = Platform::Engine::TryCurrent()) {
        engine->System<Platform::Ads::AdService>().NotifyAppState(
            foreground ? Platform::Ads::AppState::Foreground : Platform::Ads::AppState::Background);
    }
    NoteHostAction(_recorder, foreground ? HostAction::Foreground : HostAction::Background);
}

// Placeholders for what the simulated services show: banner strips, a full-screen card that
// closes itself after its show time, and the consent form.
void Session::DrawAds() {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (engine == nullptr) {
        return;
    }
    const GameRect& game = _gameRect;
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    auto& ads = engine->System<Platform::Ads::AdService>();
    const float strip = std::max(24.0f, game.size.y * 0.06f);
    float bottom = game.Max().y;
    for (const auto& banner : ads.Banners()) {
        if (!banner->IsVisible() || !banner->IsLoaded()) {
            continue;
        }
        const bool rect = banner->Size() == Platform::Ads::BannerSize::MediumRectangle;
        const float height = rect ? strip * 4.0f : strip;
        const float width = rect ? height * 1.2f : game.size.x;
        const ImVec2 from(game.min.x + (game.size.x - width) * 0.5f, bottom - height);
        list.AddRectFilled(from, ImVec2(from.x + width, bottom), IM_COL32(250, 250, 250, 235));
        list.AddText(&_gui.Font(), strip * 0.5f, ImVec2(from.x + 8.0f, from.y + strip * 0.25f),
                     IM_COL32(40, 40, 40, 255), "Ad banner");
        bottom -= height;
    }
    if (const Platform::Ads::FullScreenAd* shown = ads.Showing()) {
        ImGui::SetNextWindowPos(game.min);
        ImGui::SetNextWindowSize(game.size);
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
            NoteHostAction(_recorder, HostAction::CloseAd);
        }
        ImGui::End();
    }
    auto& consent = engine->System<Platform::Consent::ConsentService>();
    if (consent.IsFormOpen()) {
        ImGui::SetNextWindowPos(game.At(game.size.x * 0.5f, game.size.y * 0.5f), ImGuiCond_Always,
                                ImVec2(0.5f, 0.5f));
        ImGui::Begin("Your privacy", nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
        ImGui::Text("May we use your data to show you personalised ads?");
        if (ImGui::Button("Consent")) {
            consent.Answer(true);
            NoteHostAction(_recorder, HostAction::Consent);
        }
        ImGui::SameLine();
        if (ImGui::Button("Do not consent")) {
            consent.Answer(false);
            NoteHostAction(_recorder, HostAction::NoConsent);
        }
        ImGui::End();
    }
}

void Session::DrawOverlays() {
    const GameRect& game = _gameRect;
    if (_problem) {
        ImGui::SetNextWindowPos(game.min);
        ImGui::SetNextWindowSize(game.size);
        ImGui::Begin(_problem->content ? "The game content cannot be used" : "The game cannot go on", nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
        for (const std::string& line : _problem->lines) {
            ImGui::TextWrapped("%s", line.c_str());
        }
        ImGui::End();
        return;
    }
    if (!_saveNotice.empty()) {
        ImGui::SetNextWindowPos(game.min);
        ImGui::SetNextWindowSize(ImVec2(game.size.x, 0.0f));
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
        const float size = std::max(14.0f, game.size.y * 0.022f);
        const char* label =
            _bot != nullptr && _bot->Finished() ? "Autoplay: every hotel done (A)" : "Autoplay (A)";
        ImGui::GetForegroundDrawList()->AddText(&_gui.Font(), size, game.At(size * 0.5f, game.size.y * 0.86f),
                                                IM_COL32(255, 255, 255, 230), label);
    }
    DrawPause();
}

void Session::DrawPause() {
    const bool byKey = _pause.Paused();
    if (!byKey && !FocusPaused()) {
        return;
    }
    const GameRect& game = _gameRect;
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    list.AddRectFilled(game.min, game.Max(), IM_COL32(0, 0, 0, 110));
    const char* label = "Paused";
    const char* hint = byKey ? "Escape to play on" : "Click the window to play on";
    const float size = std::max(24.0f, game.size.y * 0.05f);
    const float hintSize = size * 0.45f;
    const ImVec2 extent = _gui.Font().CalcTextSizeA(size, 1e9f, 0.0f, label);
    const ImVec2 hintExtent = _gui.Font().CalcTextSizeA(hintSize, 1e9f, 0.0f, hint);
    const float width = std::max(extent.x, hintExtent.x);
    const float height = extent.y + size * 0.2f + hintExtent.y;
    const ImVec2 at = game.At((game.size.x - width) * 0.5f, (game.size.y - height) * 0.5f);
    list.AddRectFilled(ImVec2(at.x - size * 0.6f, at.y - size * 0.3f),
                       ImVec2(at.x + width + size * 0.6f, at.y + height + size * 0.3f),
                       IM_COL32(20, 20, 28, 220), size * 0.3f);
    list.AddText(&_gui.Font(), size, ImVec2(at.x + (width - extent.x) * 0.5f, at.y),
                 IM_COL32(255, 255, 255, 255), label);
    list.AddText(&_gui.Font(), hintSize,
                 ImVec2(at.x + (width - hintExtent.x) * 0.5f, at.y + extent.y + size * 0.2f),
                 IM_COL32(210, 210, 220, 255), hint);
}

void Session::FollowSound() {
    const bool paused = _pause.Paused() || FocusPaused();
    if (_sound != nullptr && paused != _soundPaused) {
        _sound->SetPaused(paused);
        _soundPaused = paused;
    }
}

void Session::PaceFrame(std::uint64_t frameStart) {
    // The swap waits for the display's refresh (the window asks for it whatever the game's own
    // setting, which is a phone's); pacing to the display's rate then only matters where a driver
    // takes the interval and does not wait. Where the driver refuses it, keep to the frame rate
    // the game asks for. A problem report or a paused game does not change: a few frames a second
    // keep the window alive.
    int target = Platform::Time::TargetFrameRate() > 0 ? Platform::Time::TargetFrameRate() : 60;
    if (_window.VSync()) {
        target = _window.RefreshRate();
    }
    if (_problem || FocusPaused()) {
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
        FollowSound();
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

// The game's icon on the window; without it the desktop's default stays, with a warning line.
void ShowWindowIcon(Window& window, const std::filesystem::path& content) {
    if (content.empty()) {
        return;
    }
    constexpr int kIconSize = 64;
    std::vector<std::uint8_t> rgba;
    std::string error;
    if (Render::RasteriseSvg(content / "app/hotel.svg", kIconSize, rgba, error)) {
        window.SetIcon(rgba, kIconSize);
    } else {
        std::cerr << "hotel: warning: no window icon: " << (content / "app/hotel.svg").string() << ": "
                  << error << '\n';
    }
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
    ShowWindowIcon(*window, _options.content);

    Platform::EngineOptions engineOptions;
    // A screenshot run steps a virtual clock at 1/60 s, so the picture is the same every time.
    engineOptions.virtualClock = !_options.screenshot.empty() || !_options.record.empty();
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
