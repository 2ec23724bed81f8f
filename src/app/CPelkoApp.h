#pragma once
// The application object: creates the frame, runs the view's start-up, shows it.
#include "app/command_line.h"

#include <memory>

class CMainFrame;

class CPelkoApp
{
public:
    CPelkoApp();
    ~CPelkoApp();
    // False when the program ends without a window: the start-up failed, or the
    // user closed the name prompt (ExitCode() tells which).
    bool InitInstance();
    // The exit status after a false InitInstance(): 0 when the user closed the
    // name prompt, 1 after a start-up error.
    int ExitCode() const { return m_ExitCode; }
    CMainFrame *mainFrame() const { return m_Frame.get(); }
    // The command line's options, applied once the start-up is done: a refused
    // option is reported, a text file is opened for the romaji drill.
    void SetCommandLine(const pelko::CommandLine &c) { m_CommandLine = c; }

private:
    std::unique_ptr<CMainFrame> m_Frame;
    pelko::CommandLine m_CommandLine;
    int m_ExitCode = 0;
};
