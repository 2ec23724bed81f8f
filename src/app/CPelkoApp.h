#pragma once
// The application object: creates the frame, runs the view's start-up, shows it.
#include <memory>

class CMainFrame;

class CPelkoApp
{
public:
    CPelkoApp();
    ~CPelkoApp();
    // False when the start-up failed: the program ends without a window.
    bool InitInstance();
    CMainFrame *mainFrame() const { return m_Frame.get(); }

private:
    std::unique_ptr<CMainFrame> m_Frame;
};
