/*
 * Loads sprite files into textures and keeps them between frames, dropping the longest unused when
 * there are too many or they take too many bytes. GetFile turns a drawn size into a key of file
 * and raster width, and on a miss Insert calls Load; plain bitmaps use width 0 and so have one
 * texture for every size. SVG files first pass through Svg, which finds and remembers their own
 * size. EndFrame closes each frame: it evicts and then advances the frame counter by which entries
 * are aged.
 */
#include "engine/sdl/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// Counts four bytes a pixel. Widening before the product keeps it out of int arithmetic; 4096 x
// 4096 gives 67108864.
std::size_t PixelBytes(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A length in pixels: a number alone or followed by "px"; none for any other unit.
std::optional<double> PixelLength(std::string_view v) {
    while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
    while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
    if (v.size() >= 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    // Only digits and dots pass, so signs, exponents and percentages give none.
    if (v.empty() || v.size() > 32) return std::nullopt;
    for (char c : v)
        if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
    const std::string number(v);
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // The end check turns down text such as "1.2.3", where strtod stops early, and a lone dot.
    if (end != number.c_str() + number.size() || !(value > 0) || value > kMaxRasterSize) return std::nullopt;
    return value;
}


}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t capacity, std::size_t byteBudget)
    : renderer_(renderer), capacity_(capacity), byteBudget_(byteBudget) {}

SpriteCache::~SpriteCache() {
    // Textures belong to the renderer, so the cache must be destroyed while the renderer still
    // exists.
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.picture.texture);
    if (white_) SDL_DestroyTexture(white_);
}

int SpriteCache::QuantizeSize(double pixels) {
    // Written as a negation so that NaN also ends up as 1.
    if (!(pixels > 1)) return 1;
    if (pixels <= 64) return static_cast<int>(std::ceil(pixels));
    if (pixels >= kMaxRasterSize) return kMaxRasterSize;
    // The smallest size of the series 2^(k/8), rounded, that covers the request.
    auto size = [](int step) { return static_cast<int>(std::lround(std::exp2(step / 8.0))); };
    // Rounding down may start one step short, and the loop then moves up. For 100, step 53 gives
    // 99, which is too small, so step 54 gives 108.
    int step = static_cast<int>(std::floor(std::log2(pixels) * 8.0));
    while (size(step) < pixels) ++step;
    return std::min(kMaxRasterSize, size(step));
}

// Reads just enough of the root tag to learn the size without rasterising. Anything unusual gives
// none, and Svg then measures the picture by rasterising it. For example, width="99.2px"
// height="50" gives 100 x 50, while width="100%" gives none.
std::optional<std::pair<int, int>> SpriteCache::DeclaredSvgSize(std::string_view text) {
    // The root element: the first start tag after any declarations and comments.
    std::size_t at = 0;
    for (;;) {
        at = text.find('<', at);
        if (at == std::string_view::npos) return std::nullopt;
        // Tested before the plain "<!" case, because a comment may hold a '>' that would end the
        // skip too early.
        if (text.substr(at, 4) == "<!--") {
            at = text.find("-->", at + 4);
            if (at == std::string_view::npos) return std::nullopt;
        } else if (text.substr(at, 2) == "<?" || text.substr(at, 2) == "<!") {
            at = text.find('>', at + 2);
            if (at == std::string_view::npos) return std::nullopt;
        } else {
            break;
        }
    }
    if (text.substr(at, 4) != "<svg" || at + 4 >= text.size()) return std::nullopt;
    // The name must end here, so that a longer tag name starting with "svg" is not taken for the
    // root.
    if (!IsSpace(text[at + 4]) && text[at + 4] != '>' && text[at + 4] != '/') return std::nullopt;
    // A nested picture sets the size again as the rasteriser reads it.
    if (text.find("<svg", at + 4) != std::string_view::npos) return std::nullopt;
    std::optional<double> width, height;
    std::size_t i = at + 4;
    for (;;) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size()) return std::nullopt;
        if (text[i] == '>' || text[i] == '/') break;
        const std::size_t nameStart = i;
        while (i < text.size() && !IsSpace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/') ++i;
        const std::string_view name = text.substr(nameStart, i - nameStart);
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size() || text[i] != '=') return std::nullopt;
        ++i;
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
        const char quote = text[i++];
        const std::size_t close = text.find(quote, i);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view value = text.substr(i, close - i);
        i = close + 1;
        if (name == "width" || name == "height") {
            const std::optional<double> length = PixelLength(value);
            if (!length) return std::nullopt;
            (name == "width" ? width : height) = length;
        }
    }
    if (!width || !height) return std::nullopt;
    // The rasteriser makes a surface of the size rounded up.
    return std::make_pair(static_cast<int>(std::ceil(*width)), static_cast<int>(std::ceil(*height)));
}

// A single white pixel, made on first use and owned by the cache. If creation fails the result is
// null and the next call tries again.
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
    // Keyed by file alone: a second, different failure of the same file is not logged.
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
            std::string text;
            const Sint64 length = SDL_RWsize(rw);
            // A file of 16 MiB or more, or of unknown length, leaves the text empty, so its size
            // is learnt by rasterising.
            if (length > 0 && length < (Sint64{1} << 24)) {
                text.resize(static_cast<std::size_t>(length));
                // Shrinks the text to the bytes actually read, so a short read leaves no padding
                // to parse.
                text.resize(SDL_RWread(rw, text.data(), 1, text.size()));
            }
            // Reading moved the stream on; the rasteriser below needs it from the start.
            SDL_RWseek(rw, 0, RW_SEEK_SET);
            if (const auto declared = DeclaredSvgSize(text)) {
                info.ok = true;
                info.width = declared->first;
                info.height = declared->second;
            } else {
                // Rasterised once at its own size to learn that size.
                ++loads_;
                if (SDL_Surface* natural = IMG_LoadSizedSVG_RW(rw, 0, 0)) {
                    info.ok = natural->w > 0 && natural->h > 0;
                    info.width = natural->w;
                    info.height = natural->h;
                    SDL_FreeSurface(natural);
                }
            }
            if (!info.ok) why = SDL_GetError();
        }
        SDL_RWclose(rw);
    } else {
        why = SDL_GetError();
    }
    if (!info.ok) ReportOnce(file, why);
    // Failures are stored too, so a broken file is not opened again for each draw.
    return svgs_[file] = info;
}

SpriteTexture SpriteCache::Load(const std::string& file, bool svg, int width, int height) {
    SDL_Surface* surface = nullptr;
    if (svg) {
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            // GetFile and Prepare lead here with height 0, which makes the rasteriser derive it
            // from the width and the picture's aspect.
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

// The pointer leads into the cache's own entry. EndFrame spares entries used in the frame it
// closes but may drop them in a later one, so ask again each frame instead of keeping it.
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
        // A 100 x 50 picture drawn at 180 x 120 needs scale 2.4, so 240 on its longest side, which
        // is raised to 256. The key's width is then 256, and nearby sizes share that texture
        // instead of each being rasterised.
        const int target = QuantizeSize(scale * longest);
        const double s = static_cast<double>(target) / longest;
        const int w = std::max(1, static_cast<int>(std::lround(info.width * s)));
        key = {file, w, 0};
    }
    auto it = textures_.find(key);
    if (it == textures_.end()) it = Insert(file, svg, std::get<1>(key));
    it->second.lastUsed = frame_;
    // An entry loaded ahead by Prepare counts as drawn from here on.
    it->second.prepared = false;
    // A failed load stays in the map with a null texture, which prevents another attempt on the
    // next draw.
    return it->second.picture.texture ? &it->second.picture : nullptr;
}

std::map<SpriteCache::Key, SpriteCache::Entry>::iterator SpriteCache::Insert(const std::string& file, bool svg,
                                                                              int width) {
    Entry entry;
    entry.picture = Load(file, svg, width, 0);
    entry.lastUsed = frame_;
    bytes_ += PixelBytes(entry.picture.width, entry.picture.height);
    // Callers look the key up first: emplace keeps an existing entry, and the texture just loaded
    // would then have no owner.
    return textures_.emplace(Key{file, width, 0}, entry).first;
}

// Loads a texture before it is drawn. The width is used as it stands, without QuantizeSize, so it
// must be one that GetFile would compute, such as those from KeysDrawnLastFrame. True means a load
// was made, not that it succeeded.
bool SpriteCache::Prepare(const std::string& file, int rasterWidth) {
    if (file.empty()) return false;
    const bool svg = IsSvg(file);
    if (svg && (rasterWidth < 1 || rasterWidth > kMaxRasterSize)) return false;
    const Key key{file, svg ? rasterWidth : 0, 0};
    if (textures_.count(key)) return false;
    if (svg && !Svg(file).ok) return false;
    Insert(file, svg, std::get<1>(key))->second.prepared = true;
    return true;
}

std::vector<std::pair<std::string, int>> SpriteCache::KeysDrawnLastFrame() const {
    std::vector<std::pair<std::string, int>> keys;
    // EndFrame has already advanced the counter, so the last frame is frame_ - 1; before the first
    // EndFrame there is none. Call this before the new frame draws, since GetFile moves an entry's
    // mark to the current frame.
    if (frame_ == 0) return keys;
    for (const auto& [key, entry] : textures_)
        if (entry.lastUsed == frame_ - 1 && !entry.prepared && entry.picture.texture) keys.emplace_back(std::get<0>(key), std::get<1>(key));
    return keys;
}

void SpriteCache::EndFrame() {
    // Either limit starts the eviction, and it stops once both hold. Entries used in this frame
    // are never candidates, so the cache can stay above its limits when one frame needs that much.
    if (textures_.size() > capacity_ || bytes_ > byteBudget_) {
        std::vector<std::pair<std::uint64_t, decltype(textures_)::iterator>> stale;
        for (auto it = textures_.begin(); it != textures_.end(); ++it)
            if (it->second.lastUsed != frame_ && it->second.picture.texture) stale.emplace_back(it->second.lastUsed, it);
        // Longest unused first: with marks 5, 7 and 8, the entry marked 5 goes first.
        std::sort(stale.begin(), stale.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < stale.size() && (textures_.size() > capacity_ || bytes_ > byteBudget_); ++i) {
            const SpriteTexture& picture = stale[i].second->second.picture;
            // The picture is a reference into the entry, so the bytes and the texture are dealt
            // with before the erase. Erasing from a map leaves the other collected iterators
            // valid.
            bytes_ -= PixelBytes(picture.width, picture.height);
            SDL_DestroyTexture(picture.texture);
            textures_.erase(stale[i].second);
        }
    }
    ++frame_;
}

}  // namespace engine
