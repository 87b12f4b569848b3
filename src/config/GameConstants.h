#pragma once

#include <string_view>

namespace Game {

// Fixed strings for the rich-text icons, and the developer-device checks.
class GameConstants {
public:
    static bool IsDeveloperDevice() { return false; }
    static bool IsDeveloperIPad() { return false; }

    static std::string_view CashIconString() { return "<sprite=\"CashIcon\" index=0>"; }
    static std::string_view AdsIconString() { return "<sprite=\"AdsIcon\" index=0>"; }
    static std::string_view NoInternetIconString() { return "<sprite=\"NoInternetIcon\" index=0>"; }
    static std::string_view AssetStoreIconString() { return "<sprite=\"AssetStoreIcon\" index=0>"; }
};

} // namespace Game
