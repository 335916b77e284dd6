#pragma once
// Draws the engine's UI model with an SDL renderer: canvases by sorting order, elements in
// hierarchy order, clipped by masks; images with sprite, colour, shared material and fill;
// text labels; particle effects.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/Math.h"
#include "engine/sdl/SpriteCache.h"
#include "engine/sdl/TextCache.h"

namespace engine {

class Engine;
struct Sprite;
class Image;
class Text;
class ParticleEffect;
struct UiDrawItem;
struct Affine;

class SdlUiRenderer {
public:
    // Throws SdlError when the font cannot be opened.
    SdlUiRenderer(SDL_Renderer* renderer, const std::string& fontFile);
    ~SdlUiRenderer();
    SdlUiRenderer(const SdlUiRenderer&) = delete;
    SdlUiRenderer& operator=(const SdlUiRenderer&) = delete;

    // Draws one frame of the UI into `viewport` of the output (the rest is black); the
    // frame is not presented.
    void Draw(Engine& engine, const SDL_Rect& viewport);

    TextCache& texts() { return texts_; }
    SpriteCache& sprites() { return sprites_; }
    // Elements drawn in the last frame.
    std::size_t drawnCount() const { return drawn_; }

    // The part of the unit square an image shows at a fill amount, as a triangle fan
    // (points in 0..1, +y up); empty when nothing shows. Exposed for tests.
    static std::vector<Vec2> FillPolygon(int method, int origin, bool clockwise, float amount);

private:
    bool ApplyClip(const UiDrawItem& item);
    void DrawImage(const Image& image, const UiDrawItem& item);
    // The image's picture: its sprite (or a plain rectangle) in `rect`, coloured `bottom` to `top`.
    void DrawPicture(const Image& image, const Sprite* sprite, Rect rect, const Affine& m, Color bottom, Color top);
    void DrawText(const Text& text, const UiDrawItem& item);
    void DrawParticles(const ParticleEffect& effect, const UiDrawItem& item);
    // Draws the fan `unit` (0..1 of `rect`, +y up) through `toScreen`, coloured from
    // `bottom` to `top` and textured by the whole texture.
    void DrawFan(SDL_Texture* texture, const std::vector<Vec2>& unit, const Rect& rect, const Affine& toScreen,
                 Color bottom, Color top);
    // The part `unit` (0..1, +y up) of the texture into the same part of `rect`, when
    // `toScreen` neither turns nor mirrors: a plain copy, which the software renderer blits
    // fast. A vertical colour change is drawn as bands one colour step apart. False when
    // the element needs the general path.
    bool CopyAxisAligned(SDL_Texture* texture, const Rect& unit, const Rect& rect, const Affine& toScreen,
                         Color bottom, Color top);
    // Draws `unit` of `rect` by the fastest path that fits.
    void DrawPart(SDL_Texture* texture, const Rect& unit, const Rect& rect, const Affine& toScreen, Color bottom,
                  Color top);
    SDL_Texture* SoftDot();

    SDL_Renderer* renderer_;
    Engine* engine_ = nullptr;  // while drawing
    TextCache texts_;
    SpriteCache sprites_;
    SDL_Texture* softDot_ = nullptr;
    int viewportHeight_ = 0;
    bool software_ = false;
    bool clipping_ = false;
    SDL_Rect clip_{0, 0, 0, 0};  // viewport pixels, while clipping_
    std::size_t drawn_ = 0;
    std::map<std::string, std::string> fontFiles_;  // a label's font name -> file ("" default)
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
