#pragma once
// A locale that stays put, for tests; none stands for a system that reports no locale.

#include <optional>

#include "engine/services/Services.h"

namespace engine {

class FixedLocaleSource final : public LocaleSource {
public:
    explicit FixedLocaleSource(std::optional<LocaleInfo> locale) : locale_(std::move(locale)) {}
    std::optional<LocaleInfo> SystemLocale() override { return locale_; }
    void Set(std::optional<LocaleInfo> locale) { locale_ = std::move(locale); }

private:
    std::optional<LocaleInfo> locale_;
};

}  // namespace engine
