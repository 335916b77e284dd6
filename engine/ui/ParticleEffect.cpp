/*
 * Runs the clock of an effect through two phases: emitting, then fading while the last particles
 * live out their lifetime. Play starts both flags, Stop or the end of the duration ends emission,
 * and Advance clears the alive flag when the fade is over.
 */
#include "engine/ui/ParticleEffect.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/UiData.h"

namespace engine {

void ParticleEffect::Play() {
    playing_ = alive_ = true;
    time_ = 0;
    stopTime_ = duration;
    ++playCount_;
}

void ParticleEffect::Stop() {
    if (!playing_) return;
    playing_ = false;
    stopTime_ = time_;
}

void ParticleEffect::Clear() {
    playing_ = alive_ = false;
    time_ = stopTime_ = 0;
}

bool ParticleEffect::isAlive() const { return alive_; }

void ParticleEffect::Advance(float seconds) {
    if (!alive_) return;
    time_ += seconds;
    if (playing_ && time_ >= duration) {
        // Looping carries the surplus over: with duration 2, time 2.25 becomes 0.25. A duration of
        // zero cannot loop and ends emission instead.
        if (loop && duration > 0) {
            time_ -= duration;
            ++playCount_;
        } else {
            playing_ = false;
            stopTime_ = duration;
        }
    }
    // With lifetime 1.5, an effect that ran its full duration of 2 dies at 3.5; one stopped at 0.5
    // dies at 2.
    if (!playing_ && time_ >= stopTime_ + lifetime) alive_ = false;
}

void ParticleEffect::OnActivated() {
    // awoken_ is set on the first activation whether or not it plays, so later activations do not
    // restart the effect.
    if (playOnAwake && !awoken_) Play();
    awoken_ = true;
}

void ParticleEffect::Load(const nlohmann::json& data) {
    Graphic::Load(data);
    if (data.contains("sprite")) {
        const std::string path = data.at("sprite").get<std::string>();
        sprite = path.empty() ? nullptr : engine().resources().LoadSprite(path);
    }
    duration = data.value("duration", duration);
    loop = data.value("loop", loop);
    playOnAwake = data.value("playOnAwake", playOnAwake);
    rate = data.value("rate", rate);
    lifetime = data.value("lifetime", lifetime);
    speed = data.value("speed", speed);
    spread = data.value("spread", spread);
    startSize = data.value("startSize", startSize);
    endSize = data.value("endSize", endSize);
    if (data.contains("startColor")) startColor = Resources::ParseColor(data.at("startColor"));
    if (data.contains("endColor")) endColor = Resources::ParseColor(data.at("endColor"));
    seed = static_cast<unsigned>(uidata::ReadWhole(data, "seed", seed, 0, std::numeric_limits<unsigned>::max()));
}

}  // namespace engine
