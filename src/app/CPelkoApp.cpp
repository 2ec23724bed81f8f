#include "app/CPelkoApp.h"

#include "app/CMainFrame.h"
#include "view/CPelkoView.h"

CPelkoApp::CPelkoApp() = default;
CPelkoApp::~CPelkoApp() = default;

bool CPelkoApp::InitInstance()
{
    m_Frame = std::make_unique<CMainFrame>();
    if (!m_Frame->view()->StartUp()) {
        m_Frame.reset();
        return false;
    }
    m_Frame->show();
    m_Frame->view()->setFocus();
    return true;
}
