/*
 * Plays the part of an ad network on the local clock, without contacting one. A load request is
 * recorded and queued with a due time, and Update later answers it with a made-up ad or the
 * configured failure text, so regular Update calls are what make anything arrive. Show puts one
 * full-screen ad on screen at a time, and Update closes it once its show time is over. Unit names
 * and full-screen ads live in reusable slots that return to use when nobody holds them.
 */
#include "platform/ads/AdService.h"

#include "platform/time/Time.h"

#include <utility>

namespace Platform::Ads {

std::string_view FormatName(Format format) {
    switch (format) {
    case Format::Banner:
        return "banner";
    case Format::Interstitial:
        return "interstitial";
    case Format::Rewarded:
        return "rewarded";
    case Format::RewardedInterstitial:
        return "rewardedInterstitial";
    case Format::AppOpen:
        return "appOpen";
    case Format::Native:
        return "native";
    }
    return "unknown";
}

std::string_view BannerSizeName(BannerSize size) {
    switch (size) {
    case BannerSize::Standard:
        return "standard";
    case BannerSize::Adaptive:
        return "adaptive";
    case BannerSize::MediumRectangle:
        return "mediumRectangle";
    }
    return "unknown";
}

bool TestUnits::IsTestUnit(std::string_view unit) {
    for (const std::string_view test :
         {Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen, Native}) {
        if (unit == test) {
            return true;
        }
    }
    return false;
}

void FullScreenAd::Destroy() {
    // The callbacks go too, so an ad destroyed while on screen still occupies it until its closing
    // time but then closes without telling anyone.
    _destroyed = true;
    callbacks = {};
}

void BannerView::Load() {
    if (!_destroyed) {
        _service->LoadBanner(*this);
    }
}

void BannerView::Destroy() {
    _destroyed = true;
    _visible = false;
    loaded = nullptr;
    failedToLoad = nullptr;
    callbacks = {};
    auto& banners = _service->_banners;
    // Must stay the last step: the service's reference may be the last one, and the banner then
    // ends with it.
    std::erase_if(banners, [this](const std::shared_ptr<BannerView>& b) { return b.get() == this; });
}

double AdService::Now() {
    return Time::CurrentClock().Now();
}

void AdService::After(double seconds, std::function<void()> run) {
    _pending.push_back({Now() + seconds, std::move(run)});
}

AdService::AdService() {
    // The records are sized for all they will ever keep, so recording never grows them.
    for (std::size_t i = 0; i < KeptRequests; ++i) {
        _requests.push_back({});
        _requestUnits.push_back(0);
    }
    _requests.clear();
    _requestUnits.clear();
}

// Finds or makes the counted slot for a unit name; each call must be matched by one ReleaseUnit. A
// slot in use with the same text is shared, else the first free slot is overwritten, else a new
// one is added. With use counts 1, 0, 2 and an unknown name, slot 1 is taken.
std::size_t AdService::AcquireUnit(std::string_view unit) {
    std::size_t free = _units.size();
    for (std::size_t i = 0; i < _units.size(); ++i) {
        if (_units[i].uses > 0 && _units[i].text == unit) {
            ++_units[i].uses;
            return i;
        }
        if (_units[i].uses == 0 && free == _units.size()) {
            free = i;
        }
    }
    if (free == _units.size()) {
        _units.emplace_back();
    }
    _units[free].text.assign(unit);
    _units[free].uses = 1;
    return free;
}

void AdService::ReleaseUnit(std::size_t unit) {
    --_units[unit].uses;
}

void AdService::Record(Format format, std::string_view unit) {
    // At the limit the oldest request leaves first and gives up its name slot, which the new name
    // may then take. Both queues are popped and pushed together so that their entries keep
    // matching, while the request count goes on rising past the limit.
    if (_requests.size() >= KeptRequests) {
        _requests.pop_front();
        ReleaseUnit(_requestUnits.front());
        _requestUnits.pop_front();
    }
    const std::size_t name = AcquireUnit(unit);
    _requestUnits.push_back(name);
    _requests.push_back({format, _units[name].text});
    ++_requestCount;
}

void AdService::Initialize(std::function<void()> onComplete) {
    if (_initialized) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    if (onComplete) {
        _onInitialized.push_back(std::move(onComplete));
    }
    // A start is already under way, so the callback queued above waits for that one instead of
    // scheduling a second.
    if (_initializing) {
        return;
    }
    _initializing = true;
    After(_settings.loadDelay, [this] {
        _initialized = true;
        _initializing = false;
        // The list is moved out and the flags are set before the calls, so a callback that calls
        // Initialize again is answered at once and does not change the list being walked.
        auto callbacks = std::move(_onInitialized);
        _onInitialized.clear();
        for (auto& callback : callbacks) {
            callback();
        }
    });
}

std::shared_ptr<BannerView> AdService::CreateBanner(std::string unit, BannerSize size, int position) {
    auto banner = std::make_shared<BannerView>(*this, std::move(unit), size, position);
    _banners.push_back(banner);
    return banner;
}

void AdService::LoadBanner(BannerView& banner) {
    Record(Format::Banner, banner.Unit());
    // The queued answer holds the banner weakly, so waiting for it does not keep the banner alive.
    // A banner the service does not hold leaves this empty and gets no answer.
    std::weak_ptr<BannerView> weak;
    for (const auto& held : _banners) {
        if (held.get() == &banner) {
            weak = held;
        }
    }
    After(_settings.loadDelay, [this, weak] {
        const auto held = weak.lock();
        if (!held || held->IsDestroyed()) {
            return;
        }
        // Read when the answer is due, not when the load was asked for, so a change of the setting
        // during the delay decides the outcome.
        if (_settings.fail) {
            if (held->failedToLoad) {
                held->failedToLoad(_settings.failureText);
            }
            return;
        }
        held->_loaded = true;
        if (held->loaded) {
            held->loaded();
        }
    });
}

void AdService::LoadFullScreen(Format format, std::string_view unit, FullScreenLoaded onLoaded) {
    Record(format, unit);
    Pending entry;
    entry.due = Now() + _settings.loadDelay;
    entry.isFullScreen = true;
    entry.fullScreen = std::move(onLoaded);
    entry.format = format;
    // The waiting request counts its own use of the name, since the record made above may be
    // dropped before the answer comes. AnswerFullScreen gives it back.
    entry.unit = AcquireUnit(unit);
    _pending.push_back(std::move(entry));
}

std::shared_ptr<FullScreenAd> AdService::NewFullScreenAd(Format format, std::string_view unit) {
    for (const std::shared_ptr<FullScreenAd>& ad : _fullScreenAds) {
        // Held only here: its owner let go and it is not on screen.
        if (ad.use_count() == 1) {
            // A reused ad gets every one of these fields set anew, so nothing from its last
            // showing, such as the shown mark or old callbacks, reaches the next owner.
            ad->_format = format;
            ad->_unit.assign(unit);
            ad->_destroyed = false;
            ad->_shown = false;
            ad->callbacks = {};
            return ad;
        }
    }
    _fullScreenAds.push_back(std::make_shared<FullScreenAd>(format, std::string(unit)));
    return _fullScreenAds.back();
}

// Each way out releases the name slot exactly once and before the callback runs. On success that
// comes after the ad has copied the text, as a free slot may be overwritten by the next request.
void AdService::AnswerFullScreen(Pending& entry) {
    const std::size_t unit = entry.unit;
    if (!entry.fullScreen) {
        ReleaseUnit(unit);
        return;
    }
    if (_settings.fail) {
        ReleaseUnit(unit);
        entry.fullScreen(nullptr, _settings.failureText);
        return;
    }
    std::shared_ptr<FullScreenAd> ad = NewFullScreenAd(entry.format, _units[unit].text);
    ReleaseUnit(unit);
    entry.fullScreen(std::move(ad), {});
}

void AdService::LoadNative(std::string unit, NativeLoaded onLoaded) {
    Record(Format::Native, unit);
    After(_settings.loadDelay, [this, unit = std::move(unit), onLoaded = std::move(onLoaded)] {
        if (_settings.fail) {
            onLoaded(nullptr, _settings.failureText);
            return;
        }
        onLoaded(std::make_shared<NativeAd>(NativeAd{unit}), {});
    });
}

bool AdService::Show(const std::shared_ptr<FullScreenAd>& ad) {
    if (!ad || !ad->CanShow()) {
        if (ad && ad->callbacks.failedToShow) {
            ad->callbacks.failedToShow("The ad cannot be shown.");
        }
        return false;
    }
    if (_showing) {
        if (ad->callbacks.failedToShow) {
            ad->callbacks.failedToShow("Another ad is on screen.");
        }
        return false;
    }
    // The ad takes the screen before its callbacks run, so a Show made from inside one of them is
    // refused. They run within this call, in the order opened, impression, paid.
    ad->_shown = true;
    _showing = ad;
    _closeAt = Now() + _settings.showTime;
    ++_shownCount;
    if (ad->callbacks.opened) {
        ad->callbacks.opened();
    }
    if (ad->callbacks.impression) {
        ad->callbacks.impression();
    }
    if (ad->callbacks.paid) {
        ad->callbacks.paid("USD", 1000);
    }
    return true;
}

void AdService::CloseShown() {
    // Held here until its close callback has run, whatever its owner did meanwhile.
    const std::shared_ptr<FullScreenAd> closing = std::move(_showing);
    // The screen is free before the close callback runs, which lets that callback show the next
    // ad.
    _showing.reset();
    if (closing && closing->callbacks.closed) {
        closing->callbacks.closed();
    }
}

void AdService::OpenAdInspector(std::function<void(std::string_view)> onClosed) {
    // Even with no delay the callback comes from a later Update, not from within this call.
    After(0.0, [onClosed = std::move(onClosed)] {
        if (onClosed) {
            onClosed({});
        }
    });
}

void AdService::NotifyAppState(AppState state) {
    if (_appState) {
        _appState(state);
    }
}

void AdService::Update() {
    const double now = Now();
    // Closing comes before the answers, so an answer in the same pass already finds the screen
    // free.
    if (_showing && now >= _closeAt) {
        CloseShown();
    }
    if (_pending.empty()) {
        return;
    }
    // Answers may queue new requests; those wait for their own time.
    _due.clear();
    std::size_t kept = 0;
    // Splits the queue in one pass, keeping the order on both sides. With due times 1, 3, 2 and
    // the clock at 2, the first and third go to the due list, the second moves to index 0 and the
    // queue shrinks to one entry.
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        if (_pending[i].due <= now) {
            _due.push_back(std::move(_pending[i]));
        } else {
            // Skips moving an entry onto itself, which could lose its callback.
            if (kept != i) {
                _pending[kept] = std::move(_pending[i]);
            }
            ++kept;
        }
    }
    _pending.resize(kept);
    // Answers run in the order they were queued, not by due time, and only after the queue is
    // whole again, so they may add to it freely.
    for (Pending& entry : _due) {
        if (entry.isFullScreen) {
            AnswerFullScreen(entry);
        } else if (entry.run) {
            entry.run();
        }
    }
    // Lets go of the finished callbacks and whatever they captured now, instead of at the next
    // pass with work.
    _due.clear();
}

} // namespace Platform::Ads
