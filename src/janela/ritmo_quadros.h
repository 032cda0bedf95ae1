// janela/ritmo_quadros.h — frame pacing: at most one frame per interval (60 per second in the game).
//
// Frames are asked for by timers (the 50 ms game tick while the 3D scene animates, the clock on the bay
// screen) and by input; the drawing code never asks for the next one. Requests that come faster than the
// interval are held back and drawn once when it has passed, so a burst of mouse motion costs no more than
// 60 frames per second.
#pragma once

class RitmoQuadros {
  public:
    explicit RitmoQuadros(double intervaloMs = 1000.0 / 60) : intervalo_(intervaloMs) {}

    // Whole milliseconds to wait at time `agoraMs` before the next frame may be drawn; 0: draw now.
    unsigned espera(double agoraMs) const;
    // A frame was drawn at `agoraMs`.
    void desenhado(double agoraMs);

  private:
    double intervalo_;
    double ultimo_ = 0;
    bool algum_ = false;  // no frame drawn yet: the first one never waits
};
