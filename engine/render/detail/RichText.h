#pragma once
// Rich-text labels: <color=name>, <color=#RRGGBB[AA]> and <b> tags, each closed by </color> or </b>,
// nestable. Tags are not drawn; anything that is not a well-formed known tag is drawn as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

/// A piece of text with one style. `colour` is empty where the label's own colour applies.
struct StyledRun {
    std::string text;
    std::optional<glm::vec4> colour;
    bool bold = false;

    friend bool operator==(const StyledRun&, const StyledRun&) = default;
};

/// Splits `text` into runs of equal style, in order; adjacent equal styles merge, empty runs are
/// dropped. `bold` is the label's own weight. Unclosed tags run to the end of the text.
std::vector<StyledRun> ParseRichText(std::string_view text, bool bold = false);

/// The colour a <color=...> value names: "#RRGGBB", "#RRGGBBAA" or one of the usual names
/// (red, green, blue, yellow, cyan, magenta, white, black, grey, orange, ...); empty when unknown.
std::optional<glm::vec4> ParseColourName(std::string_view value);

}  // namespace engine
