#pragma once
// What a player can read off a picture: the luminance contrast (WCAG) of a drawn label or shape
// against what lies right around it, and where it was drawn. Three pictures of one frame are
// compared: as drawn, without the element, and with the element alone in a probe colour (which
// tells its own pixels from an outline or a shadow drawn with it).

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace legibility {

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..255
};

inline double Linear(double channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double Luminance(Rgb c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
inline double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixel rows run downward from the top of the picture.
struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
    bool empty() const { return x1 < x0 || y1 < y0; }
    int width() const { return empty() ? 0 : x1 - x0 + 1; }
    bool Overlaps(const Box& o) const { return !empty() && !o.empty() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    void Add(int x, int y) {
        if (empty()) {
            x0 = x1 = x;
            y0 = y1 = y;
            return;
        }
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // RGBA32, row after row
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {double(p[0]), double(p[1]), double(p[2])};
    }
};

inline Picture FromSurface(SDL_Surface* surface) {
    Picture picture;
    if (!surface) return picture;
    picture.width = surface->w;
    picture.height = surface->h;
    picture.rgba.resize(static_cast<std::size_t>(surface->w) * surface->h * 4);
    for (int y = 0; y < surface->h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch, surface->w * 4,
                    picture.rgba.begin() + static_cast<std::ptrdiff_t>(y) * surface->w * 4);
    return picture;
}

inline Rgb Median(std::vector<Rgb> colours) {
    if (colours.empty()) return {};
    auto middle = [&](double Rgb::*channel) {
        std::vector<double> v;
        v.reserve(colours.size());
        for (const Rgb& c : colours) v.push_back(c.*channel);
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {middle(&Rgb::r), middle(&Rgb::g), middle(&Rgb::b)};
}

struct Reading {
    bool seen = false;  // the element covers pixels of its own
    Rgb ink;            // the median of its own pixels, as drawn
    Rgb around;         // the median of the pixels within 2 px around them, as drawn
    double contrast = 1;
    Box box;            // its own pixels
    int pixels = 0;
};

// The element's own pixels are those that moved at least half-way from `without` towards the
// probe colour in `probed` (of the two probes, the one farther from what lies behind).
inline Reading Read(const Picture& with, const Picture& without, const Picture& white, const Picture& black) {
    Reading reading;
    const int w = with.width, h = with.height;
    if (w == 0 || without.width != w || white.width != w || black.width != w) return reading;
    std::vector<char> own(static_cast<std::size_t>(w) * h, 0);
    std::vector<Rgb> ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb b = without.At(x, y);
            const double toWhite = (255 - b.r) + (255 - b.g) + (255 - b.b), toBlack = b.r + b.g + b.b;
            const bool useWhite = toWhite >= toBlack;
            const Rgb p = useWhite ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
            const Rgb m = useWhite ? white.At(x, y) : black.At(x, y);
            const double dx = p.r - b.r, dy = p.g - b.g, dz = p.b - b.b;
            const double length = dx * dx + dy * dy + dz * dz;
            if (length < 1) continue;
            const double coverage = ((m.r - b.r) * dx + (m.g - b.g) * dy + (m.b - b.b) * dz) / length;
            if (coverage < 0.5) continue;
            own[static_cast<std::size_t>(y) * w + x] = 1;
            ink.push_back(with.At(x, y));
            reading.box.Add(x, y);
        }
    if (ink.empty()) return reading;
    std::vector<Rgb> around;
    for (int y = std::max(0, reading.box.y0 - 2); y <= std::min(h - 1, reading.box.y1 + 2); ++y)
        for (int x = std::max(0, reading.box.x0 - 2); x <= std::min(w - 1, reading.box.x1 + 2); ++x) {
            if (own[static_cast<std::size_t>(y) * w + x]) continue;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < w && ny < h && own[static_cast<std::size_t>(ny) * w + nx];
                }
            if (near) around.push_back(with.At(x, y));
        }
    reading.seen = true;
    reading.pixels = static_cast<int>(ink.size());
    reading.ink = Median(ink);
    reading.around = Median(around);
    reading.contrast = Contrast(reading.ink, reading.around);
    return reading;
}

}  // namespace legibility
