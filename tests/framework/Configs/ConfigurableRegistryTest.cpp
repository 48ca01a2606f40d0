/*
 * Checks that ConfigurableRegistry keeps config classes in the order they were added, refuses a
 * class it already holds, and creates or installs their objects in that order. The two sample
 * classes have empty property tables, since only their type, name and identity matter here.
 * Installation fills a container and a ConfigurableProvider together, and the container is
 * completed before anything is resolved from it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/di/Container.h"
#include "framework/Configs/ConfigClassBuilder.h"
#include "framework/Configs/ConfigurableProvider.h"
#include "framework/Configs/ConfigurableRegistry.h"

namespace registry_test {

class First final : public corvela::AutoConfigurable {
public:
    // Not zero, so a created object shows that its default initialiser ran.
    int value = 3;
    const corvela::ConfigClassDescriptor& ConfigDescriptor() const override {
        static const auto table = corvela::ConfigClassBuilder<First>().Build();
        return table;
    }
};

class Second final : public corvela::AutoConfigurable {
public:
    const corvela::ConfigClassDescriptor& ConfigDescriptor() const override {
        static const auto table = corvela::ConfigClassBuilder<Second>().Build();
        return table;
    }
};

// Reduces the entries to their namespace-qualified type names, in registry order.
std::vector<std::string> Names(const corvela::ConfigurableRegistry& registry) {
    std::vector<std::string> names;
    for (const auto& entry : registry.Entries()) names.push_back(entry.typeName);
    return names;
}

TEST(ConfigurableRegistry, KeepsTheOrderOfAdditionAndMakesFreshInstancesWithTheirDefaults) {
    corvela::ConfigurableRegistry registry;
    // Second goes first, so neither declaration order nor sorting by name would give the expected
    // list.
    registry.Add<Second>().Add<First>();
    EXPECT_EQ(Names(registry), (std::vector<std::string>{"registry_test::Second", "registry_test::First"}));

    const auto once = registry.CreateAll();
    const auto twice = registry.CreateAll();
    ASSERT_EQ(once.size(), 2u);
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_NE(dynamic_cast<Second*>(once[0].get()), nullptr);
    ASSERT_NE(dynamic_cast<First*>(once[1].get()), nullptr);
    EXPECT_EQ(dynamic_cast<First&>(*once[1]).value, 3);
    EXPECT_NE(once[1], twice[1]) << "every call makes new objects";
}

TEST(ConfigurableRegistry, AClassIsListedOnce) {
    corvela::ConfigurableRegistry registry;
    registry.Add<First>().Add<Second>();
    try {
        registry.Add<First>();
        FAIL() << "a second First must be refused";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "ConfigurableRegistry: registry_test::First is already registered");
    }
    // The refused addition left the list as it was.
    EXPECT_EQ(Names(registry), (std::vector<std::string>{"registry_test::First", "registry_test::Second"}));
}

TEST(ConfigurableRegistry, InstallsOneInstancePerClassBoundAsItselfAndListedInOrder) {
    corvela::ConfigurableRegistry registry;
    registry.Add<First>().Add<Second>();
    engine::di::Container container;
    corvela::ConfigurableProvider provider;
    registry.InstallInto(container, provider);
    container.Complete();

    const auto listed = provider.Configurables();
    ASSERT_EQ(listed.size(), 2u);
    // Compares pointers as the common base type: the provider lists the same object that the
    // container resolves, not a second one.
    EXPECT_EQ(listed[0], std::static_pointer_cast<corvela::AutoConfigurable>(container.Resolve<First>()));
    EXPECT_EQ(listed[1], std::static_pointer_cast<corvela::AutoConfigurable>(container.Resolve<Second>()));
    EXPECT_EQ(container.Resolve<First>(), container.Resolve<First>());
}

}  // namespace registry_test
