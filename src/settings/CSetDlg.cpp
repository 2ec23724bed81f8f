// Placeholder until the settings panel lands: no window is ever created.
#include "settings/CSetDlg.h"

#include <QWidget>

CSetDlg g_SetDlg;

CSetDlg::CSetDlg() = default;
CSetDlg::~CSetDlg() = default;
bool CSetDlg::Create(QWidget *) { return false; }
void CSetDlg::ShowWindow() {}
void CSetDlg::DestroyWindow() {}
bool CSetDlg::IsWindow() const { return false; }
QWidget *CSetDlg::window() const { return nullptr; }
void CSetDlg::MoveToSavedPosition() {}
void CSetDlg::UpdateButtons() {}
void CSetDlg::DisableButtons() {}
void CSetDlg::EnableButtons() {}
