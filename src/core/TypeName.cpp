/*
 * Turns a std::type_info into text in two ways. TypeName runs the ABI demangler and returns an
 * owned string. ShortTypeName walks the mangled name with one forward cursor and returns a view
 * into type.name() itself, or an empty view for a form the parser does not accept.
 */
#include "core/TypeName.h"

#include <cxxabi.h>

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace Core {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so std::free must release it; on failure the
    // result is null and the raw name is returned instead.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

namespace {

// Reads the Itanium C++ ABI mangling of a class name: a <source-name> (its length, then the
// identifier), possibly under std ("St") or nested ("N" ... "E"), and followed by ABI tags
// ("B" <source-name>) or template arguments ("I" ... "E").
class MangledName {
public:
    explicit MangledName(std::string_view text) : _text(text) {}

    // Each nested part overwrites last, so N4Game4RoomE leaves Room when the E is reached. St adds
    // no name of its own, and other S forms give an empty view.
    std::string_view LastComponent() {
        std::string_view last;
        if (Take('N')) {
            while (!AtEnd()) {
                if (Take('S')) {
                    if (!Take('t')) {
                        return {};
                    }
                } else if (Peek('I') || Peek('E')) {
                    return last;
                } else if (!SourceName(last)) {
                    return {};
                }
            }
            return {};
        }
        if (Take('S') && !Take('t')) {
            return {};
        }
        // A plain name must end the text or be followed by template arguments: 3FooIiE gives Foo,
        // while int, mangled as i, has no length digit and gives empty.
        if (!SourceName(last) || !(AtEnd() || Peek('I'))) {
            return {};
        }
        return last;
    }

private:
    bool AtEnd() const { return _at >= _text.size(); }
    bool Peek(char c) const { return !AtEnd() && _text[_at] == c; }
    bool Take(char c) {
        if (!Peek(c)) {
            return false;
        }
        ++_at;
        return true;
    }
    bool Digit() const { return !AtEnd() && _text[_at] >= '0' && _text[_at] <= '9'; }

    bool SourceName(std::string_view& name) {
        if (!Identifier(name)) {
            return false;
        }
        // Tags are parsed only to step over them: 3FooB3bar leaves name as Foo.
        std::string_view tag;
        while (Take('B')) {
            if (!Identifier(tag)) {
                return false;
            }
        }
        return true;
    }

    bool Identifier(std::string_view& name) {
        if (!Digit()) {
            return false;
        }
        std::size_t length = 0;
        while (Digit()) {
            length = length * 10 + static_cast<std::size_t>(_text[_at] - '0');
            ++_at;
        }
        // The cursor never passes the end, so the subtraction cannot wrap.
        if (length == 0 || length > _text.size() - _at) {
            return false;
        }
        name = _text.substr(_at, length);
        _at += length;
        return true;
    }

    std::string_view _text;
    std::size_t _at = 0;
};

} // namespace

std::string_view ShortTypeName(const std::type_info& type) {
    std::string_view name = type.name();
    // Some compilers mark names of internal linkage with a leading '*'.
    if (!name.empty() && name.front() == '*') {
        name.remove_prefix(1);
    }
    return MangledName(name).LastComponent();
}

} // namespace Core
