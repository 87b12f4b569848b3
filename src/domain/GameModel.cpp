#include "domain/GameModel.h"

#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"
#include "platform/storage/Json.h"
#include "platform/storage/KeyValueStore.h"

#include <charconv>
#include <exception>
#include <type_traits>

namespace Game::Domain {

namespace {

Platform::KeyValueStore& Store() {
    return Platform::KeyValueStore::Current();
}

std::string Key(std::string_view prefix, std::string_view id) {
    std::string key;
    key.reserve(prefix.size() + id.size());
    key.append(prefix).append(id);
    return key;
}

std::string HotelKey(std::string_view prefix, int hotel) {
    return Key(prefix, std::to_string(hotel));
}

// A failed flush leaves the change pending in the store, so the next flush writes it; the game
// goes on and the failure is reported.
void Flush() {
    try {
        Store().Flush();
    } catch (const Platform::StoreError& error) {
        Platform::Log::Error(std::string("Saving failed: ") + error.what());
    }
}

void SaveInt(std::string_view key, int value) {
    Store().SetInt(key, value);
    Flush();
}

// The key of a save made on the frame, composed in a buffer that keeps its capacity.
std::string_view SaveKey(std::string_view prefix, std::string_view id) {
    static std::string key;
    key.assign(prefix).append(id);
    return key;
}

// Writes the model's stored form, the compact JSON text of its fields, into a buffer that keeps
// its capacity: the model is saved on the frame (cash collected, paid in), and building a JSON
// document for it each time took a dozen allocations. The text is Platform::Json::ToJson's.
class CompactWriter {
public:
    explicit CompactWriter(std::string& text) : _text(text) { _text.assign(1, '{'); }
    void End() { _text.push_back('}'); }

    template <class V>
    void operator()(std::string_view name, const V& value) {
        if (_text.size() > 1) {
            _text.push_back(',');
        }
        _text.push_back('"');
        _text.append(name);
        _text.append("\":");
        Value(value);
    }

private:
    template <class V>
    void Value(const V& value) {
        if constexpr (std::is_enum_v<V>) {
            Value(static_cast<std::underlying_type_t<V>>(value));
        } else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
            char digits[24];
            const auto written = std::to_chars(digits, digits + sizeof digits, value);
            _text.append(digits, written.ptr);
        } else {
            static_assert(std::is_same_v<V, std::vector<InventoryType>>,
                          "GameModel: a field of a new type needs its compact form here");
            _text.push_back('[');
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i > 0) {
                    _text.push_back(',');
                }
                Value(value[i]);
            }
            _text.push_back(']');
        }
    }

    std::string& _text;
};

} // namespace

GameModel GameModel::Load(const Config::GameConfig& config) {
    std::string text = Store().GetString(ModelKey, "");
    Platform::Log::Info(text);

    GameModel model;
    model.Prepare(config);
    std::string problem;
    if (text.empty() && Store().HasKey(ModelKey)) {
        if (Store().GetString(ModelKey, "-").empty()) {
            // An empty text (a damaged store): kept as it is, not taken for a number.
            problem = "it is an empty text, not a JSON object";
        } else {
            // An integer where the model's text belongs: not a model, but kept like one that is.
            text = std::to_string(Store().GetInt(ModelKey));
            problem = "it is the number " + text + ", not a JSON object";
        }
    } else if (text.empty()) {
        return model;
    } else {
        try {
            // Reading changes nothing when it fails, and leaves members the text lacks as prepared.
            Platform::Json::FromJson(text, model);
            return model;
        } catch (const std::exception& error) {
            problem = error.what();
        }
    }
    Platform::Log::Exception("the saved model cannot be read (" + problem + "); it is kept under \"" +
                             std::string(UnreadableModelKey) + "\" and play goes on from a fresh model");
    // The unreadable text stays in the store until the next save of the model overwrites it;
    // keeping a copy aside means it is never lost.
    Store().SetString(UnreadableModelKey, text);
    Flush();
    return model;
}

void GameModel::Prepare(const Config::GameConfig& config) {
    Cash = config.DefaultCash;
    Hotel = config.DefaultHotel;
}

std::string_view GameModel::StoredText() const {
    static std::string text;
    CompactWriter writer(text);
    // Fields() serves reading and writing, so it is not const; the writer only reads.
    const_cast<GameModel&>(*this).Fields(writer);
    writer.End();
    return text;
}

void GameModel::Save() const {
    Store().SetString(ModelKey, StoredText());
    Flush();
}

void GameModel::Remove() const {
    Store().DeleteKey(ModelKey);
    Flush();
}

std::string GameModel::GenerateEntityID(int hotel, EntityType type, int number) {
    return "Hotel" + std::to_string(hotel) + ToString(type) + std::to_string(number);
}

std::string GameModel::HotelLvlKey(int hotel) {
    return HotelKey("HotelLvl", hotel);
}

std::string GameModel::PlaceLvlKey(std::string_view id) {
    return Key("Lvl", id);
}

int GameModel::LoadLvl() const {
    return Store().GetInt(HotelLvlKey(Hotel), 1);
}

void GameModel::SaveLvl(int lvl) const {
    SaveInt(HotelLvlKey(Hotel), lvl);
}

int GameModel::LoadProgress() const {
    return Store().GetInt(HotelKey("HotelProgress", Hotel), 0);
}

void GameModel::SaveProgress(int progress) const {
    SaveInt(HotelKey("HotelProgress", Hotel), progress);
}

bool GameModel::LoadPlaceIsPurchased(std::string_view id) const {
    const bool boughtFromStart = id == GenerateEntityID(Hotel, EntityType::Room, 0) ||
                                 id == GenerateEntityID(Hotel, EntityType::Area, 1);
    const int stored = Store().GetInt(Key("IsPurchased", id), 0);
    return boughtFromStart || stored == 1;
}

void GameModel::SavePlaceIsPurchased(std::string_view id) const {
    const std::string key = Key("IsPurchased", id);
    SaveInt(key, 1);
    Platform::Analytics::Send(key);
}

int GameModel::LoadPlaceLvl(std::string_view id) const {
    return Store().GetInt(PlaceLvlKey(id), 0);
}

void GameModel::SavePlaceLvl(std::string_view id, int lvl) const {
    SaveInt(PlaceLvlKey(id), lvl);
    Platform::Analytics::Send(std::string(id) + "Lvl" + std::to_string(lvl));
}

bool GameModel::LoadPlaceIsUsed(std::string_view id) const {
    return Store().GetInt(Key("IsUsed", id), 0) == 1;
}

void GameModel::SavePlaceIsUsed(std::string_view id, bool isUsed) const {
    SaveInt(SaveKey("IsUsed", id), isUsed ? 1 : 0);
}

int GameModel::LoadPlaceVisualIndex(std::string_view id) const {
    return Store().GetInt(Key("VisualIndex", id), 0);
}

void GameModel::SavePlaceVisualIndex(std::string_view id, int visualIndex) const {
    SaveInt(Key("VisualIndex", id), visualIndex);
}

std::string GameModel::PlaceCashKey(std::string_view id) {
    return Key("Cash", id);
}

std::string_view GameModel::PlaceCashKey(std::string_view id, std::string& buffer) {
    buffer.assign("Cash").append(id);
    return buffer;
}

int GameModel::LoadPlaceCash(std::string_view id) const {
    return Store().GetInt(PlaceCashKey(id), 0);
}

void GameModel::SavePlaceCash(std::string_view id, int cash) const {
    SaveInt(SaveKey("Cash", id), cash);
}

int GameModel::LoadVisitsCount(std::string_view id) const {
    return Store().GetInt(Key("VisitsCount", id), 0);
}

void GameModel::SaveVisitsCount(std::string_view id, int numberOfVisits) const {
    SaveInt(SaveKey("VisitsCount", id), numberOfVisits);
}

} // namespace Game::Domain
