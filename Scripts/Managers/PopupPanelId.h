#pragma once
// The panels of the popup window; a plain int, -1 when no panel is set.

struct PopupPanelId {
    static constexpr int Settings = 0;
    static constexpr int Lang = 1;
    static constexpr int Rate = 3;
    static constexpr int RateBis = 4;
    static constexpr int GoVelmora = 5;
    static constexpr int None = -1;
};
