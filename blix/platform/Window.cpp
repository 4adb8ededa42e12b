/*
 * Backs the headless test window: show records the size, create_device hands out a HeadlessDevice
 * and keeps a plain pointer to it, and each pump runs the test hook and then drains the queued
 * events in order.
 */
#include "Window.h"

namespace blix {

WindowEvents::~WindowEvents() = default;
Window::~Window() = default;

HeadlessWindow::HeadlessWindow() = default;

void HeadlessWindow::show(int width, int height)
{
    width_ = width;
    height_ = height;
    shown_ = true;
}

std::unique_ptr<Device> HeadlessWindow::create_device(const DeviceSettings& settings)
{
    // Refused when a test asked for it or the size is under 1 x 1; the window stays usable
    // afterwards.
    if (refuse_device_ || settings.width < 1 || settings.height < 1)
        return nullptr;
    auto device = std::make_unique<HeadlessDevice>(settings.width, settings.height);
    device_ = device.get();
    return device;
}

void HeadlessWindow::pump_events(WindowEvents& events)
{
    ++pumps_;
    if (on_pump_)
        on_pump_();
    // The loop runs until the queue is empty, so events queued by the hook or by a handler are
    // delivered in this same pump.
    while (!queued_.empty()) {
        // Copied out before pop_front, which destroys the front element.
        const Queued q = queued_.front();
        queued_.pop_front();
        switch (q.kind) {
        case Queued::Close: events.on_close(); break;
        case Queued::Uncovered: events.on_expose(); break;
        case Queued::Down: events.on_mouse_down(q.button, q.x, q.y); break;
        case Queued::Up: events.on_mouse_up(q.button, q.x, q.y); break;
        case Queued::Move: events.on_mouse_move(q.x, q.y); break;
        case Queued::Gained: events.on_focus(true); break;
        case Queued::Lost: events.on_focus(false); break;
        }
    }
}

} // namespace blix
