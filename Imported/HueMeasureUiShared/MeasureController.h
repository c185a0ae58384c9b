// The measuring of one page: while active, the page takes the instrument's
// measurements; a page that must leave the instrument alone for a while (a
// reconnection) deactivates it and activates it again afterwards.
#pragma once

namespace Measure {

class Controller
{
public:
    Controller();
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    bool active() const { return m_active; }
    void activate();
    // Also ends the instrument's wait for a measurement; a running
    // measurement is left to end.
    void deactivate();
    // Ends the running measurement; the controller stays active.
    void stop();

private:
    bool m_active = false;
};

} // namespace Measure
