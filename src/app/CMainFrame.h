#pragma once
// The frame: menu bar and the view, at the saved rectangle; shows the document title.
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
    // The action that carries a command id (nullptr when the menu has none).
    QAction *action(int id) const;
    // Runs a command as the menu would.
    void OnCommand(int id);
    // Check marks follow the view's flags.
    void UpdateCheckMarks();

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void buildMenu();
    void OnDestroy();

    CPelkoDoc *m_Doc = nullptr;
    CPelkoView *m_View = nullptr;
    QRect m_SavedRect;
    bool m_FrameAdjusted = false;
    bool m_Destroyed = false;
};
