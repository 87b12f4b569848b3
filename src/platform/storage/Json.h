#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// JSON text of records that name their public fields once, in declaration order:
//
//     struct Model {
//         int Cash = 0;
//         std::vector<Kind> Kinds;
//         template <class F> void Fields(F& f) { f("Cash", Cash); f("Kinds", Kinds); }
//     };
//
// Fields may be int and the other integer types, float, double, bool, std::string, enums (as
// their integer), std::vector of these, and nested records. Output is compact and in declaration
// order; reading leaves fields that the text lacks untouched and ignores members it does not know.
namespace Platform::Json {

// Malformed JSON, a member of the wrong type or range, or a value that JSON cannot hold.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Document = nlohmann::ordered_json;

namespace Detail {

struct AnyField {
    template <class V>
    void operator()(std::string_view, V&) {}
};

template <class T>
concept Record = std::is_class_v<T> && requires(T& record, AnyField& f) {
    record.Fields(f);
};

template <class T>
concept ConstRecord = requires(const T& record, AnyField& f) {
    record.Fields(f);
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
inline constexpr bool AlwaysFalse = false;

// Where a value sits in the document ("Rooms[2].Lvl"); turned into text only for an error.
struct Path {
    const Path* parent = nullptr;
    std::string_view name;
    std::size_t index = 0;
    bool isIndex = false;

    std::string ToString() const;
};

[[noreturn]] void FailType(const Path* path, std::string_view expected, std::string_view found);
[[noreturn]] void FailRange(const Path* path, std::string_view value, std::string_view kind);
[[noreturn]] void FailWrite(const Path* path, std::string_view reason);
// The double whose shortest decimal form is the float's, so 0.1f is written as 0.1.
double WidenFloat(float value);

template <class T>
Document WriteRecord(const T& record, const Path* path);

template <class V>
Document WriteValue(const V& value, const Path* path) {
    if constexpr (std::is_same_v<V, bool>) {
        return Document(value);
    } else if constexpr (std::is_enum_v<V>) {
        return WriteValue(static_cast<std::underlying_type_t<V>>(value), path);
    } else if constexpr (std::is_integral_v<V>) {
        if constexpr (std::is_signed_v<V>) {
            return Document(static_cast<std::int64_t>(value));
        } else {
            return Document(static_cast<std::uint64_t>(value));
        }
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!std::isfinite(value)) {
            FailWrite(path, "NaN and infinity have no JSON form");
        }
        if constexpr (std::is_same_v<V, float>) {
            return Document(WidenFloat(value));
        } else {
            return Document(static_cast<double>(value));
        }
    } else if constexpr (std::is_same_v<V, std::string>) {
        return Document(value);
    } else if constexpr (IsVector<V>::value) {
        Document array = Document::array();
        std::size_t index = 0;
        for (const auto& element : value) {
            const Path elementPath{path, {}, index++, true};
            array.push_back(WriteValue<typename V::value_type>(element, &elementPath));
        }
        return array;
    } else if constexpr (Record<V>) {
        return WriteRecord(value, path);
    } else {
        static_assert(AlwaysFalse<V>, "Platform::Json: unsupported field type");
    }
}

class Writer {
public:
    Writer(Document& object, const Path* path) : _object(object), _path(path) {}

    template <class V>
    void operator()(std::string_view name, const V& value) {
        const Path fieldPath{_path, name, 0, false};
        if (_object.contains(name)) {
            FailWrite(&fieldPath, "the record declares this field twice");
        }
        _object[std::string(name)] = WriteValue(value, &fieldPath);
    }

private:
    Document& _object;
    const Path* _path;
};

template <class T>
Document WriteRecord(const T& record, const Path* path) {
    Document object = Document::object();
    Writer writer(object, path);
    if constexpr (ConstRecord<T>) {
        record.Fields(writer);
    } else {
        // Fields() is declared once for reading and writing, so it is not const; the writer only
        // reads the references it is handed.
        const_cast<T&>(record).Fields(writer);
    }
    return object;
}

template <class J, class T>
void ReadRecord(const J& json, T& record, const Path* path, bool apply);

// Checks the JSON value against the field's type and, when apply is set, stores it. The check
// pass runs over the whole record before the storing pass, so a bad text changes nothing.
template <class J, class V>
void ReadValue(const J& json, V& value, const Path* path, bool apply) {
    if constexpr (std::is_same_v<V, bool>) {
        if (!json.is_boolean()) {
            FailType(path, "a boolean", json.type_name());
        }
        if (apply) {
            value = json.template get<bool>();
        }
    } else if constexpr (std::is_enum_v<V>) {
        std::underlying_type_t<V> number{};
        ReadValue(json, number, path, true);
        if (apply) {
            value = static_cast<V>(number);
        }
    } else if constexpr (std::is_integral_v<V>) {
        if (!json.is_number_integer()) {
            FailType(path, "an integer", json.type_name());
        }
        bool inRange;
        if (json.is_number_unsigned()) {
            inRange = std::in_range<V>(json.template get<std::uint64_t>());
        } else {
            inRange = std::in_range<V>(json.template get<std::int64_t>());
        }
        if (!inRange) {
            FailRange(path, json.dump(), "this integer field");
        }
        if (apply) {
            value = json.is_number_unsigned() ? static_cast<V>(json.template get<std::uint64_t>())
                                              : static_cast<V>(json.template get<std::int64_t>());
        }
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!json.is_number()) {
            FailType(path, "a number", json.type_name());
        }
        const double number = json.template get<double>();
        if (!std::isfinite(number) ||
            std::fabs(number) > static_cast<double>(std::numeric_limits<V>::max())) {
            FailRange(path, json.dump(), "this number field");
        }
        if (apply) {
            value = static_cast<V>(number);
        }
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!json.is_string()) {
            FailType(path, "a string", json.type_name());
        }
        if (apply) {
            value = json.template get<std::string>();
        }
    } else if constexpr (IsVector<V>::value) {
        using Element = typename V::value_type;
        if (!json.is_array()) {
            FailType(path, "an array", json.type_name());
        }
        if (!apply) {
            Element probe{};
            for (std::size_t index = 0; index < json.size(); ++index) {
                const Path elementPath{path, {}, index, true};
                ReadValue(json[index], probe, &elementPath, false);
            }
            return;
        }
        V elements;
        elements.reserve(json.size());
        for (std::size_t index = 0; index < json.size(); ++index) {
            const Path elementPath{path, {}, index, true};
            Element element{};
            ReadValue(json[index], element, &elementPath, true);
            elements.push_back(std::move(element));
        }
        value = std::move(elements);
    } else if constexpr (Record<V>) {
        ReadRecord(json, value, path, apply);
    } else {
        static_assert(AlwaysFalse<V>, "Platform::Json: unsupported field type");
    }
}

template <class J>
class Reader {
public:
    Reader(const J& object, const Path* path, bool apply) : _object(object), _path(path), _apply(apply) {}

    template <class V>
    void operator()(std::string_view name, V& value) {
        const auto member = _object.find(name);
        if (member == _object.end()) {
            return;
        }
        const Path fieldPath{_path, name, 0, false};
        ReadValue(*member, value, &fieldPath, _apply);
    }

private:
    const J& _object;
    const Path* _path;
    bool _apply;
};

template <class J, class T>
void ReadRecord(const J& json, T& record, const Path* path, bool apply) {
    if (!json.is_object()) {
        FailType(path, "an object", json.type_name());
    }
    Reader<J> reader(json, path, apply);
    record.Fields(reader);
}

} // namespace Detail

// The deepest nesting of arrays and objects that FromJson reads. Records nest a few levels; a
// deeper text is refused before anything walks it recursively.
inline constexpr std::size_t MaxDepth = 64;

// How deep the arrays and objects of a JSON text nest (0 for a scalar); brackets inside strings
// do not count. It reads the text once, without recursion, and does not check that it is JSON.
std::size_t NestingDepth(std::string_view text);

// The record as a JSON object, members in declaration order.
template <Detail::Record T>
Document ToDocument(const T& record) {
    return Detail::WriteRecord(record, nullptr);
}

// The record as compact JSON text: {"Cash":250,"Hotel":1,"InventoryTypes":[1,1]}.
template <Detail::Record T>
std::string ToJson(const T& record) {
    try {
        return ToDocument(record).dump();
    } catch (const nlohmann::json::exception& error) {
        throw Error(std::string("cannot write JSON: ") + error.what());
    }
}

// Reads the members of a JSON object (nlohmann::json or ordered_json) into the record. Throws
// Error, changing nothing, when a member has the wrong type or range.
template <class J, Detail::Record T>
void FromDocument(const J& document, T& record) {
    Detail::ReadRecord(document, record, nullptr, false);
    Detail::ReadRecord(document, record, nullptr, true);
}

// Parses the text and reads it into the record. Throws Error, changing nothing, when the text is
// not JSON, nests deeper than MaxDepth, is not an object, or a member has the wrong type or range.
template <Detail::Record T>
void FromJson(std::string_view text, T& record) {
    if (const std::size_t depth = NestingDepth(text); depth > MaxDepth) {
        throw Error("the JSON nests " + std::to_string(depth) + " levels deep, more than the " +
                    std::to_string(MaxDepth) + " it may");
    }
    Document document;
    try {
        document = Document::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        throw Error(std::string("malformed JSON: ") + error.what());
    } catch (const nlohmann::json::out_of_range& error) {
        // A number beyond double range, such as 1e999.
        throw Error(std::string("a number out of range: ") + error.what());
    }
    FromDocument(document, record);
}

} // namespace Platform::Json
