#pragma once
// The settings panel "設定": eleven buttons carrying the menu's command ids. The
// object keeps copies of five flags to show them; its window exists only while shown.
#include <QPointer>

class QWidget;

class CSetDlg
{
public:
    CSetDlg();
    ~CSetDlg();

    // Builds the window for `owner`, the main frame whose actions the buttons trigger.
    bool Create(QWidget *owner);
    void ShowWindow();
    void DestroyWindow(); // saves the position; no-op when absent
    bool IsWindow() const;
    QWidget *window() const;
    // Moves to the saved position (clamped) with the outer size 350 x 195.
    void MoveToSavedPosition();

    void SetTimeFlug(int v) { m_TimeFlug = v; }
    void SetTypeFlug(int v) { m_TypeFlug = v; }
    void SetBGMFlug(int v) { m_BGMFlug = v; }
    void SetModeFlug(int v) { m_ModeFlug = v; }
    void SetAlwaysFlug(int v) { m_AlwaysFlug = v; }
    void UpdateButtons();
    void DisableButtons();
    void EnableButtons();

    int m_TimeFlug = 0;
    int m_TypeFlug = 0;
    int m_BGMFlug = 0;
    int m_ModeFlug = 0;
    int m_AlwaysFlug = 0;

private:
    class Window;
    QPointer<QWidget> m_Window;
};

extern CSetDlg g_SetDlg;
