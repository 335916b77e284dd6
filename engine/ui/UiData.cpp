#include "engine/ui/UiData.h"

#include <cctype>
#include <stdexcept>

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

Vec2 ReadVec2(const nlohmann::json& v) { return {v.at(0).get<float>(), v.at(1).get<float>()}; }

int ReadEnum(const nlohmann::json& data, const char* field,
             std::initializer_list<std::pair<std::string_view, int>> names, int fallback) {
    if (!data.contains(field)) return fallback;
    const std::string value = data.at(field).get<std::string>();
    for (const auto& [name, id] : names)
        if (SameName(name, value)) return id;
    throw std::invalid_argument(std::string("unknown ") + field + " \"" + value + "\"");
}

}  // namespace engine::uidata
