#pragma once

#include "platform/scene/FieldVisitor.h"

#include <map>
#include <string>

namespace UiTest {

// Stands in for the scene loader: writes the named values into a component's fields and leaves
// the others alone.
class FieldWriter : public Platform::SkippingFieldVisitor {
public:
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec2> vec2s;

    void Float(std::string_view name, float& value) override { Write(floats, name, value); }
    void Vec2(std::string_view name, glm::vec2& value) override { Write(vec2s, name, value); }

private:
    template <class T>
    static void Write(const std::map<std::string, T>& values, std::string_view name, T& value) {
        if (auto it = values.find(std::string(name)); it != values.end()) {
            value = it->second;
        }
    }
};

} // namespace UiTest
