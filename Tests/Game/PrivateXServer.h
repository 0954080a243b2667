// An X server of a whole-game test's own: a virtual frame buffer (Xvfb) of a chosen screen size,
// started on the first free display number and stopped with this object.
//
// The real game opens full screen at the size of its screen, and software rendering costs about
// in proportion to the pixels: a level played on a 640x360 screen draws its frames several times
// faster than on the suite's 1280x720 one. A private server also keeps the test's key presses and
// window focus away from every other window of the suite's display.
#pragma once

#include <string>

class PrivateXServer
{
public:
    // Starts the server and waits until it takes connections; Ready() tells whether it did.
    PrivateXServer(int width, int height);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool Ready() const { return !m_display.empty(); }
    // The display name (":93"), empty when the server could not be started.
    const std::string& Display() const { return m_display; }
    // Why the server is not ready, for a test's message.
    const std::string& Error() const { return m_error; }

private:
    int m_pid = -1;
    std::string m_display;
    std::string m_error;
};
