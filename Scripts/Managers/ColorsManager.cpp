/*
 * Turns hex strings into colours and writes them into shared materials. Init runs once: it parses
 * the level schemes into colorsDictionary and loads the materials. After that, each of the three
 * public apply methods picks a scheme, hands it to the private Apply and then sets hlColor, which
 * GetHighlightColor returns. The random pick also goes through SaveManager, which holds the name
 * of the last colour between draws.
 */
#include "Scripts/Managers/ColorsManager.h"

#include <array>
#include <stdexcept>
#include <string>

#include "Scripts/Managers/ManagerInstance.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/services/Services.h"

// The strings are the names the methods are registered under, so renaming a method in the class
// does not change the name used to look it up.
void ColorsManager::BindMethods(engine::MethodTable<ColorsManager>& m) {
    m.Add("CallMeMaybe", &ColorsManager::CallMeMaybe);
    m.Add("ApplyRandomColor", &ColorsManager::ApplyRandomColor);
    m.Add("ApplyMenuColor", &ColorsManager::ApplyMenuColor);
    m.Add("ApplySurpriseColor", &ColorsManager::ApplySurpriseColor);
}
ENGINE_REGISTER_SCRIPT(ColorsManager);

// Init is called before the reference goes out, so a caller gets a filled dictionary and the
// loaded materials even if Start has not run yet.
ColorsManager& ColorsManager::Instance() {
    ColorsManager* instance = ManagerInstance<ColorsManager>::Get(_instance, "ColorsManager").first;
    instance->Init();
    return *instance;
}

// The flag is set last: if a malformed hex string throws on the way, init stays false and the next
// access runs the whole set-up again.
void ColorsManager::Init() {
    if (init) return;
    engine().DontDestroyOnLoad(gameObject());
    InitColorsDictionary();
    InitResourcesLink();
    init = true;
}

// A manager placed in a scene and not yet reached through Instance.
void ColorsManager::Start() {
    if (!init) Init();
}

namespace {

// Gives 0 to 15, for example 12 for both 'c' and 'C'; -1 marks any other character, which ReadByte
// turns into an exception.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the two characters at `at` as one channel from 0 to 1: "1A" gives 1 * 16 + 10 = 26, and 26
// / 255 is about 0.102. A blank beside a digit is dropped and the digit is not doubled, so " F" is
// 15, not 255. The caller must make sure that `at` lies within the string.
float ReadByte(std::string_view hex, std::size_t at) {
    std::string_view pair = hex.substr(at, 2);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    while (!pair.empty() && pair.back() == ' ') pair.remove_suffix(1);
    int value = 0;
    for (char c : pair) {
        const int digit = HexDigit(c);
        if (digit < 0) throw std::invalid_argument("not a hex colour: \"" + std::string(hex) + "\"");
        value = value * 16 + digit;
    }
    // Two blanks leave nothing for the loop to reject; without this check they would count as 0.
    if (pair.empty()) throw std::invalid_argument("not a hex colour: \"" + std::string(hex) + "\"");
    return static_cast<float>(value) / 255.0f;
}

}  // namespace

// The length check guarantees three full pairs at 0, 2 and 4. "FF8000" gives 1, 128 / 255 (about
// 0.502) and 0. A leading "#" is not skipped: it fails as a digit and throws.
engine::Color ColorsManager::HexToColor(std::string_view hex) {
    if (hex.size() < 6) throw std::invalid_argument("not a hex colour: \"" + std::string(hex) + "\"");
    return {ReadByte(hex, 0), ReadByte(hex, 2), ReadByte(hex, 4), 1.0f};
}

namespace {

using colorsList = GameParameters::colorsList;
using P = GameParameters;

// The hex strings of one scheme before parsing. The views own nothing and point at the constants
// of GameParameters.
struct SchemeStrings {
    std::string_view up, down, highlight;
};

// By colorsList value.
constexpr std::array<SchemeStrings, GameParameters::colorsCount> kLevelSchemes = {{
    {P::tealGradientUp, P::tealGradientDown, P::tealHighlight},
    {P::redGradientUp, P::redGradientDown, P::redHighlight},
    {P::pinkGradientUp, P::pinkGradientDown, P::pinkHighlight},
    {P::orangeGradientUp, P::orangeGradientDown, P::orangeHighlight},
    {P::limeGradientUp, P::limeGradientDown, P::limeHighlight},
    {P::lightGreenGradientUp, P::lightGreenGradientDown, P::lightGreenHighlight},
    {P::lightBlueGradientUp, P::lightBlueGradientDown, P::lightBlueHighlight},
    {P::indigoGradientUp, P::indigoGradientDown, P::indigoHighlight},
    {P::greenGradientUp, P::greenGradientDown, P::greenHighlight},
    {P::deepPurpleGradientUp, P::deepPurpleGradientDown, P::deepPurpleHighlight},
    {P::deepOrangeGradientUp, P::deepOrangeGradientDown, P::deepOrangeHighlight},
    {P::cyanGradientUp, P::cyanGradientDown, P::cyanHighlight},
    {P::cocaGradientUp, P::cocaGradientDown, P::cocaHighlight},
    {P::brownGradientUp, P::brownGradientDown, P::brownHighlight},
    {P::amberGradientUp, P::amberGradientDown, P::amberHighlight},
}};

// The length of this table is the upper limit that GetSurpriseLetterColors accepts, and the order
// matters: a request for four colours uses the first four entries and no others.
constexpr std::array<std::string_view, 13> kSurprisePalette = {
    P::surpriseColor1, P::surpriseColor2,  P::surpriseColor3,  P::surpriseColor4, P::surpriseColor5,
    P::surpriseColor6, P::surpriseColor7,  P::surpriseColor8,  P::surpriseColor9, P::surpriseColor10,
    P::surpriseColor11, P::surpriseColor12, P::surpriseColor13,
};

ColorsManager::ColorSet SchemeOf(std::string_view up, std::string_view down, std::string_view highlight) {
    return {ColorsManager::HexToColor(up), ColorsManager::HexToColor(down), ColorsManager::HexToColor(highlight)};
}

}  // namespace

// The enum value is the row index, so kLevelSchemes must keep the order of colorsList; two swapped
// rows would exchange their colours without an error. A row left out at the end would hold empty
// views, on which HexToColor throws.
void ColorsManager::InitColorsDictionary() {
    for (int value = 0; value < GameParameters::colorsCount; ++value) {
        const SchemeStrings& s = kLevelSchemes[static_cast<std::size_t>(value)];
        colorsDictionary[static_cast<colorsList>(value)] = SchemeOf(s.up, s.down, s.highlight);
    }
}

// Apply writes the gradient to bg and the highlight to the other five, so a further tinted
// material needs a load here and a place in Apply's list.
void ColorsManager::InitResourcesLink() {
    engine::Resources& resources = engine().resources();
    bg = resources.LoadMaterial("Materials/LinearGradient");
    CluesButton = resources.LoadMaterial("Materials/CluesUI");
    CluesBackground = resources.LoadMaterial("Materials/CluesBackgroundUI");
    Reset = resources.LoadMaterial("Materials/ResetUI");
    Slot = resources.LoadMaterial("Materials/SlotUI");
    RegisteredClue = resources.LoadMaterial("Materials/SlotClueUI");
}

// An unknown key throws instead of yielding a default scheme; before InitColorsDictionary has run,
// that is the case for every key.
ColorsManager::ColorSet ColorsManager::GetColorScheme(colorsList colorProfileName) const {
    const auto it = colorsDictionary.find(colorProfileName);
    if (it == colorsDictionary.end())
        throw std::out_of_range("no colour scheme " + std::to_string(static_cast<int>(colorProfileName)));
    return it->second;
}

// Draws again until the name differs from the saved one, so a level colour does not come twice in
// a row. A saved string that matches no name lets the first draw stand. The drawn value must lie
// between 0 and colorsCount - 1, the keys that InitColorsDictionary fills.
ColorsManager::ColorSet ColorsManager::GetRandomColor() {
    SaveManager& saves = SaveManager::Instance();
    const std::string last = saves.LoadLastColor();
    engine::RandomSource& random = *engine().services().random;
    do {
        colorChosen = static_cast<colorsList>(random.Range(0, GameParameters::colorsCount));
    } while (GameParameters::NameOf(colorChosen) == last);
    saves.SaveLastColor(colorChosen);
    return GetColorScheme(colorChosen);
}

// Leaves colorChosen and the saved colour alone, so a visit to the menu does not change which
// level colour the next random draw avoids.
ColorsManager::ColorSet ColorsManager::GetMenuColor() const {
    return SchemeOf(P::menuGradientUp, P::menuGradientDown, P::menuHighlight);
}

ColorsManager::ColorSet ColorsManager::GetSurpriseColor() const {
    return SchemeOf(P::surpriseGradientUp, P::surpriseGradientDown, P::surpriseHighlight);
}

// The cut comes before the shuffle: myLength fixes which colours appear, and chance decides only
// their order. 0 gives an empty list, 13 the whole palette; -1 or 14 throws.
std::vector<engine::Color> ColorsManager::GetSurpriseLetterColors(int myLength) const {
    if (myLength < 0 || myLength > static_cast<int>(kSurprisePalette.size()))
        throw std::out_of_range("no " + std::to_string(myLength) + " surprise letter colours");
    std::vector<engine::Color> palette;
    palette.reserve(kSurprisePalette.size());
    for (std::string_view hex : kSurprisePalette) palette.push_back(HexToColor(hex));
    std::vector<engine::Color> colors(palette.begin(), palette.begin() + myLength);
    Utils::ShuffleArray(colors);
    return colors;
}

// Does not touch hlColor; the callers set it, because the surprise scheme uses a different value
// there.
void ColorsManager::Apply(const ColorSet& scheme) {
    if (bg) {
        bg->SetColor("_TopColor", scheme.gradientUp);
        bg->SetColor("_BottomColor", scheme.gradientDown);
    }
    for (const auto& material : {CluesButton, CluesBackground, Reset, Slot, RegisteredClue})
        if (material) material->SetColor("_NewColor", scheme.highlight);
}

void ColorsManager::ApplyRandomColor() {
    const ColorSet scheme = GetRandomColor();
    Apply(scheme);
    hlColor = scheme.highlight;
}

void ColorsManager::ApplyMenuColor() {
    const ColorSet scheme = GetMenuColor();
    Apply(scheme);
    hlColor = scheme.highlight;
}

// The materials get the scheme's own highlight, while GetHighlightColor returns white from here
// on, until another scheme is applied.
void ColorsManager::ApplySurpriseColor() {
    Apply(GetSurpriseColor());
    hlColor = engine::Color::White();
}
