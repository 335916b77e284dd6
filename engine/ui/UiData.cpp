/*
 * Turns loosely typed JSON fields into checked C++ values. A missing field yields the caller's
 * fallback, while a present but unusable one throws, so bad scene data is not quietly replaced by
 * a default.
 */
#include "engine/ui/UiData.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine::uidata {

namespace {
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

// Elements past the second are ignored; a shorter array throws from at().
Vec2 ReadVec2(const nlohmann::json& v) { return {v.at(0).get<float>(), v.at(1).get<float>()}; }

long long ReadWhole(const nlohmann::json& data, const char* field, long long fallback, long long low,
                    long long high) {
    const auto it = data.find(field);
    if (it == data.end()) return fallback;
    const auto refuse = [&] {
        throw std::invalid_argument(std::string(field) + " must be a whole number from " + std::to_string(low) +
                                    " to " + std::to_string(high) + ", not " + it->dump());
    };
    // Tested first because is_number_integer() is also true for unsigned values, and one above the
    // int64 range would turn negative there.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(high)) refuse();
        return static_cast<long long>(v);
    }
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v < low || v > high) refuse();
        return v;
    }
    if (it->is_number_float()) {
        const double v = std::trunc(it->get<double>());
        // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
        // too. The cut comes first: with a high of 4096, 4096.9 passes as 4096.
        if (!(v >= static_cast<double>(low) && v <= static_cast<double>(high))) refuse();
        return static_cast<long long>(v);
    }
    refuse();
    return fallback;
}

// A field that is present but not a string, null included, throws from get().
int ReadEnum(const nlohmann::json& data, const char* field,
             std::initializer_list<std::pair<std::string_view, int>> names, int fallback) {
    if (!data.contains(field)) return fallback;
    const std::string value = data.at(field).get<std::string>();
    for (const auto& [name, id] : names)
        if (SameName(name, value)) return id;
    throw std::invalid_argument(std::string("unknown ") + field + " \"" + value + "\"");
}

}  // namespace engine::uidata
