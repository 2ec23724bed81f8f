// Placeholder menu handlers until the menu lands.
#include "drill/CPelkoView.h"
#include "platform/commands.h"

void CPelkoView::OnRandom() {}
void CPelkoView::OnWordPro() {}
void CPelkoView::OnKana() {}
void CPelkoView::OnSuuji() {}
void CPelkoView::OnBeginner() {}
void CPelkoView::OnAmateur() {}
void CPelkoView::OnPro() {}
void CPelkoView::OnPractice() {}
void CPelkoView::OnBGM() {}
void CPelkoView::OnBlindMaster() {}
void CPelkoView::OnMultiUser() {}
void CPelkoView::OnSetDlg() {}
void CPelkoView::OnKeyBoardDlg() {}
bool CPelkoView::IsCommandChecked(int) const { return false; }
bool CPelkoView::OnCommand(int id)
{
    switch (id) {
    case pelko::cmd::Start: OnStart(); return true;
    case pelko::cmd::Stop: OnStop(); return true;
    }
    return false;
}
