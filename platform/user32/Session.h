// The framework's GUI on the calling thread, which becomes the GUI thread: the Qt application, the
// draining of the thread's window-message queue by the Qt event loop (so messages that workers post
// or send arrive while any loop of the GUI runs, a modal one included), and, when asked, message
// boxes shown as Qt boxes. AfxWinMain makes one; so does the main of the UI tests.
#pragma once

#include <memory>

namespace tovisk::user32 {

class CFrameworkSession {
public:
    enum class Boxes { Shown, LeftAsTheyAre };

    // argc and argv must outlive the session, as Qt requires.
    CFrameworkSession(int& argc, char** argv, Boxes boxes);
    ~CFrameworkSession();
    CFrameworkSession(const CFrameworkSession&) = delete;
    CFrameworkSession& operator=(const CFrameworkSession&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tovisk::user32
