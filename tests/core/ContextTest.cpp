/*
 * Looks up objects by their exact type in a context and lets an injector fill a consumer's Inject
 * members from it. The objects are locals of each test entered by address, so the checks compare
 * addresses to prove which object was found. Inject takes the members in order, base class first,
 * and stops with TypeNotFoundError at the first type the context lacks. ApplyInstall does this for
 * the objects a context holds, and needs an Injector installed there first. A child context begins
 * with its parent's entries and is independent from then on.
 */
#include "core/injection/Context.h"
#include "core/injection/Injector.h"

#include <gtest/gtest.h>

#include <memory>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Injection::Context;
using Injection::Inject;
using Injection::Injectable;
using Injection::Injector;
using Injection::TypeNotFoundError;

struct Config {
    int value = 0;
};

// Writes its label to the log when disposed, so a test can read which objects were disposed and in
// what order. With the default null log it stays silent, which suits tests that only need an
// address.
struct Service : Core::IDisposable {
    explicit Service(std::vector<std::string>* disposed = nullptr, std::string label = "")
        : log(disposed), name(std::move(label)) {}
    void Dispose() override {
        if (log != nullptr) {
            log->push_back(name);
        }
    }
    std::vector<std::string>* log;
    std::string name;
};

// Adds nothing to Service, so that the type alone separates the two as keys.
struct SpecialService : Service {
    using Service::Service;
};

// Holds one member in the base and leaves the others to the derived class, which lets a test see
// the order in which they are filled.
class BaseConsumer : public Injectable {
public:
    Inject<Config> _config{this};
};

class Consumer : public BaseConsumer {
public:
    Inject<Service> _service{this};
    Inject<Context> _context{this};
};

// A type of its own gives it an entry of its own: in a child context it can stand beside a
// Consumer without either replacing the other.
class ParentConsumer : public Consumer {};

class Plain {
public:
    int value = 3;
};

// The first missing type is named, and what was filled before it stays filled.
TEST(Context, GetOfAMissingTypeNamesIt) {
    Context context;
    try {
        context.Get<Config>();
        FAIL() << "expected TypeNotFoundError";
    } catch (const TypeNotFoundError& e) {
        EXPECT_EQ(e.TypeName(), "(anonymous namespace)::Config");
        EXPECT_NE(std::string(e.what()).find("Config"), std::string::npos);
    }
}

TEST(Context, HoldsOneObjectPerExactType) {
    Context context;
    // A context is entered in itself from the start, which is how a consumer can ask for the
    // context it was injected from.
    EXPECT_EQ(&context.Get<Context>(), &context);
    Service first;
    Service second;
    // Both are of class Service and share one entry, so the later argument replaces the earlier.
    context.Install(&first, &second);
    EXPECT_EQ(&context.Get<Service>(), &second);

    // Found under the type it was entered under, and only there.
    SpecialService special;
    context.InstallByType<Service>(&special);
    EXPECT_EQ(&context.Get<Service>(), &special);
    EXPECT_THROW(context.Get<SpecialService>(), TypeNotFoundError);
    // TryGet answers the same lookups with null for a missing type, and throws nothing.
    EXPECT_EQ(context.TryGet<Service>(), &special);
    EXPECT_EQ(context.TryGet<SpecialService>(), nullptr);
    // The entry holds the special object by now, yet it goes: removal is decided by the type of
    // the argument, not by its address.
    context.Uninstall(&second);
    EXPECT_EQ(context.TryGet<Service>(), nullptr);

    // Install names the object's own class; a base-class pointer would enter it under the wrong key.
    Service* asBase = &special;
    EXPECT_THROW(context.Install(asBase), std::invalid_argument);
    Config* none = nullptr;
    EXPECT_THROW(context.Install(none), std::invalid_argument);
    EXPECT_THROW(context.Uninstall(none), std::invalid_argument);
}

TEST(Context, UninstallRemovesWhateverTheClassEntryHolds) {
    Context context;
    Config installed;
    Config other;
    context.Install(&installed);
    context.Uninstall(&other);
    EXPECT_THROW(context.Get<Config>(), TypeNotFoundError);
    context.Uninstall(&other); // absent: nothing happens
}

TEST(Context, AChildCopiesItsParentOnceAndOnlyOnce) {
    Context root;
    Config config;
    root.Install(&config);
    Context child(&root);
    // The parent's entry for Context is the one that is not taken over, so each context answers
    // with itself.
    EXPECT_EQ(&child.Get<Context>(), &child);
    EXPECT_EQ(&root.Get<Context>(), &root);
    EXPECT_EQ(&child.Get<Config>(), &config);

    Service later;
    root.Install(&later);
    EXPECT_THROW(child.Get<Service>(), TypeNotFoundError)
        << "installed into the parent after the child was made";
    Service own;
    child.Install(&own);
    EXPECT_EQ(&root.Get<Service>(), &later);
    // Removal from the child empties only the child's copy of the entry; the parent still finds
    // its object.
    child.Uninstall(&config);
    EXPECT_EQ(&root.Get<Config>(), &config);
}

TEST(Context, DisposeDisposesAllButItselfInMapOrder) {
    std::vector<std::string> disposed;
    Context context;
    Service service(&disposed, "service");
    // Not an IDisposable, so Dispose passes over it and the log gets no entry between the two
    // services.
    Config config;
    SpecialService special(&disposed, "special");
    context.Install(&service, &config, &special);
    context.Dispose();
    EXPECT_EQ(disposed, (std::vector<std::string>{"service", "special"}));
    // Dispose empties the map as well, down to the context's own entry.
    EXPECT_THROW(context.Get<Context>(), TypeNotFoundError);
    EXPECT_THROW(context.Get<Service>(), TypeNotFoundError);
}

TEST(Injector, FillsMembersFromTheContextOnEveryCall) {
    Context context;
    Injector injector(context);
    Config config;
    Service service;
    context.Install(&config, &service);
    Consumer consumer;
    // Using a member through the arrow before injection throws, whereas Get just returns null.
    EXPECT_THROW(consumer._service->Dispose(), Injection::NotInjectedError);

    injector.Inject(consumer);
    EXPECT_EQ(consumer._config.Get(), &config);
    EXPECT_EQ(consumer._service.Get(), &service);
    EXPECT_EQ(consumer._context.Get(), &context);

    Service replacement;
    context.Install(&replacement);
    // Injecting again overwrites members that are already filled, so an object replaced in the
    // context reaches the consumer this way.
    injector.Inject(consumer);
    EXPECT_EQ(consumer._service.Get(), &replacement) << "a second injection refreshes the members";

    // Objects without injected members are left alone.
    Plain plain;
    injector.Inject(plain);
    EXPECT_EQ(plain.value, 3);
}

// Turns "does this call compile" into a value, so that refused argument types can be asserted
// without breaking the build.
template <class T>
concept Injects = requires(const Injector& injector, T& value) {
    injector.Inject(value);
};

// A pointer has no injected members of its own: injecting one would silently do nothing.
static_assert(Injects<Consumer> && Injects<Plain> && Injects<Service>);
static_assert(!Injects<Consumer*> && !Injects<Consumer* const> && !Injects<Plain*>);
// Smart pointers are refused for the same reason as raw ones: the object to fill is the one they
// point to.
static_assert(!Injects<std::unique_ptr<Consumer>> && !Injects<std::shared_ptr<Service>>);

TEST(Injector, AMissingTypeFailsAfterTheMembersBeforeIt) {
    Context context;
    Injector injector(context);
    Config config;
    context.Install(&config);
    Consumer consumer;
    try {
        injector.Inject(consumer);
        FAIL() << "expected TypeNotFoundError";
    } catch (const TypeNotFoundError& e) {
        EXPECT_NE(e.TypeName().find("Service"), std::string::npos);
    }
    EXPECT_EQ(consumer._config.Get(), &config) << "base-class members come first";
    // The order is _config, _service, _context. The missing Service stops it at the second, so the
    // third stays null although the context could have supplied itself.
    EXPECT_EQ(consumer._context.Get(), nullptr);
}

TEST(Context, ApplyInstallInjectsEveryObjectItHolds) {
    Context root;
    EXPECT_THROW(root.ApplyInstall(), TypeNotFoundError) << "no Injector installed";

    Injector rootInjector(root);
    Config config;
    Service service;
    ParentConsumer fromParent;
    root.Install(&rootInjector, &config, &service, &fromParent);
    root.ApplyInstall();
    EXPECT_EQ(fromParent._context.Get(), &root);

    // A child with its own injector injects the objects it copied from its parent, from itself.
    Context child(&root);
    Injector childInjector(child);
    Consumer own;
    // The child's injector takes the place of the one copied from the parent, which is bound to
    // the root and would fill members from there.
    child.Install(&childInjector, &own);
    child.ApplyInstall();
    EXPECT_EQ(own._context.Get(), &child);
    // Parent and child hold the same object, so the child's run overwrites the root that the
    // earlier run had put into this member.
    EXPECT_EQ(fromParent._context.Get(), &child);
    EXPECT_EQ(own._service.Get(), &service);
}

} // namespace
