/*
 * Backs the shared helpers with the engine's services: shuffles draw from the random service, so a
 * replaced source decides their outcome, and the locale code comes from the locale service.
 */
#include "Scripts/Utils.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/services/Services.h"

int Utils::Draw(int minInclusive, int maxExclusive) {
    return engine::Engine::Current().services().random->Range(minInclusive, maxExclusive);
}

void Utils::LogDraw(int r) { engine::Log::Info(std::to_string(r)); }

std::vector<engine::Color>& Utils::ShuffleArray(std::vector<engine::Color>& colors) {
    const int n = static_cast<int>(colors.size());
    for (int i = 0; i < n; ++i) {
        // Drawing from i upwards leaves the places already filled untouched, and an item may stay
        // where it is.
        const int r = Draw(i, n);
        std::swap(colors[static_cast<std::size_t>(i)], colors[static_cast<std::size_t>(r)]);
    }
    return colors;
}

std::u32string Utils::CodePoints(std::string_view utf8) { return engine::Utf8::CodePoints(utf8); }

std::vector<int> Utils::ArrayLettersOrderWords(std::string_view w1, std::string_view w2) {
    const std::u32string a = CodePoints(w1);
    const std::u32string b = CodePoints(w2);
    // 99 stays wherever no free matching character is found.
    std::vector<int> r(a.size(), 99);
    std::vector<bool> given(a.size(), false);
    const std::size_t positions = std::min(a.size(), b.size());
    for (std::size_t p = 0; p < positions; ++p) {
        for (std::size_t q = 0; q < a.size(); ++q) {
            // `given` lets each position of w1 be used once, so repeated letters pair up in order:
            // "ABA" and "AAB" give {0, 2, 1}.
            if (a[q] == b[p] && !given[q]) {
                r[p] = static_cast<int>(q);
                given[q] = true;
                break;
            }
        }
    }
    return r;
}

std::string Utils::GetLocaleCode() {
    std::optional<engine::LocaleInfo> locale = engine::Engine::Current().services().locale->SystemLocale();
    if (!locale) {
        engine::Log::Info("locale null");
        return "";
    }
    std::string code = locale->language + "_" + locale->country;
    engine::Log::Info("Android lang: " + code);
    return code;
}
