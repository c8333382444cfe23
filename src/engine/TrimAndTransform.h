// What a command does to a whole text, in the window and in the text verbs:
// the spaces at both ends trimmed, then the command on what is left.
#pragma once

#include "engine/Engine.h"

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

// What becomes of a text of spaces alone (or of no text at all). Cleanse and
// paragraph formatting leave it as it is, and the window saves nothing for
// Revert; the case conversion goes on with the empty trimmed text.
enum class SpacesAlone { Left, Trimmed };

// transform(keep(trimmed)), or nullopt for a text that SpacesAlone::Left leaves
// as it is. keep runs before the transform and gives the units to transform:
// the trimmed text itself, or the same units where the caller has moved them
// (the window cuts its own copy down in place and saves it for Revert).
template <class Keep, class Transform>
auto TrimAndTransform(std::u16string_view text, SpacesAlone spacesAlone, Keep &&keep,
                      Transform &&transform)
    -> std::optional<std::invoke_result_t<Transform, std::u16string_view>>
{
    const std::u16string_view trimmed = TrimSpaces(text);
    if (trimmed.empty() && spacesAlone == SpacesAlone::Left)
        return std::nullopt;
    const std::u16string_view kept = keep(trimmed);
    return transform(kept);
}

template <class Transform>
auto TrimAndTransform(std::u16string_view text, SpacesAlone spacesAlone, Transform &&transform)
{
    return TrimAndTransform(
        text, spacesAlone, [](std::u16string_view trimmed) { return trimmed; },
        std::forward<Transform>(transform));
}
