#pragma once

// The values a stored key can take beyond its type. The button loads any number it is given (a
// style of 99 draws only its background); the tools that write or load stored data refuse a
// value the button has no meaning for, with the reason.

#include "button/model/stored_keys.h"

#include <cstdint>
#include <string>

namespace platform {
class PropertyStore;
} // namespace platform

namespace button {

// Empty when `value` is one the key's property can take; otherwise what it takes, as
// "a style from 1 to 14". Keys that are not numbers take any value of their type.
std::string StoredValueRange(StoredProperty property, std::int64_t value);

// The first value of `store` the button has no meaning for, as
// "line 3: btype=99: BTYPE is a style from 1 to 14" (without the line for a value not read from
// stored data); empty when every value is one the button can take.
std::string StoredDataProblem(const platform::PropertyStore& store);

} // namespace button
