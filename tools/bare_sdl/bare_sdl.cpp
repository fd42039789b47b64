// A bare SDL2 program for the desktop benchmarks: the game's window (540x960), about 70
// rectangles and one text label, then it only waits for events. tools/bench_desktop.sh
// runs it beside zellora as the floor for start-up time, memory and idle CPU.
#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/ProcessAge.h"  // measured the same way as zellora

#ifndef BARE_SDL_FONT
#define BARE_SDL_FONT "assets/fonts/DejaVuSans-Bold.ttf"
#endif

namespace {

using zel::ProcessAgeMs;

void Draw(SDL_Renderer* r, SDL_Texture* label, int labelW, int labelH) {
    int w = 540, h = 960;
    SDL_GetRendererOutputSize(r, &w, &h);
    const float s = w / 540.f;
    SDL_SetRenderDrawColor(r, 30, 36, 64, 255);
    SDL_RenderClear(r);
    // 64 board cells, 3 tray pieces and 3 buttons: 70 rectangles.
    const int cell = static_cast<int>(56 * s), gap = static_cast<int>(4 * s);
    const int x0 = (w - 8 * cell - 7 * gap) / 2, y0 = static_cast<int>(200 * s);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const SDL_Rect c{x0 + col * (cell + gap), y0 + row * (cell + gap), cell, cell};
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
    if (label) {
        const SDL_Rect dst{(w - labelW) / 2, static_cast<int>(80 * s), labelW, labelH};
        SDL_RenderCopy(r, label, nullptr, &dst);
    }
    SDL_RenderPresent(r);
}

}  // namespace

int main(int argc, char** argv) {
    const char* fontPath = BARE_SDL_FONT;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--font") == 0) fontPath = argv[++i];

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_sdl: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "bare_sdl: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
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
            label = SDL_CreateTextureFromSurface(renderer, text);
            SDL_FreeSurface(text);
        }
        TTF_CloseFont(font);
    } else {
        std::fprintf(stderr, "bare_sdl: cannot open the font %s: %s\n", fontPath, TTF_GetError());
    }

    Draw(renderer, label, labelW, labelH);
    const double firstPaint = ProcessAgeMs();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "bare: first_paint_ms=%.1f renderer=%s\n", firstPaint, info.name ? info.name : "?");
    SDL_ShowWindow(window);

    SDL_Event e;
    bool quit = false;
    while (!quit && SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) quit = true;
        else if (e.type == SDL_WINDOWEVENT &&
                 (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            Draw(renderer, label, labelW, labelH);
    }

    if (label) SDL_DestroyTexture(label);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
