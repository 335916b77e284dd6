/*
 * Turns the embedded JSON of each language into a table of texts in label-key order. Get picks the
 * language and builds its table on first request: Embedded supplies the bytes, Parse sorts them by
 * key and collects problems, and Build logs those problems and fills the gaps. Parse itself
 * neither logs nor throws on malformed JSON, so its result can be inspected on its own. The
 * English table is the fallback for the other languages and is therefore built before them.
 */
#include "Scripts/Parameters/InterfaceTexts.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace interfaceText {
// Declares the byte array and its size for one language; de gives de and deSize. The definitions
// must use these names inside this namespace, or linking fails.
#define VELMORA_TEXTS(code)                  \
    extern const unsigned char code[];       \
    extern const std::size_t code##Size;
VELMORA_TEXTS(de)
VELMORA_TEXTS(en)
VELMORA_TEXTS(es)
VELMORA_TEXTS(fr)
VELMORA_TEXTS(it)
VELMORA_TEXTS(sv)
VELMORA_TEXTS(pt)
VELMORA_TEXTS(ru)
VELMORA_TEXTS(nl)
VELMORA_TEXTS(no)
#undef VELMORA_TEXTS
}  // namespace interfaceText

namespace {
std::string_view View(const unsigned char* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }
}  // namespace

const InterfaceTexts::KeyMap& InterfaceTexts::Keys() {
    static const KeyMap keys = [] {
        KeyMap map;
        map.reserve(kKeyCount);
        for (std::size_t i = 0; i < kKeyCount; ++i) map.emplace(std::string(labelKeys[i]), static_cast<int>(i));
        return map;
    }();
    return keys;
}

int InterfaceTexts::IndexOf(std::string_view key) {
    // The map's transparent hash and comparison let a string_view be looked up without first
    // making a std::string.
    const KeyMap& keys = Keys();
    const auto it = keys.find(key);
    return it == keys.end() ? -1 : it->second;
}

std::string_view InterfaceTexts::Embedded(int languageIndex) {
    using namespace interfaceText;
    // These numbers must keep the order of languageCodes, because Get uses one index for both;
    // otherwise problems would be logged under another language's code.
    switch (languageIndex) {
        case 0: return View(de, deSize);
        case 1: return View(en, enSize);
        case 2: return View(es, esSize);
        case 3: return View(fr, frSize);
        case 4: return View(it, itSize);
        case 5: return View(sv, svSize);
        case 6: return View(pt, ptSize);
        case 7: return View(ru, ruSize);
        case 8: return View(nl, nlSize);
        case 9: return View(no, noSize);
        default: return {};
    }
}

InterfaceTexts::Parsed InterfaceTexts::Parse(std::string_view json) {
    Parsed parsed;
    parsed.texts.assign(kKeyCount, std::string());
    parsed.present.assign(kKeyCount, false);
    std::vector<int> seen(kKeyCount, 0);
    // The library keeps one value per key, so repeated keys are counted as they are read.
    const auto countKeys = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& value) {
        // Depth 1 means a key of the outermost object, so keys nested deeper are not counted.
        // Comparing with exactly 2 reports a key once, even when it occurs three or more times.
        if (depth == 1 && event == nlohmann::json::parse_event_t::key && value.is_string()) {
            const int index = IndexOf(value.get_ref<const std::string&>());
            if (index >= 0 && ++seen[static_cast<std::size_t>(index)] == 2)
                parsed.problems.push_back("\"" + value.get<std::string>() + "\" is given more than once");
        }
        return true;
    };
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json.begin(), json.end(), countKeys);
    } catch (const nlohmann::json::exception& e) {
        parsed.problems.push_back(std::string("not readable: ") + e.what());
        return parsed;
    }
    if (!root.is_object()) {
        parsed.problems.push_back("not an object of texts by key");
        return parsed;
    }
    for (const auto& [key, value] : root.items()) {
        const int index = IndexOf(key);
        if (index < 0) {
            parsed.problems.push_back("\"" + key + "\" is not a label key");
            continue;
        }
        if (!value.is_string()) {
            parsed.problems.push_back("\"" + key + "\" is not a text");
            continue;
        }
        parsed.texts[static_cast<std::size_t>(index)] = value.get<std::string>();
        parsed.present[static_cast<std::size_t>(index)] = true;
    }
    // A key whose value is not a string was seen but is not present. It has already been reported
    // above, so testing both avoids calling it missing as well.
    for (std::size_t i = 0; i < kKeyCount; ++i)
        if (!parsed.present[i] && seen[i] == 0) parsed.problems.push_back("\"" + std::string(labelKeys[i]) + "\" is missing");
    return parsed;
}

InterfaceTexts::Table InterfaceTexts::Build(std::string_view json, std::string_view code, const Table* fallback) {
    // After unreadable input nothing is marked present, so the loop below fills the whole table
    // from the fallback or the keys. The present flag decides, not the text's length.
    Parsed parsed = Parse(json);
    for (const std::string& problem : parsed.problems)
        engine::Log::Error("Interface texts " + std::string(code) + ": " + problem);
    // A gap shows the fallback's text, or at least the key, never nothing.
    for (std::size_t i = 0; i < kKeyCount; ++i)
        if (!parsed.present[i])
            parsed.texts[i] = fallback && i < fallback->size() ? (*fallback)[i] : std::string(labelKeys[i]);
    // A member of a local object is not moved automatically on return; without std::move the whole
    // table would be copied.
    return std::move(parsed.texts);
}

const InterfaceTexts::Table& InterfaceTexts::Get(int languageIndex) {
    static std::array<std::unique_ptr<const Table>, kLanguageCount> tables;
    if (languageIndex < 0 || languageIndex >= kLanguageCount) languageIndex = kEnglish;
    auto& slot = tables[static_cast<std::size_t>(languageIndex)];
    if (!slot) {
        // English gets no fallback, which also ends the recursion. A first request for index 4
        // builds slot 1, then slot 4; the array never changes size, so the slot reference stays
        // valid meanwhile.
        const Table* english = languageIndex == kEnglish ? nullptr : &Get(kEnglish);
        slot = std::make_unique<const Table>(
            Build(Embedded(languageIndex), languageCodes[static_cast<std::size_t>(languageIndex)], english));
    }
    return *slot;
}
