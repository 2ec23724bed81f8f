#pragma once
// The settings panel "設定": eleven buttons carrying the menu's command ids. The
// object keeps copies of five flags to show them; its window exists only while shown.
#include <QPointer>

class QAbstractButton;
class QWidget;

class CSetDlg
{
public:
    // Client size of the panel's window in pixels.
    static constexpr int kWidth = 350;
    static constexpr int kHeight = 195;

    CSetDlg();
    ~CSetDlg();

    // Builds the window for `owner`, the main frame whose actions the buttons trigger.
    // False (nothing built) while a window exists already.
    bool Create(QWidget *owner);
    void ShowWindow();
    void DestroyWindow(); // saves the position; no-op when absent
    bool IsWindow() const;
    QWidget *window() const;
    // Moves to the saved position (clamped to the screen) with the size 350 x 195.
    void MoveToSavedPosition();

    void SetTimeFlug(int v) { m_TimeFlug = v; }
    void SetTypeFlug(int v) { m_TypeFlug = v; }
    void SetBGMFlug(int v) { m_BGMFlug = v; }
    void SetModeFlug(int v) { m_ModeFlug = v; }
    void SetAlwaysFlug(int v) { m_AlwaysFlug = v; }
    // Shows the five copies as check states; no-op without a window.
    void UpdateButtons();
    void DisableButtons();
    void EnableButtons();

    // The button that carries a command id, while the window exists.
    QAbstractButton *button(int id) const;

    int m_TimeFlug = 0;
    int m_TypeFlug = 0;
    int m_BGMFlug = 0;
    int m_ModeFlug = 0;
    int m_AlwaysFlug = 0;

private:
    class Window;
    Window *win() const;
    void setButtonsEnabled(bool on);

    QPointer<QWidget> m_Window;
};

extern CSetDlg g_SetDlg;
