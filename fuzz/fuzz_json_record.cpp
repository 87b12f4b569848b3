// The JSON record reader (Platform::Json::FromJson) on the saved model and on a record with a
// field of every supported kind. A text is read whole or refused with Json::Error, changing
// nothing; a record that was read writes text that reads back to the same record.

#include "FuzzSupport.h"

#include "domain/GameModel.h"
#include "platform/storage/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

enum class Kind : std::uint8_t { A, B };

// Used by Everything both as a single field and as the element of a vector, so nested records are
// read in both places.
struct Inner {
    int Number = 0;
    std::vector<float> Floats;
    bool operator==(const Inner&) const = default;

    template <class F>
    void Fields(F& f) {
        f("Number", Number);
        f("Floats", Floats);
    }
};

// The numbers start at distinct values other than zero, so a refused text that had reset a field
// would show up in the comparison with the untouched record.
struct Everything {
    int Int = 1;
    std::int64_t Long = 2;
    std::uint32_t Unsigned = 3;
    std::int8_t Small = 4;
    float Float = 0.5f;
    double Double = 0.25;
    bool Flag = true;
    std::string Name = "name";
    Kind KindValue = Kind::B;
    std::vector<int> Ints{1, 2};
    std::vector<std::string> Names;
    std::vector<std::vector<double>> Table;
    Inner Nested;
    std::vector<Inner> Records;
    bool operator==(const Everything&) const = default;

    template <class F>
    void Fields(F& f) {
        f("Int", Int);
        f("Long", Long);
        f("Unsigned", Unsigned);
        f("Small", Small);
        f("Float", Float);
        f("Double", Double);
        f("Flag", Flag);
        f("Name", Name);
        // The key is "Kind" although the member is KindValue; the text in the input has to use the
        // key given here.
        f("Kind", KindValue);
        f("Ints", Ints);
        f("Names", Names);
        f("Table", Table);
        f("Nested", Nested);
        f("Records", Records);
    }
};

// Compares these three members only, so a change elsewhere in the model goes unnoticed by Check.
bool SameModel(const Game::Domain::GameModel& a, const Game::Domain::GameModel& b) {
    return a.Cash == b.Cash && a.Hotel == b.Hotel && a.InventoryTypes == b.InventoryTypes;
}

// Reads the text into a copy of `untouched`; `equal` compares two records.
template <class T, class Equal>
void Check(std::string_view text, const T& untouched, Equal equal) {
    T record = untouched;
    try {
        Platform::Json::FromJson(text, record);
    } catch (const Platform::Json::Error&) {
        // The reader may have filled some fields before it met the fault, so the record is
        // compared with its starting state.
        if (!equal(record, untouched)) {
            Fuzz::Fail("a refused text changed the record");
        }
        return;
    }
    std::string written;
    try {
        written = Platform::Json::ToJson(record);
    } catch (const Platform::Json::Error& error) {
        Fuzz::Fail(std::string("a record that was read cannot be written: ") + error.what());
    }
    // Starts from T's own defaults, not from the record just read. A field missing from the
    // written text then shows up as a difference, unless it held its default.
    T again;
    try {
        Platform::Json::FromJson(written, again);
    } catch (const Platform::Json::Error& error) {
        Fuzz::Fail(std::string("written text does not read back: ") + error.what() + " in " + written);
    }
    if (!equal(again, record)) {
        Fuzz::Fail("written text reads back as another record: " + written);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::InitializeOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    Check(text, Everything{}, [](const Everything& a, const Everything& b) { return a == b; });
    Game::Domain::GameModel model;
    // A refused text must leave 7 and 2 in place. Check uses this model as its baseline, so a
    // reader that cleared or overwrote them halfway is caught.
    model.Cash = 7;
    model.Hotel = 2;
    Check(text, model, SameModel);
    return 0;
}
