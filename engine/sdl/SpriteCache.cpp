#include "engine/sdl/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

bool IsSvg(const std::string& file) {
    return file.size() >= 4 && SDL_strcasecmp(file.c_str() + file.size() - 4, ".svg") == 0;
}

constexpr int kMaxRasterSize = 4096;

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t capacity) : renderer_(renderer), capacity_(capacity) {}

SpriteCache::~SpriteCache() {
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.picture.texture);
    if (white_) SDL_DestroyTexture(white_);
}

int SpriteCache::QuantizeSize(double pixels) {
    if (!(pixels > 1)) return 1;
    if (pixels <= 64) return static_cast<int>(std::ceil(pixels));
    if (pixels >= kMaxRasterSize) return kMaxRasterSize;
    // The smallest size of the series 2^(k/8), rounded, that covers the request.
    auto size = [](int step) { return static_cast<int>(std::lround(std::exp2(step / 8.0))); };
    int step = static_cast<int>(std::floor(std::log2(pixels) * 8.0));
    while (size(step) < pixels) ++step;
    return std::min(kMaxRasterSize, size(step));
}

SDL_Texture* SpriteCache::White() {
    if (!white_) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return nullptr;
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
        white_ = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    return white_;
}

void SpriteCache::ReportOnce(const std::string& file, const std::string& why) {
    if (reported_[file]) return;
    reported_[file] = true;
    Log::Error("cannot load the sprite " + file + ": " + why);
}

const SpriteCache::SvgInfo& SpriteCache::Svg(const std::string& file) {
    auto it = svgs_.find(file);
    if (it != svgs_.end()) return it->second;
    SvgInfo info;
    std::string why = "not an SVG picture";
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        // Only a real SVG goes to the rasteriser, which does not free what it parsed from other text.
        if (IMG_isSVG(rw)) {
            // Rasterised once at its own size to learn that size.
            if (SDL_Surface* natural = IMG_LoadSizedSVG_RW(rw, 0, 0)) {
                info.ok = natural->w > 0 && natural->h > 0;
                info.width = natural->w;
                info.height = natural->h;
                SDL_FreeSurface(natural);
            }
            if (!info.ok) why = SDL_GetError();
        }
        SDL_RWclose(rw);
    } else {
        why = SDL_GetError();
    }
    if (!info.ok) ReportOnce(file, why);
    return svgs_[file] = info;
}

SpriteTexture SpriteCache::Load(const std::string& file, bool svg, int width, int height) {
    SDL_Surface* surface = nullptr;
    if (svg) {
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, width, height);
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(file.c_str());
    }
    ++loads_;
    SpriteTexture out;
    if (!surface) {
        ReportOnce(file, SDL_GetError());
        return out;
    }
    out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    out.width = surface->w;
    out.height = surface->h;
    SDL_FreeSurface(surface);
    if (!out.texture) {
        ReportOnce(file, SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    return out;
}

const SpriteTexture* SpriteCache::Get(const Sprite& sprite, int width, int height) {
    return GetFile(sprite.file, width, height);
}

const SpriteTexture* SpriteCache::GetFile(const std::string& file, int width, int height) {
    if (file.empty()) return nullptr;
    const bool svg = IsSvg(file);
    Key key{file, 0, 0};
    if (svg) {
        const SvgInfo& info = Svg(file);
        if (!info.ok) return nullptr;
        // Cover the drawn rectangle in both directions, keeping the picture's own aspect.
        const double scale = std::max(std::max(width, 1) / static_cast<double>(info.width),
                                      std::max(height, 1) / static_cast<double>(info.height));
        const int longest = std::max(info.width, info.height);
        const int target = QuantizeSize(scale * longest);
        const double s = static_cast<double>(target) / longest;
        const int w = std::max(1, static_cast<int>(std::lround(info.width * s)));
        key = {file, w, 0};
    }
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        Entry entry;
        entry.picture = Load(file, svg, std::get<1>(key), 0);
        it = textures_.emplace(key, entry).first;
    }
    it->second.lastUsed = frame_;
    return it->second.picture.texture ? &it->second.picture : nullptr;
}

void SpriteCache::EndFrame() {
    if (textures_.size() > capacity_) {
        std::vector<std::pair<std::uint64_t, decltype(textures_)::iterator>> stale;
        for (auto it = textures_.begin(); it != textures_.end(); ++it)
            if (it->second.lastUsed != frame_ && it->second.picture.texture) stale.emplace_back(it->second.lastUsed, it);
        std::sort(stale.begin(), stale.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const std::size_t excess = textures_.size() - capacity_;
        for (std::size_t i = 0; i < stale.size() && i < excess; ++i) {
            SDL_DestroyTexture(stale[i].second->second.picture.texture);
            textures_.erase(stale[i].second);
        }
    }
    ++frame_;
}

}  // namespace engine
