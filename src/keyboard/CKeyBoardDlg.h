#pragma once
// The on-screen keyboard guide. The object lives for the whole run and keeps the
// board (m_LayoutFlug) and the lit key; its window exists only while shown.
#include "keyboard/keyboard_layout.h"

#include <QByteArray>
#include <QPointer>
#include <vector>
#include <QRect>
#include <optional>

class QWidget;

class CKeyBoardDlg
{
public:
    CKeyBoardDlg();
    ~CKeyBoardDlg();

    // Builds the window (a top-level "キーボード" window without a close box) for
    // `owner`, the main frame that receives the Space key as the start command.
    bool Create(QWidget *owner);
    void ShowWindow();
    // Saves the position to the profile and destroys the window (no-op when absent).
    void DestroyWindow();
    bool IsWindow() const;
    QWidget *window() const;
    // Moves the window to the saved position, clamped to the screen.
    void MoveToSavedPosition();

    // 0 letters, 1 kana, 2 numeric pad; false (and nothing changed) otherwise.
    bool SetLayout(int layout);
    // Sizes the window for the board and repaints it.
    void DrawKeyBoard();

    void LightAlphaKey(unsigned char c);
    void RestoreAlphaKey(unsigned char c);
    void LightKanaKey(unsigned char c);
    void RestoreKanaKey(unsigned char c);
    void LightSuujiKey(unsigned char c);
    void RestoreSuujiKey(unsigned char c);
    void LightSpaceKey();
    void RestoreSpaceKey();
    // Puts back whichever key is lit (the guide lights one key at a time).
    void RestoreLitKey();
    // The keys a course stage adds, lit on the letters board in their fingers'
    // colours beside the one lit key until set to none.
    void LightNewKeys(const QByteArray &keys);
    int newKeyCount() const { return int(m_NewCaps.size()); }

    int m_LayoutFlug = 0;

private:
    class Window;
    void setLit(const std::optional<pelko::keyboard::KeyCap> &cap, bool space);
    void update();
    QRect litArea() const; // the lit key's pixels (empty when none is lit)

    QPointer<QWidget> m_Window;
    // The one lit key, drawn over the board on every paint: a key cap or the space bar.
    std::optional<pelko::keyboard::KeyCap> m_LitCap;
    bool m_SpaceLit = false;
    QByteArray m_NewKeys;
    std::vector<pelko::keyboard::KeyCap> m_NewCaps; // the caps of m_NewKeys on the board shown
    void findNewCaps();
};
