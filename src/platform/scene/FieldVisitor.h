#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

class Component;
class GameObject;

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

// Names of an enum's values for scene files: specialise EnumTraits<E> with
//   static constexpr std::array<EnumEntry, N> Entries = {{{0, "None"}, {1, "Clean"}}};
// Enums without traits are written as their integer.
struct EnumEntry {
    int value;
    std::string_view name;
};
template <class E>
struct EnumTraits;

template <class E, class = void>
struct HasEnumTraits : std::false_type {};
template <class E>
struct HasEnumTraits<E, std::void_t<decltype(EnumTraits<E>::Entries)>> : std::true_type {};

// What a component reference field accepts: the type's name for messages and a check that a
// resolved component is of that type.
struct ComponentType {
    std::string_view name;
    bool (*accepts)(const Component*);
};

// A typed reference to an asset record loaded by name from the content folder.
template <class T>
struct AssetRef {
    std::string name;
    std::shared_ptr<const T> asset;

    const T* get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    const T& operator*() const { return *asset; }
    explicit operator bool() const { return asset != nullptr; }
};

// How an asset field loads its record: the loader fills `asset` from `name` or throws.
using AssetLoadFn = std::shared_ptr<const void> (*)(std::string_view name);

template <class T>
std::shared_ptr<const void> LoadAssetErased(std::string_view name);

// Visits the designer fields of a component or record, by name. The scene loader reads into
// them, the scene writer and the instantiate copy read out of them, and the validator checks
// them. Components declare their fields once:
//   void RoomView::Fields(FieldVisitor& f) { Base::Fields(f); f("_config", _config); }
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Bool(std::string_view name, bool& value) = 0;
    virtual void Int(std::string_view name, int& value) = 0;
    // An int that content may set only within [min, max] (a count that sizes work, say): the
    // scene loader refuses other values as a content error; every other visitor treats it as Int.
    virtual void IntInRange(std::string_view name, int& value, int min, int max) {
        (void)min;
        (void)max;
        Int(name, value);
    }
    virtual void Float(std::string_view name, float& value) = 0;
    virtual void String(std::string_view name, std::string& value) = 0;
    virtual void Vec2(std::string_view name, glm::vec2& value) = 0;
    virtual void Vec3(std::string_view name, glm::vec3& value) = 0;
    virtual void ColorValue(std::string_view name, Color& value) = 0;
    virtual void Enum(std::string_view name, int& value, std::span<const EnumEntry> entries) = 0;
    virtual void ObjectRef(std::string_view name, GameObject*& value) = 0;
    virtual void ComponentRef(std::string_view name, Component*& value, const ComponentType& type) = 0;
    // An asset by name; `asset` holds the loaded record (type-erased).
    virtual void Asset(std::string_view name, std::string& assetName, std::shared_ptr<const void>& asset,
                       AssetLoadFn load) = 0;
    // Arrays: on reading, `size` is set from the data and the caller resizes; elements are then
    // visited in order with an empty name. Returns false when the field is absent (skip it).
    virtual bool BeginArray(std::string_view name, std::size_t& size) = 0;
    virtual void EndArray() = 0;
    // A nested plain record with its own Fields(FieldVisitor&). False when absent.
    virtual bool BeginStruct(std::string_view name) = 0;
    virtual void EndStruct() = 0;

    template <class T>
    void operator()(std::string_view name, T& value);
};

// A visitor that passes over every field and skips arrays and nested records: derive from it to
// look at a few fields only.
class SkippingFieldVisitor : public FieldVisitor {
public:
    void Bool(std::string_view, bool&) override {}
    void Int(std::string_view, int&) override {}
    void Float(std::string_view, float&) override {}
    void String(std::string_view, std::string&) override {}
    void Vec2(std::string_view, glm::vec2&) override {}
    void Vec3(std::string_view, glm::vec3&) override {}
    void ColorValue(std::string_view, Color&) override {}
    void Enum(std::string_view, int&, std::span<const EnumEntry>) override {}
    void ObjectRef(std::string_view, GameObject*&) override {}
    void ComponentRef(std::string_view, Component*&, const ComponentType&) override {}
    void Asset(std::string_view, std::string&, std::shared_ptr<const void>&, AssetLoadFn) override {}
    bool BeginArray(std::string_view, std::size_t&) override { return false; }
    void EndArray() override {}
    bool BeginStruct(std::string_view) override { return false; }
    void EndStruct() override {}
};

namespace Detail {

template <class T, class = void>
struct HasFields : std::false_type {};
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<T&>().Fields(std::declval<FieldVisitor&>()))>>
    : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
    using type = T;
};

// A readable (demangled) name of a type, for messages.
std::string Demangle(const char* mangled);
template <class T>
std::string_view TypeNameOf() {
    static const std::string name = Demangle(typeid(T).name());
    return name;
}

} // namespace Detail

template <class T>
void FieldVisitor::operator()(std::string_view name, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        Bool(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int raw = static_cast<int>(value);
        if constexpr (HasEnumTraits<T>::value) {
            Enum(name, raw, std::span<const EnumEntry>(EnumTraits<T>::Entries));
        } else {
            Int(name, raw);
        }
        value = static_cast<T>(raw);
    } else if constexpr (std::is_same_v<T, int>) {
        Int(name, value);
    } else if constexpr (std::is_same_v<T, float>) {
        Float(name, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        String(name, value);
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        Vec2(name, value);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        Vec3(name, value);
    } else if constexpr (std::is_same_v<T, Color>) {
        ColorValue(name, value);
    } else if constexpr (std::is_same_v<T, GameObject*>) {
        ObjectRef(name, value);
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
        using C = std::remove_pointer_t<T>;
        static const ComponentType type{
            Detail::TypeNameOf<C>(), [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; }};
        Component* raw = value;
        ComponentRef(name, raw, type);
        value = static_cast<C*>(raw);
    } else if constexpr (Detail::IsAssetRef<T>::value) {
        using A = typename Detail::IsAssetRef<T>::type;
        std::shared_ptr<const void> erased = value.asset;
        Asset(name, value.name, erased, &LoadAssetErased<A>);
        value.asset = std::static_pointer_cast<const A>(erased);
    } else if constexpr (Detail::IsVector<T>::value) {
        std::size_t size = value.size();
        if (BeginArray(name, size)) {
            value.resize(size);
            for (auto& element : value) {
                (*this)(std::string_view(), element);
            }
            EndArray();
        }
    } else if constexpr (Detail::HasFields<T>::value) {
        if (BeginStruct(name)) {
            value.Fields(*this);
            EndStruct();
        }
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be a designer field");
    }
}

} // namespace Platform

// Resources defines LoadAssetErased, so every asset field finds its loader.
#include "platform/resources/Resources.h"
