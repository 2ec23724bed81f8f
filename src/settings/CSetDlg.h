#pragma once
// The settings panel "設定": eleven buttons carrying the menu's command ids. It
// shows the five flags it reads from its source (the view's state); its window
// exists only while shown.
#include <QPointer>

#include <functional>

class QAbstractButton;
class QWidget;

// The flags the panel shows.
struct PanelFlags
{
    int time = 0;
    int type = 0;
    int bgm = 0;
    int mode = 0;
    int always = 0;
};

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

    // Where the panel reads the flags it shows (none: all zero).
    void SetFlagSource(std::function<PanelFlags()> source) { m_Source = std::move(source); }
    PanelFlags Flags() const { return m_Source ? m_Source() : PanelFlags(); }
    // Shows the flags as check states; no-op without a window.
    void UpdateButtons();
    void DisableButtons();
    void EnableButtons();

    // The button that carries a command id, while the window exists.
    QAbstractButton *button(int id) const;

private:
    class Window;
    Window *win() const;
    void setButtonsEnabled(bool on);

    QPointer<QWidget> m_Window;
    std::function<PanelFlags()> m_Source;
};
