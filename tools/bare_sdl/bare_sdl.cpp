// A bare SDL2 program for the desktop benchmarks: the game's window (540x960), about 70
// rectangles and one text label, then it only waits for events. tools/bench_desktop.sh
// runs it beside zellora as the floor for start-up time, memory and idle CPU.
// With --redraw N it instead draws N full frames of about the game's make-up (a board
// panel, 64 blended cell pictures, three pieces, labels, a pointing hand that moves),
// presenting each, and reports the time and CPU per frame: the floor for a drag frame.
#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/ProcessAge.h"  // measured the same way as zellora

#ifndef BARE_SDL_FONT
// The default path is relative to the working directory. A build can define another one, and
// --font replaces either at run time.
#define BARE_SDL_FONT "assets/fonts/DejaVuSans-Bold.ttf"
#endif

namespace {

using zel::MonotonicNs;
using zel::ProcessAgeMs;
using zel::ProcessCpuNs;

void Draw(SDL_Renderer* r, SDL_Texture* label, int labelW, int labelH) {
    int w = 540, h = 960;
    SDL_GetRendererOutputSize(r, &w, &h);
    // The layout is written for a width of 540 and scaled by width alone: an output 1080 pixels
    // wide gives s = 2 and cells of 112.
    const float s = w / 540.f;
    SDL_SetRenderDrawColor(r, 30, 36, 64, 255);
    SDL_RenderClear(r);
    // 64 board cells, 3 tray pieces and 3 buttons: 70 rectangles.
    const int cell = static_cast<int>(56 * s), gap = static_cast<int>(4 * s);
    // Centres the board: at s = 1 it is 8 * 56 + 7 * 4 = 476 wide, which leaves x0 = 32.
    const int x0 = (w - 8 * cell - 7 * gap) / 2, y0 = static_cast<int>(200 * s);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const SDL_Rect c{x0 + col * (cell + gap), y0 + row * (cell + gap), cell, cell};
            // Red runs from 50 to 50 + 20 * 7 = 190, so the cast to Uint8 loses nothing.
            SDL_SetRenderDrawColor(r, static_cast<Uint8>(50 + 20 * ((row + col) % 8)), 70, 120, 255);
            SDL_RenderFillRect(r, &c);
        }
    for (int i = 0; i < 3; ++i) {
        const SDL_Rect piece{static_cast<int>((60 + 160 * i) * s), static_cast<int>(720 * s), static_cast<int>(100 * s),
                             static_cast<int>(100 * s)};
        SDL_SetRenderDrawColor(r, 220, static_cast<Uint8>(80 + 60 * i), 60, 255);
        SDL_RenderFillRect(r, &piece);
        const SDL_Rect button{static_cast<int>((40 + 170 * i) * s), static_cast<int>(860 * s), static_cast<int>(120 * s),
                              static_cast<int>(60 * s)};
        SDL_SetRenderDrawColor(r, 240, 240, 240, 255);
        SDL_RenderFillRect(r, &button);
    }
    // The label is null when the font or its texture could not be made; the frame is then drawn
    // without it. Its size is in its own pixels and does not follow s.
    if (label) {
        const SDL_Rect dst{(w - labelW) / 2, static_cast<int>(80 * s), labelW, labelH};
        SDL_RenderCopy(r, label, nullptr, &dst);
    }
    SDL_RenderPresent(r);
}

// A rounded square with a soft edge, white, to be tinted: the kind of picture the game's
// cells and pieces are.
SDL_Texture* RoundedSquare(SDL_Renderer* r, int size) {
    std::vector<Uint32> px(static_cast<std::size_t>(size) * size);
    const float half = size / 2.f, radius = size * 0.2f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // dx and dy measure how far the pixel centre lies beyond the inner square on which the
            // corner circles are centred. Negative values mean inside and are cut to 0 below, so
            // straight edges and corners share one formula.
            const float dx = std::fabs(x + 0.5f - half) - (half - radius), dy = std::fabs(y + 0.5f - half) - (half - radius);
            const float out = std::hypot(std::max(dx, 0.f), std::max(dy, 0.f)) - radius;
            // Turns the distance from the rounded edge into a soft edge one pixel wide. For size
            // 104 the radius is 20.8: the corner pixel has dx = dy = 20.3, so out is about 7.9 and
            // alpha 0, while the middle of the left edge has out = -0.5 and alpha 1.
            const float a = std::min(1.f, std::max(0.f, 0.5f - out));
            // A grey that falls from 255 in the top row to about 200 in the bottom one; the colour
            // mod multiplies it, so the tinted pictures keep this shading.
            const Uint32 shade = static_cast<Uint32>(200 + 55 * (1.f - y / static_cast<float>(size)));
            px[static_cast<std::size_t>(y) * size + x] = static_cast<Uint32>(a * 255) << 24 | shade << 16 | shade << 8 | shade;
        }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.data(), size * 4);
    // Blending makes the alpha computed above count, so the corners let the background through.
    // The caller owns the texture and must destroy it before the renderer.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// One full frame of about the game's make-up; `k` moves the hand and one piece.
void DrawGameLike(SDL_Renderer* r, SDL_Texture* cellTex, SDL_Texture* label, int labelW, int labelH, int k) {
    int w = 540, h = 960;
    SDL_GetRendererOutputSize(r, &w, &h);
    const float s = w / 540.f;
    SDL_SetRenderDrawColor(r, 30, 36, 64, 255);
    SDL_RenderClear(r);
    // Both values are cut to whole pixels: at s = 1 the pitch is 53 and the cell 52, one pixel
    // apart, and the board starts at (540 - 424) / 2 = 58.
    const int cell = static_cast<int>(52 * s), pitch = static_cast<int>(53.75f * s);
    const int x0 = (w - 8 * pitch) / 2, y0 = static_cast<int>(250 * s);
    const SDL_Rect panel{x0 - static_cast<int>(8 * s), y0 - static_cast<int>(8 * s), 8 * pitch + static_cast<int>(16 * s),
                         8 * pitch + static_cast<int>(16 * s)};
    SDL_SetRenderDrawColor(r, 20, 24, 48, 255);
    SDL_RenderFillRect(r, &panel);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const SDL_Rect c{x0 + col * pitch, y0 + row * pitch, cell, cell};
            // The tint belongs to the texture and stays until it is set again. Cells, pieces and
            // hand share one texture, so each sets its own tint before copying.
            SDL_SetTextureColorMod(cellTex, static_cast<Uint8>(60 + 25 * ((row * 3 + col) % 8)), 90, 160);
            SDL_RenderCopy(r, cellTex, nullptr, &c);
        }
    for (int i = 0; i < 3; ++i)
        for (int q = 0; q < 4; ++q) {
            // Only the middle piece moves, 3 pixels a frame, starting over when the offset reaches
            // 200.
            const int dx = i == 1 ? (k * 3) % 200 : 0;
            const SDL_Rect c{static_cast<int>((70 + 160 * i + 28 * (q % 2)) * s) + dx, static_cast<int>((760 + 28 * (q / 2)) * s),
                             static_cast<int>(27 * s), static_cast<int>(27 * s)};
            SDL_SetTextureColorMod(cellTex, 230, static_cast<Uint8>(90 + 50 * i), 70);
            SDL_RenderCopy(r, cellTex, nullptr, &c);
        }
    SDL_SetTextureColorMod(cellTex, 255, 230, 200);
    // The hand moves by 5 across and 3 down per frame, each wrapped at 200 before scaling: k = 10
    // puts it at (250, 530), and k = 40 brings x back to 200.
    const SDL_Rect hand{static_cast<int>((200 + (k * 5) % 200) * s), static_cast<int>((500 + (k * 3) % 200) * s),
                        static_cast<int>(65 * s), static_cast<int>(80 * s)};
    SDL_RenderCopy(r, cellTex, nullptr, &hand);
    if (label)
        for (int i = 0; i < 3; ++i) {
            const SDL_Rect dst{(w - labelW) / 2, static_cast<int>((60 + 70 * i) * s), labelW, labelH};
            SDL_RenderCopy(r, label, nullptr, &dst);
        }
    SDL_RenderPresent(r);
}

}  // namespace

int main(int argc, char** argv) {
    const char* fontPath = BARE_SDL_FONT;
    int redraw = 0;
    // An option needs a value after it, so one standing last is ignored. The inner ++i steps over
    // the value. A --redraw value that is not a number becomes 0, which selects the waiting mode.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--font") == 0) fontPath = argv[++i];
        else if (std::strcmp(argv[i], "--redraw") == 0) redraw = std::atoi(argv[++i]);
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_sdl: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    // The window starts hidden and is shown only after the first frame has been presented. With
    // high-DPI output the drawing area may be larger than 540x960, which is why the drawing
    // functions ask the renderer for its size.
    SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "bare_sdl: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    // Vsync paces the presents where it is supported, so wall time per frame can include waiting
    // for the display; CPU time is reported beside it. The software renderer is the fallback.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bare_sdl: cannot draw in the window: %s\n", SDL_GetError());
        return 1;
    }

    SDL_Texture* label = nullptr;
    int labelW = 0, labelH = 0;
    if (TTF_Font* font = TTF_OpenFont(fontPath, 48)) {
        if (SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Zellora", SDL_Color{255, 255, 255, 255})) {
            labelW = text->w;
            labelH = text->h;
            // The texture holds its own copy of the pixels, so the surface can be freed; its width
            // and height were saved first.
            label = SDL_CreateTextureFromSurface(renderer, text);
            SDL_FreeSurface(text);
        }
        TTF_CloseFont(font);
    } else {
        std::fprintf(stderr, "bare_sdl: cannot open the font %s: %s\n", fontPath, TTF_GetError());
    }

    Draw(renderer, label, labelW, labelH);
    // Both times are taken straight after the present inside Draw, before the printing and the
    // showing of the window could add to them.
    const long long presented = MonotonicNs();
    const double firstPaint = ProcessAgeMs();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "bare: first_paint_ms=%.1f first_present_ns=%lld renderer=%s\n", firstPaint, presented,
                 info.name ? info.name : "?");
    SDL_ShowWindow(window);

    if (redraw > 0) {
        SDL_Texture* cellTex = RoundedSquare(renderer, 104);
        SDL_Event e;
        // Empties the queue of events left from opening the window, so handling them is not
        // counted in the timed loop.
        while (SDL_PollEvent(&e)) {
        }
        const long long wall0 = MonotonicNs(), cpu0 = ProcessCpuNs();
        for (int k = 0; k < redraw; ++k) {
            // Events are taken off the queue but not acted on, not even a quit, so the loop runs
            // all its frames and the averages divide by the right number.
            while (SDL_PollEvent(&e)) {
            }
            DrawGameLike(renderer, cellTex, label, labelW, labelH, k);
        }
        const long long wall1 = MonotonicNs(), cpu1 = ProcessCpuNs();
        // Nanoseconds / 1e6 are milliseconds, then divided by the frames: 5,000,000,000 ns over
        // 300 frames prints 16.667.
        std::fprintf(stderr, "bare: redraw_frames=%d redraw_wall_ms=%.3f redraw_cpu_ms=%.3f\n", redraw,
                     (wall1 - wall0) / 1e6 / redraw, (cpu1 - cpu0) / 1e6 / redraw);
        if (cellTex) SDL_DestroyTexture(cellTex);
    } else {
        SDL_Event e;
        bool quit = false;
        // SDL_WaitEvent blocks until something arrives, so nothing is redrawn while idle; it
        // returns 0 on an error, which also ends the loop. The picture is drawn again only when
        // the window is exposed or its size changes.
        while (!quit && SDL_WaitEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            else if (e.type == SDL_WINDOWEVENT &&
                     (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                Draw(renderer, label, labelW, labelH);
        }
    }

    // Textures belong to the renderer and the renderer to the window, so they are released in that
    // order.
    if (label) SDL_DestroyTexture(label);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
