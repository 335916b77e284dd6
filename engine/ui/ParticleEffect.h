#pragma once
// A particle effect as data: the game starts and stops it; the frame loop advances its time
// and the renderer draws its particles from that time (same time, same picture).

#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ParticleEffect : public Graphic {
public:
    ParticleEffect() { raycastTarget = false; }

    // --- what the effect looks like (scene data)
    std::shared_ptr<const Sprite> sprite;  // null: soft round dots
    float duration = 2;      // seconds of emission
    bool loop = false;       // start again after duration
    bool playOnAwake = false;
    float rate = 10;         // particles per second
    float lifetime = 1.5f;   // seconds each particle lives
    float speed = 40;        // canvas units per second
    float spread = 30;       // degrees either side of straight up
    float startSize = 20;    // canvas units
    float endSize = 40;
    Color startColor = Color::White();  // multiplied by the element's colour
    Color endColor{1, 1, 1, 0};
    unsigned seed = 1;       // same seed, same particles

    void Play();   // restarts from time 0
    void Stop();   // stops emitting; live particles fade out over their lifetime
    void Clear();  // stops at once, nothing left to draw

    bool isPlaying() const { return playing_; }   // emitting
    bool isAlive() const;                          // emitting or particles still shown
    float time() const { return time_; }           // seconds since Play
    float stopTime() const { return stopTime_; }   // time emission stopped (or duration)
    int playCount() const { return playCount_; }

    // Called once a frame by the UI system.
    void Advance(float seconds);

    std::string TypeName() const override { return "ParticleEffect"; }
    void Load(const nlohmann::json& data) override;

protected:
    void OnActivated() override;

private:
    bool playing_ = false;
    bool alive_ = false;
    bool awoken_ = false;
    float time_ = 0;
    float stopTime_ = 0;
    int playCount_ = 0;
};

}  // namespace engine
