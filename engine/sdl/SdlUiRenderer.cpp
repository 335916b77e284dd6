/*
 * Paints the engine's UI into an SDL viewport, one item of the draw list after another. Draw
 * clears the target, sets the clip for each item and passes images, texts and particle effects to
 * their own methods, which pick a texture and a rectangle and end in DrawPart or DrawFan. DrawPart
 * chooses between a plain pixel copy and textured triangles. UI coordinates have y pointing up and
 * SDL's point down, so each path flips rows with the viewport height that Draw stores first. The
 * clip, too, is shared state that the copying path reads.
 */
#include "engine/sdl/SdlUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/sdl/FontLocator.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Channels are clamped first, as products of colours can leave the 0 to 1 range and would wrap in
// a byte. 0.5 becomes 127.5 and rounds to 128.
SDL_Color ToSdl(Color c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// A ray from the square's centre at `degrees`, where it meets the unit square's edge.
Vec2 EdgePoint(double degrees) {
    const double r = degrees * M_PI / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    // Stretches the direction until its larger component is 0.5. At 0 degrees this gives (1, 0.5);
    // at 45 degrees both components reach 0.5 and the point is the corner (1, 1).
    const double t = 0.5 / std::max(std::abs(c), std::abs(s));
    return {static_cast<float>(0.5 + c * t), static_cast<float>(0.5 + s * t)};
}

// A stable pseudo-random number in [0, 1) for particle `index`, draw `k`.
float Hash01(unsigned seed, int index, int k) {
    std::uint64_t x = (static_cast<std::uint64_t>(seed) << 32) ^ (static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ull) ^
                      (static_cast<std::uint64_t>(k) * 0xBF58476D1CE4E5B9ull);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    // Keeps the top 24 bits and divides by 2 to the 24th. A float holds 24 bits exactly, so the
    // result cannot round up to 1.
    return static_cast<float>((x >> 40) * (1.0 / 16777216.0));
}

TextLineAlign LineAlignOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return TextLineAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextLineAlign::Right;
        default:
            return TextLineAlign::Center;
    }
}

// 0 upper, 1 middle, 2 lower.
int RowOf(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

SdlUiRenderer::SdlUiRenderer(SDL_Renderer* renderer, const std::string& fontFile)
    : renderer_(renderer), texts_(renderer, fontFile), sprites_(renderer) {
    SDL_RendererInfo info;
    // If SDL cannot describe the renderer, it is treated as a GPU one.
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlUiRenderer::~SdlUiRenderer() {
    // The texture belongs to this object, and it has to go while the SDL renderer still exists.
    if (softDot_) SDL_DestroyTexture(softDot_);
}

// Gives the filled part of a unit square with y up: nothing for an amount of 0, a box for strips
// and a full radial fill, otherwise a fan that starts at the centre. Horizontal from the right
// with 0.25 gives the box from x 0.75 to 1.
std::vector<Vec2> SdlUiRenderer::FillPolygon(int method, int origin, bool clockwise, float amount) {
    const float a = std::clamp(amount, 0.0f, 1.0f);
    if (a <= 0) return {};
    auto box = [](float x0, float y0, float x1, float y1) {
        return std::vector<Vec2>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    const auto fillOrigin = static_cast<FillOrigin>(origin);
    switch (static_cast<FillMethod>(method)) {
        case FillMethod::Horizontal:
            return fillOrigin == FillOrigin::Right ? box(1 - a, 0, 1, 1) : box(0, 0, a, 1);
        case FillMethod::Vertical:
            return fillOrigin == FillOrigin::Top ? box(0, 1 - a, 1, 1) : box(0, 0, 1, a);
        case FillMethod::Radial360:
            break;
    }
    // A full turn would start and end on the same edge point, so the plain square is used instead.
    if (a >= 1) return box(0, 0, 1, 1);
    double start = -90;
    if (fillOrigin == FillOrigin::Right) start = 0;
    if (fillOrigin == FillOrigin::Top) start = 90;
    if (fillOrigin == FillOrigin::Left) start = 180;
    // Angles grow counterclockwise because y points up, so clockwise fills run through falling
    // angles.
    const double sweep = clockwise ? -1.0 : 1.0;
    const double end = start + sweep * 360.0 * a;
    std::vector<Vec2> fan{{0.5f, 0.5f}, EdgePoint(start)};
    // Square corners sit at 45 + 90k degrees; each one crossed is a point of the outline.
    double corner = sweep > 0 ? 45 + 90 * std::floor((start - 45) / 90 + 1) : 45 + 90 * std::ceil((start - 45) / 90 - 1);
    // From the bottom (-90), counterclockwise with amount 0.25, the end is 0 and the first corner
    // -45, giving centre, (0.5, 0), (1, 0), (1, 0.5). The comparison is strict: an end exactly on
    // a corner is added once, by the line after the loop.
    while (sweep > 0 ? corner < end : corner > end) {
        fan.push_back(EdgePoint(corner));
        corner += sweep * 90;
    }
    fan.push_back(EdgePoint(end));
    return fan;
}

// Built on first use and kept. If a step fails the result is null and the next call tries again.
SDL_Texture* SdlUiRenderer::SoftDot() {
    if (softDot_) return softDot_;
    constexpr int kSize = 64;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Takes the pixel's centre and maps the square to -1 to 1, so the dot is symmetric.
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            // Limited to 1, which makes the corners outside the circle fully transparent. Halfway
            // out, d is 0.5 and alpha 0.25, stored as 64.
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const float alpha = (1 - d) * (1 - d);  // soft edge, dense middle
            // The pitch counts bytes and the pixels are four bytes wide, hence the division.
            pixels[y * (surface->pitch / 4) + x] =
                SDL_MapRGBA(surface->format, 255, 255, 255, static_cast<Uint8>(std::lround(alpha * 255)));
        }
    softDot_ = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (softDot_) SDL_SetTextureBlendMode(softDot_, SDL_BLENDMODE_BLEND);
    return softDot_;
}

void SdlUiRenderer::Draw(Engine& engine, const SDL_Rect& viewport) {
    // Clip and viewport are lifted first, so the black clear covers the whole target, including
    // the bars around the picture.
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderSetViewport(renderer_, &viewport);
    // Must be set before any item is drawn, since the clip and both drawing paths subtract y from
    // it.
    viewportHeight_ = viewport.h;

    Color background = Color::Black();
    if (const Camera* camera = engine.MainCamera()) background = camera->backgroundColor;
    const SDL_Color bg = ToSdl(background);
    // The camera's alpha is ignored: the background is always filled opaque.
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    const SDL_Rect whole{0, 0, viewport.w, viewport.h};
    SDL_RenderFillRect(renderer_, &whole);

    drawn_ = 0;
    engine_ = &engine;
    // Items are painted in list order, so later ones cover earlier ones.
    const std::vector<UiDrawItem> items = UiSystem::Of(engine).BuildDrawList(engine);
    for (const UiDrawItem& item : items) {
        if (!item.graphic || !ApplyClip(item)) continue;
        if (const auto* image = dynamic_cast<const Image*>(item.graphic))
            DrawImage(*image, item);
        else if (const auto* text = dynamic_cast<const Text*>(item.graphic))
            DrawText(*text, item);
        else if (const auto* effect = dynamic_cast<const ParticleEffect*>(item.graphic))
            DrawParticles(*effect, item);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    texts_.EndFrame();
    sprites_.EndFrame();
}

// Returns false when nothing of the item can show. The old clip then stays set, which does no harm
// because the next item sets or lifts its own before drawing.
bool SdlUiRenderer::ApplyClip(const UiDrawItem& item) {
    if (!item.clipped) {
        if (clipping_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipping_ = false;
        return true;
    }
    const Rect& c = item.clipRect;
    const int x0 = static_cast<int>(std::lround(c.x));
    const int x1 = static_cast<int>(std::lround(c.xMax()));
    // The top row comes from the upper y. In a viewport 1080 high, a clip from y 100 to 300 covers
    // rows 780 to 980.
    const int top = viewportHeight_ - static_cast<int>(std::lround(c.yMax()));
    const int bottom = viewportHeight_ - static_cast<int>(std::lround(c.y));
    if (x1 <= x0 || bottom <= top) return false;
    clip_ = {x0, top, x1 - x0, bottom - top};
    clipping_ = true;
    SDL_RenderSetClipRect(renderer_, &clip_);
    return true;
}

// Draws a polygon as triangles around its first point, so the whole outline must be visible from
// there; the boxes and centre-first fans made here meet that. It handles rotation and skew, and
// colours blend from bottom to top by each point's height.
void SdlUiRenderer::DrawFan(SDL_Texture* texture, const std::vector<Vec2>& unit, const Rect& rect,
                            const Affine& toScreen, Color bottom, Color top) {
    // An empty fill arrives as an empty polygon and ends here.
    if (unit.size() < 3) return;
    vertices_.clear();
    indices_.clear();
    for (const Vec2& u : unit) {
        const Vec3 screen = toScreen.Apply({rect.x + u.x * rect.width, rect.y + u.y * rect.height, 0});
        SDL_Vertex v;
        v.position = {screen.x, static_cast<float>(viewportHeight_) - screen.y};
        v.color = ToSdl(Lerp(bottom, top, u.y));
        // Texture rows run downward, so the vertical coordinate is turned over.
        v.tex_coord = {u.x, 1 - u.y};
        vertices_.push_back(v);
    }
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (int k = 1; k + 1 < static_cast<int>(unit.size()); ++k) {
        indices_.push_back(0);
        indices_.push_back(k);
        indices_.push_back(k + 1);
    }
    if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size())) == 0)
        ++drawn_;
}

// Draws by copying whole pixels. False means the job does not fit and the caller must use
// triangles; true means it is dealt with, even if nothing was visible.
bool SdlUiRenderer::CopyAxisAligned(SDL_Texture* texture, const Rect& unit, const Rect& rect, const Affine& m,
                                    Color bottom, Color top) {
    // Rotated, skewed or mirrored items cannot be drawn as an upright copy.
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
    // Screen pixels of the part, rounded to whole rows and columns.
    const float left = m.a * (rect.x + unit.x * rect.width) + m.tx;
    const float right = m.a * (rect.x + unit.xMax() * rect.width) + m.tx;
    const float low = m.d * (rect.y + unit.y * rect.height) + m.ty;
    const float high = m.d * (rect.y + unit.yMax() * rect.height) + m.ty;
    const int x0 = static_cast<int>(std::lround(left)), x1 = static_cast<int>(std::lround(right));
    // Edges are rounded before the flip, so neighbours sharing an edge meet without a gap. With
    // height 1080, a part from y 10.4 to 20.6 covers rows 1059 up to 1070, 11 rows.
    const int rowTop = viewportHeight_ - static_cast<int>(std::lround(high));
    const int rowBottom = viewportHeight_ - static_cast<int>(std::lround(low));
    if (x1 <= x0 || rowBottom <= rowTop) return true;  // nothing to cover

    // An image without a sprite is a filled rectangle: no texture to stretch.
    const bool plain = texture == sprites_.White();
    const SDL_Color a = ToSdl(bottom), b = ToSdl(top);
    // The largest difference in a channel is the number of distinct shades a gradient can show, so
    // more bands would change nothing.
    const int steps = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    const int rows = rowBottom - rowTop;
    // A difference of 10 over 200 rows gives 10 bands of 20 rows. Equal colours give 0, raised to
    // one band. The upper limit is at least 1, because empty parts have already returned.
    const int bands = std::clamp(steps, 1, rows);
    // Destination pixels -> texture pixels (texture rows run downward). The copy is clipped
    // here rather than by SDL, whose clipping of a stretched copy can round a thin source away.
    const double su0 = unit.x * tw, su1 = unit.xMax() * tw;
    const double sv0 = (1.0 - unit.yMax()) * th, sv1 = (1.0 - unit.y) * th;
    auto srcX = [&](int dx) { return su0 + (su1 - su0) * (dx - x0) / (x1 - x0); };
    auto srcY = [&](int dy) { return sv0 + (sv1 - sv0) * (dy - rowTop) / rows; };
    const int cx0 = clipping_ ? std::max(x0, clip_.x) : x0;
    const int cx1 = clipping_ ? std::min(x1, clip_.x + clip_.w) : x1;
    if (cx1 <= cx0) return true;
    // The small tolerance absorbs rounding noise: 2.99999 counts as texel 3 here, and below an end
    // of 5.00001 does not pull in a sixth texel.
    int sx0 = static_cast<int>(std::floor(srcX(cx0) + 1e-4));
    int sx1 = static_cast<int>(std::ceil(srcX(cx1) - 1e-4));
    sx0 = std::clamp(sx0, 0, tw - 1);
    // At least one texel is kept, so a thin slice of a strongly enlarged picture still has a
    // source.
    sx1 = std::clamp(std::max(sx1, sx0 + 1), 1, tw);
    for (int k = 0; k < bands; ++k) {
        // Multiplying before dividing makes the bands cover the rows without gaps or overlaps: 10
        // rows in 3 bands split at 0, 3, 6 and 10.
        const int band0 = rowTop + rows * k / bands, band1 = rowTop + rows * (k + 1) / bands;
        const int y0 = clipping_ ? std::max(band0, clip_.y) : band0;
        const int y1 = clipping_ ? std::min(band1, clip_.y + clip_.h) : band1;
        if (y1 <= y0) continue;
        int sy0 = static_cast<int>(std::floor(srcY(y0) + 1e-4));
        int sy1 = static_cast<int>(std::ceil(srcY(y1) - 1e-4));
        sy0 = std::clamp(sy0, 0, th - 1);
        sy1 = std::clamp(std::max(sy1, sy0 + 1), 1, th);
        // Colour at the band's middle, from the bottom colour up to the top one.
        const float t = 1.0f - (band0 + band1 - 2.0f * rowTop) * 0.5f / rows;
        const SDL_Color c = bands == 1 ? a : ToSdl(Lerp(bottom, top, t));
        const SDL_Rect dst{cx0, y0, cx1 - cx0, y1 - y0};
        if (plain) {
            // Opaque fills need no blending, which the software renderer does pixel by pixel.
            SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer_, &dst);
            continue;
        }
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
        SDL_RenderCopy(renderer_, texture, &src, &dst);
    }
    if (plain) {
        // The draw blend mode belongs to the renderer, so the mode of the last band must not carry
        // over to later fills.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        ++drawn_;
        return true;
    }
    // The tint is stored in the texture, which the caches hand out again, so it goes back to
    // neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ++drawn_;
    return true;
}

void SdlUiRenderer::DrawPart(SDL_Texture* texture, const Rect& unit, const Rect& rect, const Affine& toScreen,
                             Color bottom, Color top) {
    // GPU renderers blend gradients smoothly themselves; the software one is fastest blitting.
    if ((software_ || bottom == top) && CopyAxisAligned(texture, unit, rect, toScreen, bottom, top)) return;
    // Also reached when the copy declined the transform, for example for a rotated item.
    const std::vector<Vec2> fan{{unit.x, unit.y}, {unit.xMax(), unit.y}, {unit.xMax(), unit.yMax()}, {unit.x, unit.yMax()}};
    DrawFan(texture, fan, rect, toScreen, bottom, top);
}

// Works out the bottom and top colours from the material, then draws up to three pictures in the
// same rectangle: the layer under, the image itself and the layer over.
void SdlUiRenderer::DrawImage(const Image& image, const UiDrawItem& item) {
    const Affine& m = item.toScreen;
    // The lengths of the transformed axes give the scale even under rotation: a quarter turn at
    // double size has a = 0 and b = 2, and sx is still 2.
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    if (item.rect.width <= 0 || item.rect.height <= 0 || sx <= 0 || sy <= 0) return;

    Color bottom = image.color, top = image.color;
    const Material::Layers* layers = nullptr;
    if (const Material* material = image.material.get()) {
        // Both shaders multiply the image's own colour, so its alpha still fades the result. A
        // material with another shader name leaves the colour as it is.
        if (material->shader == "tinted") {
            bottom = top = image.color * material->GetColor("_NewColor");
        } else if (material->shader == "gradient") {
            top = image.color * material->GetColor("_TopColor");
            bottom = image.color * material->GetColor("_BottomColor");
        }
        if (image.sprite && engine_) layers = material->LayersOf(image.sprite->path);
    }
    // Layers take the plain image colour, not the tint or gradient, and a sprite that does not
    // load is left out.
    auto layer = [&](const std::string& path) {
        if (path.empty() || image.color.a <= 0) return;
        if (auto sprite = engine_->resources().LoadSprite(path))
            DrawPicture(image, sprite.get(), item.rect, m, image.color, image.color);
    };
    if (layers) layer(layers->under);
    if (top.a > 0 || bottom.a > 0) DrawPicture(image, image.sprite.get(), item.rect, m, bottom, top);
    if (layers) layer(layers->over);
}

// The rectangle is passed by value because keeping the aspect shrinks it. Fills are applied
// afterwards and so count within the shrunken picture.
void SdlUiRenderer::DrawPicture(const Image& image, const Sprite* sprite, Rect rect, const Affine& m, Color bottom,
                                Color top) {
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    SDL_Texture* texture = nullptr;
    if (sprite) {
        // Asks for the size in screen pixels, rounded up so that a fractional size is not served
        // by a smaller picture.
        const SpriteTexture* picture = sprites_.Get(*sprite, static_cast<int>(std::ceil(rect.width * sx)),
                                                    static_cast<int>(std::ceil(rect.height * sy)));
        if (!picture) return;  // reported by the cache
        texture = picture->texture;
        if (image.preserveAspect && picture->width > 0 && picture->height > 0) {
            const float aspect = static_cast<float>(picture->width) / picture->height;
            // Compare in pixels: the element may be scaled unevenly.
            const float wPx = rect.width * sx, hPx = rect.height * sy;
            // Too wide a rectangle loses width, otherwise height, and the picture is centred. A
            // square picture in 200 by 50 units at scale 2 covers 400 by 100 pixels, so the width
            // becomes 50 units and x moves by 75.
            if (wPx / hPx > aspect) {
                const float w = hPx * aspect / sx;
                rect.x += (rect.width - w) * 0.5f;
                rect.width = w;
            } else {
                const float h = wPx / aspect / sy;
                rect.y += (rect.height - h) * 0.5f;
                rect.height = h;
            }
        }
    } else {
        texture = sprites_.White();
    }
    if (!texture) return;

    if (image.type != ImageType::Filled) {
        DrawPart(texture, Rect{0, 0, 1, 1}, rect, m, bottom, top);
        return;
    }
    const std::vector<Vec2> fan = FillPolygon(static_cast<int>(image.fillMethod), static_cast<int>(image.fillOrigin),
                                              image.fillClockwise, image.fillAmount);
    // A quarter radial fill can also have four points, but it starts at the centre and is not a
    // box, so the method is checked as well as the count.
    if (fan.size() == 4 && image.fillMethod != FillMethod::Radial360) {
        // A strip: the same as drawing that part of the rectangle.
        DrawPart(texture, Rect{fan[0].x, fan[0].y, fan[2].x - fan[0].x, fan[2].y - fan[0].y}, rect, m, bottom, top);
    } else {
        DrawFan(texture, fan, rect, m, bottom, top);
    }
}

// Text is rendered at its final pixel size and then placed at the inverse scale, so the glyphs are
// not stretched.
void SdlUiRenderer::DrawText(const Text& text, const UiDrawItem& item) {
    if (text.text.empty() || text.color.a <= 0) return;
    const Affine& m = item.toScreen;
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    if (sx <= 0 || sy <= 0) return;
    const Rect& rect = item.rect;

    TextStyle style;
    style.pixelSize = static_cast<int>(std::lround(text.fontSize * sy));
    if (style.pixelSize < 1) return;
    // A width of 0 stands for no wrapping, and turns on the fitting below when bestFit is set.
    style.wrapWidth = text.wrap && rect.width > 0 ? static_cast<int>(std::floor(rect.width * sx)) : 0;
    style.align = LineAlignOf(text.alignment);
    style.bold = text.bold;
    if (!text.font.empty()) {
        // Each font name is resolved once, first as a file and then as a family. A name that is
        // not found is stored as an empty path, so the search is not repeated for every frame.
        auto it = fontFiles_.find(text.font);
        if (it == fontFiles_.end()) {
            std::string file = FontLocator::Resolve(text.font).value_or("");
            if (file.empty()) file = FontLocator::FindFamily(text.font).value_or("");
            it = fontFiles_.emplace(text.font, file).first;
        }
        style.fontFile = it->second;
    }
    const TextTexture* rendered = texts_.Get(text.text, style);
    if (!rendered) return;
    if (text.bestFit && style.wrapWidth == 0 && rect.width > 0) {
        const float room = rect.width * sx;
        if (rendered->width > room) {
            // Shrinks in proportion to the overflow: 40 pixels with a width of 500 and room for
            // 400 become 32. If the smaller text cannot be rendered, the larger one is kept.
            style.pixelSize = std::max(1, static_cast<int>(std::floor(style.pixelSize * room / rendered->width)));
            if (const TextTexture* smaller = texts_.Get(text.text, style)) rendered = smaller;
        }
    }

    // Back from pixels to the item's own units, since the transform will scale the box again.
    const float w = rendered->width / sx, h = rendered->height / sy;
    float x = rect.x;
    if (style.align == TextLineAlign::Center) x = rect.x + (rect.width - w) * 0.5f;
    if (style.align == TextLineAlign::Right) x = rect.xMax() - w;
    float yTop = rect.yMax();
    // The anchor's row sets the top edge. In a rectangle from 0 to 100, a label 20 high has its
    // top at 100, 60 or 20 for upper, middle or lower.
    if (RowOf(text.alignment) == 1) yTop = rect.y + (rect.height + h) * 0.5f;
    if (RowOf(text.alignment) == 2) yTop = rect.y + h;

    Affine place = m;
    if (m.b == 0 && m.c == 0) {
        // Unrotated: put the label on whole pixels so that its glyphs stay sharp.
        const Vec3 corner = m.Apply({x, yTop, 0});
        place.tx += std::round(corner.x) - corner.x;
        place.ty += std::round(corner.y) - corner.y;
    }
    const Rect box{x, yTop - h, w, h};
    if (text.outlineColor.a > 0 && text.outlineWidth > 0) {
        // The rim: the glyphs in the rim's colour at every whole-pixel offset within its width.
        Color rim = text.outlineColor;
        // The rim fades together with the text.
        rim.a *= text.color.a;
        const int r = std::max(1, static_cast<int>(std::lround(text.outlineWidth * sy)));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                // Keeps the offsets roughly round. Radius 1 allows a squared distance of 2, which
                // is all eight neighbours; radius 2 allows 6, which drops the four far corners and
                // leaves 20 copies.
                if ((dx == 0 && dy == 0) || dx * dx + dy * dy > r * r + r) continue;
                Affine shifted = place;
                shifted.tx += static_cast<float>(dx);
                shifted.ty += static_cast<float>(dy);
                DrawPart(rendered->texture, Rect{0, 0, 1, 1}, box, shifted, rim, rim);
            }
    }
    // Drawn last, so the glyphs lie on top of their rim.
    DrawPart(rendered->texture, Rect{0, 0, 1, 1}, box, place, text.color, text.color);
}

// No particle is stored. Birth, path, size and colour are worked out anew from the effect's clock,
// its seed and the particle's index, so the same moment gives the same picture.
void SdlUiRenderer::DrawParticles(const ParticleEffect& effect, const UiDrawItem& item) {
    if (!effect.isAlive() || effect.rate <= 0 || effect.lifetime <= 0) return;
    const Affine& m = item.toScreen;
    const float sy = std::hypot(m.c, m.d);
    SDL_Texture* texture = nullptr;
    if (effect.sprite) {
        // One texture serves the whole life of a particle, so it is asked for at the larger of the
        // start and end sizes.
        const int px = std::max(1, static_cast<int>(std::ceil(std::max(effect.startSize, effect.endSize) * sy)));
        if (const SpriteTexture* picture = sprites_.Get(*effect.sprite, px, px)) texture = picture->texture;
    } else {
        texture = SoftDot();
    }
    if (!texture) return;

    const float now = effect.time();
    const bool emitting = effect.isPlaying();
    // After a stop no new particles are born, but those already out live on to the end of their
    // lifetime.
    const float emitUntil = emitting ? now : std::min(now, effect.stopTime());
    const float period = 1.0f / effect.rate;
    // Particles of the cycle before, for a looping effect that has wrapped around.
    const bool previousCycle = effect.loop && effect.playCount() > 1;
    const int cycles = previousCycle ? 2 : 1;
    for (int cycle = cycles - 1; cycle >= 0; --cycle) {
        // Particles of the previous cycle are older by one duration. They are drawn first, so
        // newer ones lie over them.
        const float shift = cycle == 1 ? effect.duration : 0.0f;
        const float limit = cycle == 1 ? effect.duration : emitUntil;
        // Skips particles that must have died already: at time 5 with a lifetime of 2 and 10
        // births a second, counting starts near index 30.
        const int first = std::max(0, static_cast<int>(std::floor((now + shift - effect.lifetime) / period)));
        for (int i = first;; ++i) {
            const float born = i * period;
            // This is what ends the loop: birth times only rise with the index, so nothing later
            // can qualify.
            if (born > limit || (cycle == 1 && born >= effect.duration)) break;
            const float age = now + shift - born;
            if (age < 0 || age >= effect.lifetime) continue;
            const float t = age / effect.lifetime;
            // The key changes with each play, so cycles look different. The previous cycle uses
            // the count it had while current, so its particles keep their paths across the wrap.
            const unsigned key = effect.seed + static_cast<unsigned>(effect.playCount() - cycle);
            // The draw is spread over -1 to 1, so a spread of 30 gives angles from -30 to 30
            // degrees away from straight up.
            const float angle = (Hash01(key, i, 0) * 2 - 1) * effect.spread * static_cast<float>(M_PI / 180.0);
            // Between 0.7 and 1 times the set speed; the size below varies between 0.8 and 1.2
            // times.
            const float speed = effect.speed * (0.7f + 0.3f * Hash01(key, i, 1));
            const float size = Lerp(effect.startSize, effect.endSize, t) * (0.8f + 0.4f * Hash01(key, i, 2));
            // Rising smoke slows a little and sways from side to side.
            const float travel = speed * age * (1 - 0.25f * t);
            const float sway = std::sin(age * 2.5f + Hash01(key, i, 3) * 6.2831853f) * size * 0.15f;
            // Sine goes to x and cosine to y, so angle 0 rises straight from the item's local
            // origin.
            const Vec2 centre{std::sin(angle) * travel + sway, std::cos(angle) * travel};
            const Color color = Lerp(effect.startColor, effect.endColor, t) * effect.color;
            if (color.a <= 0 || size <= 0) continue;
            DrawPart(texture, Rect{0, 0, 1, 1}, Rect{centre.x - size * 0.5f, centre.y - size * 0.5f, size, size}, m,
                     color, color);
        }
    }
}

}  // namespace engine
