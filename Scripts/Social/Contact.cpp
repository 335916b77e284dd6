/*
 * Opens a mail link to the configured support address once the contact event has been sent. The
 * body passes through the escaper before it joins the link, while the subject is written already
 * escaped.
 */
#include "Scripts/Social/Contact.h"

#include "Scripts/Managers/FacebookManager.h"
#include "Scripts/Parameters/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"

std::string Contact::EscapeMailText(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    // The bytes are read as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text: "é"
    // is C3 A9 in UTF-8 and becomes "%C3%A9".
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            escaped += static_cast<char>(c);
        } else if (c == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        }
    }
    // Mail programs read "+" literally: blanks go as "%20" ("+" itself was escaped above).
    std::string out;
    for (char c : escaped) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

void Contact::ContactAction() {
    FacebookManager::Instance().Contact();
    const std::string body = EscapeMailText("");
    const std::string url =
        "mailto:" + GameSettings::Current().supportMail + "?subject=Contact%20Velmora%20Cup&body=" + body;
    engine::Engine::Current().services().urls->Open(url);
}
