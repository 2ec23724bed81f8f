#pragma once
// The frame: menu bar and the view, at the saved rectangle; shows the document
// title. It owns the two companions (keyboard guide, settings panel) and the
// melody player, and connects the companions to what the view announces.
#include "keyboard/CKeyBoardDlg.h"
#include "settings/CSetDlg.h"
#include "sound/CMidiSound.h"

#include <QMainWindow>

class CPelkoDoc;
class CPelkoView;
class QAction;
class QMenu;

class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    static QString applicationName() { return QStringLiteral("Pelko"); }

    CMainFrame();
    ~CMainFrame() override;

    CPelkoView *view() const { return m_View; }
    CPelkoDoc *document() const { return m_Doc; }
    CSetDlg &setDlg() { return m_SetDlg; }
    CKeyBoardDlg &keyBoardDlg() { return m_KeyBoardDlg; }
    CMidiSound &midiSound() { return m_MidiSound; }
    // The action that carries a command id (nullptr when the menu has none).
    QAction *action(int id) const;
    // Runs a command as the menu would.
    void OnCommand(int id);
    // Check marks follow the view's flags.
    void UpdateCheckMarks();

    // The companion commands: each closes its companion when shown, else opens it
    // at its saved place. A window that cannot be created leaves the flag as it was.
    void OnSetDlg();
    void OnKeyBoardDlg();
    // Create, show and place a companion, as the first show and the commands do.
    bool OpenSetDlg();
    bool OpenKeyBoardDlg();
    // One-time work after the first show: the companions that were on at the last exit.
    void OnFirstDraw();

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void buildMenu();
    void connectCompanions();
    void OnDestroy();

    CPelkoDoc *m_Doc = nullptr;
    CPelkoView *m_View = nullptr;
    CMidiSound m_MidiSound;
    CSetDlg m_SetDlg;
    CKeyBoardDlg m_KeyBoardDlg;
    QRect m_SavedRect;
    bool m_FrameAdjusted = false;
    bool m_Destroyed = false;
};
