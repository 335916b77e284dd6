#pragma once
// The rate link: this game's store page, after its analytics event; the game counts as rated.

class Rate {
public:
    // `bis`: from the rate-with-reward gift ("Rate Bis"), else from a rate button ("Rate").
    static void RateAction(bool bis);

    Rate() = delete;
};
