#pragma once
// Checks a level table against the shared format and its language's targets; reports its statistics.

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace levelvalidator {

using Entry = std::vector<std::string>;
using Table = std::vector<Entry>;

// One entry a line, words separated by one TAB; nothing is trimmed. Fails on a missing final newline
// of a non-empty text only in that the last line still counts.
Table ParseTable(std::string_view text);

// The number of code points of a UTF-8 word, or -1 when it is not valid UTF-8.
int CodePointCount(std::string_view word);

struct Result {
    std::vector<std::string> errors;  // hard targets that failed
    std::vector<std::string> report;  // statistics, not targets
    std::vector<std::string> waivers; // figures the configuration waives, each with its reason and moves
    bool Ok() const { return errors.empty(); }
};

class Validator {
public:
    // profile: the table profile (runs, value ranges, limits); language: the language's targets.
    // denied: exact word forms that no entry may hold outside the language's quoted entries.
    // variants: pairs of spellings of one word that no such entry may hold together.
    // The language's "waivers" move the figures they name before any check.
    Validator(nlohmann::json profile, nlohmann::json language, std::set<std::string> denied = {},
              std::set<std::pair<std::string, std::string>> variants = {});

    Result Check(const Table& table) const;

private:
    nlohmann::json profile_;
    nlohmann::json language_;
    std::set<std::string> denied_;
    std::set<std::pair<std::string, std::string>> variants_;
    std::vector<std::string> waivers_;
    std::vector<std::string> waiverErrors_;
};

// Words of a word file: the first field of each line; blank lines and lines opening with '#' are skipped.
std::set<std::string> ParseWordList(std::string_view text);

// Pairs of a variants file: the first two fields of each line, in order; blank lines and lines opening
// with '#' are skipped.
std::set<std::pair<std::string, std::string>> ParseWordPairs(std::string_view text);

// Reads a whole file; throws std::runtime_error with the path when it cannot.
std::string ReadFile(const std::string& path);

}  // namespace levelvalidator
