// The light set's table as its own operations and the accessors change it.
// Not for other modules: they go through LightSet.h and the accessors.
#pragma once

#include "LightSet.h"

namespace blix::light_set {

std::vector<Light_Record>& table();
// The record at a float index (nearest, ties to even); null outside the table.
Light_Record* at(float index);
// The index of the first light named `name` (already fitted) with `number`; -1 when none.
long find(const std::string& name, float number);
// Hands light `index` to the device, when there is one: its description, then its on/off value.
void describe(std::size_t index, bool described_first = true);

} // namespace blix::light_set
