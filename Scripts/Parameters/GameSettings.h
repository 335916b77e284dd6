#pragma once
// Build settings of the game: store identifiers and contact addresses, with their defaults in one
// place. Each can be replaced from the environment (see kEnvironmentNames); a value that does not
// look like what it names is reported and the default is kept.

#include <functional>
#include <string>

struct GameSettings {
    // Apple App Store id of this game (digits).
    std::string iosAppID = "1000000001";
    // Android application id of this game.
    std::string androidAppID = "com.velmoracup.game";
    // The maker's other word game.
    std::string iosAppIDVelmora = "1000000002";
    std::string androidAppIDVelmora = "com.velmoracup.velmora";
    // Address of the contact mail.
    std::string supportMail = "support@velmora-cup.example";
    // Page opened by the privacy-policy button.
    std::string privacyPolicyUrl = "https://velmora-cup.example/privacy";

    // VELMORA_IOS_APP_ID, VELMORA_ANDROID_APP_ID, VELMORA_IOS_APP_ID_VELMORA,
    // VELMORA_ANDROID_APP_ID_VELMORA, VELMORA_SUPPORT_MAIL, VELMORA_PRIVACY_URL.
    using Lookup = std::function<const char*(const char* name)>;

    // The defaults with every valid override from `lookup` applied.
    static GameSettings FromEnvironment(const Lookup& lookup);
    // The settings of this run, read from the process environment once.
    static const GameSettings& Current();

    static bool IsStoreNumber(const std::string& value);
    static bool IsApplicationId(const std::string& value);
    static bool IsMailAddress(const std::string& value);
    static bool IsWebAddress(const std::string& value);
};
