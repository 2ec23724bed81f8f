/*
 * Creates the frame, lets its view decide whether the program can run, and only then shows the
 * window and acts on the command line, where a refused option takes precedence over a text file.
 */
#include "app/CPelkoApp.h"

#include "app/CMainFrame.h"
#include "platform/commands.h"
#include "platform/messagebox.h"
#include "view/CPelkoView.h"

CPelkoApp::CPelkoApp() = default;
CPelkoApp::~CPelkoApp() = default;

bool CPelkoApp::InitInstance()
{
    m_Frame = std::make_unique<CMainFrame>();
    if (!m_Frame->view()->StartUp()) {
        // Asked before the reset below, which leaves no frame to ask.
        m_ExitCode = m_Frame->view()->StartUpDeclined() ? 0 : 1;
        m_Frame.reset();
        return false;
    }
    m_Frame->show();
    m_Frame->view()->setFocus();
    if (!m_CommandLine.error.isEmpty()) {
        pelko::showMessage(m_Frame.get(), m_CommandLine.error);
    } else if (!m_CommandLine.textFile.isEmpty() && m_Frame->view()->OpenUserText(m_CommandLine.textFile)) {
        // A text given to practise: the romaji drill is the one that uses it.
        m_Frame->OnCommand(pelko::cmd::Romaji);
    }
    return true;
}
