#pragma once

#include "core/collections/RingQueue.h"
#include "platform/engine/Engine.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Ads {

enum class Format { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen, Native };
enum class BannerSize { Standard, Adaptive, MediumRectangle };
enum class AppState { Foreground, Background };

std::string_view FormatName(Format format);
std::string_view BannerSizeName(BannerSize size);

// The service's published test units, one per format (one for every banner size).
namespace TestUnits {
inline constexpr std::string_view Banner = "test-unit/banner";
inline constexpr std::string_view Interstitial = "test-unit/interstitial";
inline constexpr std::string_view Rewarded = "test-unit/rewarded";
inline constexpr std::string_view RewardedInterstitial = "test-unit/rewarded-interstitial";
inline constexpr std::string_view AppOpen = "test-unit/app-open";
inline constexpr std::string_view Native = "test-unit/native";
bool IsTestUnit(std::string_view unit);
} // namespace TestUnits

// How the simulated service behaves. Headless runs keep the defaults; tests and the window
// change them.
struct AdSettings {
    // Seconds from a request (or the initialisation) to its answer.
    double loadDelay = 0.5;
    // Every load fails with `failureText`.
    bool fail = false;
    std::string failureText = "No fill.";
    // Seconds a full-screen ad stays up before it closes itself.
    double showTime = 3.0;
    // Whether a shown full-screen ad covers the input (the window); headless overlays take none.
    bool overlayTakesInput = false;
};

// One recorded request. The unit's text is held by the service for as long as the record is kept.
struct AdRequest {
    Format format{};
    std::string_view unit;
};

class AdService;

// What every ad reports; the owner sets the callbacks it wants.
struct AdCallbacks {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void(std::string_view error)> failedToShow;
    std::function<void(std::string_view currency, long long micros)> paid;
};

// A loaded interstitial, rewarded, rewarded interstitial or app-open ad. The service keeps the
// one on screen alive until it closes, even when its owner let go of it. Once it has closed (or
// was never shown) and nobody holds it any more, the service reuses the object for a later load.
class FullScreenAd {
public:
    FullScreenAd(Format format, std::string unit) : _format(format), _unit(std::move(unit)) {}
    Format GetFormat() const { return _format; }
    const std::string& Unit() const { return _unit; }
    bool CanShow() const { return !_destroyed && !_shown; }
    // Released by its owner: it can no longer be shown, and it reports nothing more.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

    AdCallbacks callbacks;

private:
    friend class AdService;
    Format _format;
    std::string _unit;
    bool _destroyed = false;
    bool _shown = false;
};

class BannerView {
public:
    BannerView(AdService& service, std::string unit, BannerSize size, int position)
        : _service(&service), _unit(std::move(unit)), _size(size), _position(position) {}
    const std::string& Unit() const { return _unit; }
    BannerSize Size() const { return _size; }
    int Position() const { return _position; }
    bool IsVisible() const { return _visible && !_destroyed; }
    bool IsLoaded() const { return _loaded; }
    bool IsDestroyed() const { return _destroyed; }

    void Load();
    void Show() { _visible = true; }
    void Hide() { _visible = false; }
    void Destroy();

    std::function<void()> loaded;
    std::function<void(std::string_view error)> failedToLoad;
    AdCallbacks callbacks;

private:
    friend class AdService;
    AdService* _service;
    std::string _unit;
    BannerSize _size;
    int _position;
    bool _visible = true;
    bool _loaded = false;
    bool _destroyed = false;
};

struct NativeAd {
    std::string unit;
};

// The simulated advertising service of the running engine (Engine::System<AdService>()). Loads
// answer after `loadDelay` seconds of the platform clock, on the main thread in the frame's
// system update. Every request is recorded; the latest `KeptRequests` are kept, so a game left
// running does not grow with every ad it asks for. A full-screen load and its answer allocate
// nothing once the service has seen as many at once before: the records, the unit names, the
// queued answers and the ad objects all keep and reuse their storage.
class AdService final : public EngineSystem {
public:
    // Several playthroughs' worth (one asks for about 90).
    static constexpr std::size_t KeptRequests = 256;

    AdService();

    using FullScreenLoaded = std::function<void(std::shared_ptr<FullScreenAd> ad, std::string_view error)>;
    using NativeLoaded = std::function<void(std::shared_ptr<NativeAd> ad, std::string_view error)>;

    int Priority() const override { return 500; }
    void Update() override;

    AdSettings& Settings() { return _settings; }
    const AdSettings& Settings() const { return _settings; }

    // Completes after the load delay; a second call only adds its callback.
    void Initialize(std::function<void()> onComplete);
    bool IsInitialized() const { return _initialized; }
    void SetTestDevices(std::vector<std::string> devices) { _testDevices = std::move(devices); }
    const std::vector<std::string>& TestDevices() const { return _testDevices; }

    std::shared_ptr<BannerView> CreateBanner(std::string unit, BannerSize size, int position);
    void LoadFullScreen(Format format, std::string_view unit, FullScreenLoaded onLoaded);
    void LoadNative(std::string unit, NativeLoaded onLoaded);
    // Shows the ad when it can be shown; false otherwise. It closes itself after `showTime`.
    bool Show(const std::shared_ptr<FullScreenAd>& ad);
    // Closes the ad on screen now (the window's close button).
    void CloseShown();
    void OpenAdInspector(std::function<void(std::string_view error)> onClosed);

    // The app came to the foreground or went to the background.
    void NotifyAppState(AppState state);
    // Only one listener: the controller that asked for the notifications.
    void SetAppStateListener(std::function<void(AppState)> listener) { _appState = std::move(listener); }

    // The latest requests (at most KeptRequests), oldest first.
    const Core::RingQueue<AdRequest>& Requests() const { return _requests; }
    // Every request made, the ones no longer kept included.
    std::size_t RequestCount() const { return _requestCount; }
    const std::vector<std::shared_ptr<BannerView>>& Banners() const { return _banners; }
    FullScreenAd* Showing() const { return _showing.get(); }
    int ShownCount() const { return _shownCount; }

private:
    friend class BannerView;
    // A queued answer: `run`, or for a full-screen load `fullScreen` with its format and unit.
    struct Pending {
        double due = 0.0;
        std::function<void()> run;
        bool isFullScreen = false;
        FullScreenLoaded fullScreen;
        Format format{};
        std::size_t unit = 0;
    };
    // A unit name held for the kept records and queued loads that name it; a name nobody uses
    // any more is overwritten by the next new one, so the names stay as few as those in use.
    struct UnitName {
        std::string text;
        int uses = 0;
    };
    void After(double seconds, std::function<void()> run);
    void Record(Format format, std::string_view unit);
    std::size_t AcquireUnit(std::string_view unit);
    void ReleaseUnit(std::size_t unit);
    std::shared_ptr<FullScreenAd> NewFullScreenAd(Format format, std::string_view unit);
    void AnswerFullScreen(Pending& entry);
    void LoadBanner(BannerView& banner);
    static double Now();

    AdSettings _settings;
    bool _initialized = false;
    bool _initializing = false;
    std::vector<std::function<void()>> _onInitialized;
    std::vector<std::string> _testDevices;
    Core::RingQueue<AdRequest> _requests;
    // Indices into _units of the kept records, in the same order.
    Core::RingQueue<std::size_t> _requestUnits;
    std::size_t _requestCount = 0;
    // A deque: a name's text stays where it is while the records point at it.
    std::deque<UnitName> _units;
    std::vector<std::shared_ptr<BannerView>> _banners;
    std::vector<Pending> _pending;
    // The answers of one update, taken out of _pending; kept to keep its capacity.
    std::vector<Pending> _due;
    // Every full-screen ad object made; one only this service holds is free to be reused.
    std::vector<std::shared_ptr<FullScreenAd>> _fullScreenAds;
    std::shared_ptr<FullScreenAd> _showing;
    double _closeAt = 0.0;
    int _shownCount = 0;
    std::function<void(AppState)> _appState;
};

} // namespace Platform::Ads
