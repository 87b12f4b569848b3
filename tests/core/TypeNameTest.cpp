/*
 * Checks the short class name taken from a type_info for nested, template, tagged and standard
 * types, and that types without a plain class name give an empty view. Each result is also
 * compared with the bounds of the mangled name it was read from.
 */
#include "core/TypeName.h"
#include "core/timer/Timer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

namespace {

struct Plain {};
struct Outer {
    struct Inner {};
};
template <class T>
struct Holder {};
// The tag becomes part of the mangled name after the identifier, and the short name has to stop
// before it.
struct [[gnu::abi_tag("v2")]] Tagged{};

struct NameCase {
    // A pointer, since type_info cannot be copied; the objects typeid refers to last until the
    // program ends.
    const std::type_info* type;
    std::string_view shortName;
};

TEST(TypeName, TheShortNameIsReadInPlaceFromTheTypesName) {
    struct Local {};
    const auto lambda = [] {};
    const NameCase cases[] = {
        {&typeid(Core::Timer), "Timer"},
        {&typeid(Plain), "Plain"},
        {&typeid(Outer::Inner), "Inner"},
        {&typeid(Holder<Outer::Inner>), "Holder"},
        {&typeid(Tagged), "Tagged"},
        {&typeid(std::string), "basic_string"},
        {&typeid(std::exception), "exception"},
        // No plain class name: the callers demangle these.
        {&typeid(Local), ""},
        {&typeid(lambda), ""},
        {&typeid(int), ""},
        {&typeid(Plain*), ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(Core::TypeName(*c.type));
        const std::string_view name = Core::ShortTypeName(*c.type);
        EXPECT_EQ(name, c.shortName);
        // An empty view need not point anywhere, so only a found name is checked against the
        // bounds.
        if (!name.empty()) {
            const char* const mangled = c.type->name();
            EXPECT_TRUE(name.data() >= mangled && name.data() + name.size() <= mangled + std::strlen(mangled))
                << "a view into the type's own name";
        }
    }
    EXPECT_EQ(Core::TypeName<Outer::Inner>(), "(anonymous namespace)::Outer::Inner");
}

} // namespace
