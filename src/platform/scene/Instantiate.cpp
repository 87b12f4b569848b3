/*
 * Copies a GameObject tree in two passes. CopyStructure builds the objects, transforms and fresh
 * components and enters each original with its copy in a CopyMap; CopyTree then carries the field
 * values over by recording the original's Fields() onto a tape and playing that tape into the
 * copy's Fields(). References are redirected through the map during playback, so the map must be
 * complete before the first field is written. The result stays detached until Attach puts it under
 * a parent or among the active scene's roots, which leaves room to place it first.
 */
#include "platform/scene/Instantiate.h"

#include "platform/engine/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

namespace {

// The name and the loaded asset travel together, so playback shares the asset through its
// shared_ptr and never calls the load function.
struct AssetValue {
    std::string name;
    std::shared_ptr<const void> asset;
};
// A type of its own, so that an array length on the tape cannot be taken for an Int.
struct ArraySize {
    std::size_t size;
};
// Carries no value. It marks where a struct begins, so that a different visiting order shows up as
// a mismatch.
struct StructMark {};

using TapeValue = std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, Color, GameObject*,
                               Component*, AssetValue, ArraySize, StructMark>;

// Every field value of a component, in the order its Fields() visits them.
class FieldRecorder final : public FieldVisitor {
public:
    std::vector<TapeValue> tape;

    void Bool(std::string_view, bool& v) override { tape.emplace_back(v); }
    void Int(std::string_view, int& v) override { tape.emplace_back(v); }
    void Float(std::string_view, float& v) override { tape.emplace_back(v); }
    void String(std::string_view, std::string& v) override { tape.emplace_back(v); }
    void Vec2(std::string_view, glm::vec2& v) override { tape.emplace_back(v); }
    void Vec3(std::string_view, glm::vec3& v) override { tape.emplace_back(v); }
    void ColorValue(std::string_view, Color& v) override { tape.emplace_back(v); }
    void Enum(std::string_view, int& v, std::span<const EnumEntry>) override { tape.emplace_back(v); }
    void ObjectRef(std::string_view, GameObject*& v) override { tape.emplace_back(v); }
    void ComponentRef(std::string_view, Component*& v, const ComponentType&) override {
        tape.emplace_back(v);
    }
    void Asset(std::string_view, std::string& assetName, std::shared_ptr<const void>& asset,
               AssetLoadFn) override {
        tape.emplace_back(AssetValue{assetName, asset});
    }
    // The length goes on the tape ahead of the elements: an array visited as three floats leaves
    // an ArraySize of 3 and then three float entries.
    bool BeginArray(std::string_view, std::size_t& size) override {
        tape.emplace_back(ArraySize{size});
        return true;
    }
    void EndArray() override {}
    bool BeginStruct(std::string_view) override {
        tape.emplace_back(StructMark{});
        return true;
    }
    void EndStruct() override {}
};

struct CopyMap {
    std::unordered_map<const GameObject*, GameObject*> objects;
    // Transforms are entered here but not in pairs: references to them must be redirected, while
    // their values are copied by CopyStructure itself.
    std::unordered_map<const Component*, Component*> components;
    std::vector<std::pair<Component*, Component*>> pairs; // original, copy
};

// Writes a recorded tape into a fresh component, pointing references into the copy.
class FieldPlayer final : public FieldVisitor {
public:
    FieldPlayer(const std::vector<TapeValue>& tape, const CopyMap& map, const Component& original)
        : _tape(tape), _map(map), _original(original) {}

    // Call this after Fields(). Next() catches a copy that visits more than was recorded, and this
    // catches one that visits less.
    void Finish() const {
        if (_next != _tape.size()) {
            Mismatch();
        }
    }

    void Bool(std::string_view, bool& v) override { v = Next<bool>(); }
    void Int(std::string_view, int& v) override { v = Next<int>(); }
    void Float(std::string_view, float& v) override { v = Next<float>(); }
    void String(std::string_view, std::string& v) override { v = Next<std::string>(); }
    void Vec2(std::string_view, glm::vec2& v) override { v = Next<glm::vec2>(); }
    void Vec3(std::string_view, glm::vec3& v) override { v = Next<glm::vec3>(); }
    void ColorValue(std::string_view, Color& v) override { v = Next<Color>(); }
    void Enum(std::string_view, int& v, std::span<const EnumEntry>) override { v = Next<int>(); }
    void ObjectRef(std::string_view, GameObject*& v) override {
        GameObject* target = Next<GameObject*>();
        // A null, or an object outside the copied tree, is not in the map and passes through
        // unchanged.
        const auto it = _map.objects.find(target);
        v = it != _map.objects.end() ? it->second : target;
    }
    void ComponentRef(std::string_view, Component*& v, const ComponentType&) override {
        Component* target = Next<Component*>();
        const auto it = _map.components.find(target);
        v = it != _map.components.end() ? it->second : target;
    }
    void Asset(std::string_view, std::string& assetName, std::shared_ptr<const void>& asset,
               AssetLoadFn) override {
        const AssetValue& value = Next<AssetValue>();
        assetName = value.name;
        asset = value.asset;
    }
    bool BeginArray(std::string_view, std::size_t& size) override {
        // Hands the recorded length back to the visiting Fields(), whose fresh array may have
        // another size.
        size = Next<ArraySize>().size;
        return true;
    }
    void EndArray() override {}
    bool BeginStruct(std::string_view) override {
        Next<StructMark>();
        return true;
    }
    void EndStruct() override {}

private:
    template <class T>
    const T& Next() {
        // Tests for the end and the kind before reading. Kinds are compared by stored type, so an
        // Int and an Enum, both kept as int, count as the same. The returned reference points into
        // the tape, which must not change while it is in use.
        if (_next >= _tape.size() || !std::holds_alternative<T>(_tape[_next])) {
            Mismatch();
        }
        return std::get<T>(_tape[_next++]);
    }

    [[noreturn]] void Mismatch() const {
        throw std::logic_error("Instantiate: " + ComponentRegistry::Instance().NameOf(_original) + " on '" +
                               _original.gameObject().Path() +
                               "' visits different fields on the original and on a fresh copy");
    }

    const std::vector<TapeValue>& _tape;
    const CopyMap& _map;
    const Component& _original;
    std::size_t _next = 0;
};

// Copies one object and, by recursion, its children, leaving component fields at their fresh
// values. An unregistered component type throws, and the part built so far is freed with its
// unique_ptr.
std::unique_ptr<GameObject> CopyStructure(const GameObject& original, CopyMap& map) {
    auto copy = std::make_unique<GameObject>(original.Name());
    copy->SetActive(original.ActiveSelf());
    const Transform& from = original.transform();
    Transform& to = copy->transform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    map.objects.emplace(&original, copy.get());
    map.components.emplace(&from, &to);

    const ComponentRegistry& registry = ComponentRegistry::Instance();
    for (const auto& component : original.Components()) {
        // The new object already has its own transform, filled in above, so a second one must not
        // be added.
        if (component.get() == &from) {
            continue;
        }
        const ComponentRegistry::Entry* entry = registry.Find(*component);
        if (entry == nullptr) {
            throw std::logic_error("Instantiate: " + registry.NameOf(*component) + " on '" + original.Path() +
                                   "' is not a registered component type");
        }
        std::unique_ptr<Component> fresh = entry->create();
        fresh->SetEnabled(component->Enabled());
        Component& added = copy->AddComponent(std::move(fresh));
        map.components.emplace(component.get(), &added);
        map.pairs.emplace_back(component.get(), &added);
    }
    for (std::size_t i = 0; i < original.ChildCount(); ++i) {
        // All branches share one map, so a reference from one branch into another finds its copy
        // too.
        copy->AddChild(CopyStructure(original.Child(i), map));
    }
    return copy;
}

std::unique_ptr<GameObject> CopyTree(const GameObject& original, CopyMap& map) {
    std::unique_ptr<GameObject> copy = CopyStructure(original, map);
    // Fields last, once every copied object exists, so references can point at any of them.
    FieldRecorder recorder;
    for (const auto& [from, to] : map.pairs) {
        // One tape serves all pairs. The player only refers to it, so it may be cleared between
        // pairs but not during playback.
        recorder.tape.clear();
        from->Fields(recorder);
        FieldPlayer player(recorder.tape, map, *from);
        to->Fields(player);
        player.Finish();
    }
    return copy;
}

// Going live happens here, if at all, so name, fields and placement must be settled before this
// call.
GameObject& Attach(std::unique_ptr<GameObject> copy, Transform* parent) {
    if (parent != nullptr) {
        return parent->gameObject().AddChild(std::move(copy));
    }
    return Engine::Current().ActiveScene().AddRoot(std::move(copy));
}

} // namespace

std::unique_ptr<GameObject> InstantiateDetached(const GameObject& original) {
    CopyMap map;
    return CopyTree(original, map);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return Attach(InstantiateDetached(original), parent);
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    std::unique_ptr<GameObject> copy = InstantiateDetached(original);
    Transform& t = copy->transform();
    // The arguments are world values but the transform stores local ones, so both are taken into
    // the parent's space. A parent turned 90 degrees about an axis and a wanted rotation of the
    // same 90 degrees give an identity local rotation. The scale stays as copied.
    t.SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
    t.SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * rotation : rotation);
    return Attach(std::move(copy), parent);
}

namespace Detail {

Component& InstantiateComponent(const Component& component, Transform* parent) {
    CopyMap map;
    std::unique_ptr<GameObject> copy = CopyTree(component.gameObject(), map);
    // The map holds every component of the copied tree, transforms included, so the lookup finds a
    // counterpart. The pointer stays good through Attach, because moving the unique_ptr does not
    // move the object.
    Component* counterpart = map.components.at(&component);
    Attach(std::move(copy), parent);
    return *counterpart;
}

} // namespace Detail

} // namespace Platform
