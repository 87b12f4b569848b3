#pragma once

#include "platform/scene/FieldVisitor.h"

#include <map>
#include <string>

namespace UiTest {

// Stands in for the scene loader: writes the named values into a component's fields and leaves
// the others alone.
class FieldWriter : public Platform::FieldVisitor {
public:
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec2> vec2s;

    void Float(std::string_view name, float& value) override { Write(floats, name, value); }
    void Vec2(std::string_view name, glm::vec2& value) override { Write(vec2s, name, value); }
    void Bool(std::string_view, bool&) override {}
    void Int(std::string_view, int&) override {}
    void String(std::string_view, std::string&) override {}
    void Vec3(std::string_view, glm::vec3&) override {}
    void ColorValue(std::string_view, Platform::Color&) override {}
    void Enum(std::string_view, int&, std::span<const Platform::EnumEntry>) override {}
    void ObjectRef(std::string_view, Platform::GameObject*&) override {}
    void ComponentRef(std::string_view, Platform::Component*&, const Platform::ComponentType&) override {}
    void Asset(std::string_view, std::string&, std::shared_ptr<const void>&, Platform::AssetLoadFn) override {
    }
    bool BeginArray(std::string_view, std::size_t&) override { return false; }
    void EndArray() override {}
    bool BeginStruct(std::string_view) override { return false; }
    void EndStruct() override {}

private:
    template <class T>
    static void Write(const std::map<std::string, T>& values, std::string_view name, T& value) {
        if (auto it = values.find(std::string(name)); it != values.end()) {
            value = it->second;
        }
    }
};

} // namespace UiTest
