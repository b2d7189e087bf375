#pragma once

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Event.h"

namespace engine {

class Engine;

// The device's screen as the game sees it: its size in pixels and whether it may dim and
// sleep. Headless it keeps what tests and the runner set; the window host sets the size of
// its window. Reach it with engine.Service<Screen>().
class Screen final : public EngineSystem {
public:
    // Sleep timeouts, as phones take them: never sleep, or the system's own setting.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    explicit Screen(Engine& engine);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Sizes below 1 pixel are refused with one log line.
    void SetSize(int width, int height);
    // Dots per inch; 0 when the device does not say.
    float Dpi() const { return dpi_; }
    void SetDpi(float dpi) { dpi_ = dpi; }

    int SleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

    // Raised with the new width and height after the size changed.
    Event<int, int> Resized;

private:
    int width_ = 1920;
    int height_ = 1080;
    float dpi_ = 0.0f;
    int sleepTimeout_ = kSystemSetting;
};

}  // namespace engine
