#pragma once
// The contact link: a mail to the support address, after its analytics event.

#include <string>

class Contact {
public:
    static void ContactAction();
    // Percent-escapes `text` as UTF-8 bytes, blanks as "%20".
    static std::string EscapeMailText(const std::string& text);

    Contact() = delete;
};
