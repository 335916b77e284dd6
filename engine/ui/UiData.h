#pragma once
// Reading UI fields from scene data: vectors, colours, whole numbers and enum names.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Math.h"

namespace engine::uidata {

Vec2 ReadVec2(const nlohmann::json& v);
// A whole-number field within [low, high]; a fraction is cut toward zero. Throws naming the
// field when it is not a number or lies outside the range (a float cast out of range is
// undefined).
long long ReadWhole(const nlohmann::json& data, const char* field, long long fallback, long long low,
                    long long high);
// Matches a name case-insensitively against a table; throws naming the field when unknown.
int ReadEnum(const nlohmann::json& data, const char* field,
             std::initializer_list<std::pair<std::string_view, int>> names, int fallback);

}  // namespace engine::uidata
