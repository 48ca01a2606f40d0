// Every property of every config class parsing a remote text. An input is "<key>\n<value>": the property
// of that config key takes the value; an unknown key picks a property by its length. Any text is assigned or
// refused with an error, never a crash.
#include <exception>
#include <string_view>
#include <vector>

#include "app/Configurables.h"
#include "framework/Configs/ConfigClassDescriptor.h"
#include "framework/Configs/Parser.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const corvela::Parser parser;
    static const auto registry = [] {
        corvela::ConfigurableRegistry r;
        app::RegisterConfigurables(r);
        return r;
    }();
    const auto configurables = registry.CreateAll();
    std::vector<std::pair<corvela::AutoConfigurable*, const corvela::ConfigPropertyInfo*>> properties;
    for (const auto& configurable : configurables)
        for (const auto& property : configurable->ConfigDescriptor().Properties())
            properties.emplace_back(configurable.get(), &property);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string_view key =
        newline == std::string_view::npos ? std::string_view{} : input.substr(0, newline);
    const std::string_view text = newline == std::string_view::npos ? input : input.substr(newline + 1);
    size_t chosen = key.size() % properties.size();
    for (size_t i = 0; i < properties.size(); ++i)
        if (properties[i].second->Key() == key) chosen = i;
    const auto& [object, property] = properties[chosen];
    try {
        property->ParseAndAssign(*object, parser, text);
    } catch (const std::exception&) {
    }
    return 0;
}
