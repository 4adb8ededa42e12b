// Reading the editors' number boxes (move and rotation steps, range, scale,
// efficiency and wear). A box holds what the designer typed; the editors read
// it when a button needs the value.
#pragma once

#include <optional>
#include <string>

namespace blix {

// The number in `text`, with "." or "," as the decimal mark whatever the
// user's locale ("1.5" and "1,5" are both one and a half); spaces around it
// are allowed. Empty when the text is not one finite number (more than one
// decimal mark, letters, an exponent alone, "inf"...).
std::optional<float> Read_Number(const std::string& text);

// Reads a step or value box: when its text is not a number, the box gets
// `reset_text` back and the result is empty (the caller then does nothing).
std::optional<float> Read_Step_Box(std::string& box_text, const std::string& reset_text);

// The largest magnitude the editors give a coordinate or a scale: far beyond
// any arena, and well inside what the game's sums handle.
constexpr float kEditorValueLimit = 10000;

// Empty when `value`, the coordinate or scale an action would give, is finite
// and within +-kEditorValueLimit; otherwise the status line's message
// refusing the action (`what`: "move x", "scale"...).
std::string Refuse_Editor_Value(const std::string& what, float value);

} // namespace blix
