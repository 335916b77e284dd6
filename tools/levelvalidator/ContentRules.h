#pragma once
// Targets a language may configure beside the counts: means, most common lengths, groups of values,
// partly given entries, letter rules and letter groups. Each adds its failures to errors.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levelvalidator/LevelValidator.h"

namespace levelvalidator {

// value[t] is the table-profile value of index t; runOf[t] its run.
void CheckContentRules(const nlohmann::json& profile, const nlohmann::json& language, const Table& table,
                       const std::vector<int>& value, const std::vector<int>& runOf, std::vector<std::string>& errors);

}  // namespace levelvalidator
