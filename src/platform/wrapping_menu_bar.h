#pragma once
// A menu bar whose entries wrap onto as many rows as the window's width needs,
// so every entry stays visible (a QMenuBar hides what does not fit behind "»").
// Set it with QMainWindow::setMenuWidget: the main window asks heightForWidth and
// gives the client area what is left.
//
// Entries are the widget's actions (QWidget::actions()): an action with a menu
// opens it, any other action is a command of the bar itself. The keyboard works
// as on a native bar: Alt+access key opens an entry, Alt alone or F10 highlights
// the first entry, Left/Right move between entries (also from an open menu),
// Down, Up, Return and Space open, Escape leaves.
#include <QPointer>
#include <QRect>
#include <QWidget>

class QMenu;
class QShortcut;

namespace pelko {

class WrappingMenuBar : public QWidget
{
    Q_OBJECT
public:
    explicit WrappingMenuBar(QWidget *parent = nullptr);
    ~WrappingMenuBar() override;

    // A new pop-up at the end of the bar.
    QMenu *addMenu(const QString &title);

    // Where entry `action` stands (empty when it is not on the bar).
    QRect actionGeometry(QAction *action) const;
    // The bar's own pop-up now open, if any.
    QMenu *openMenu() const { return m_Open >= 0 ? entryMenu(m_Open) : nullptr; }
    // True while an entry is highlighted for the keyboard (after Alt or F10).
    bool keyboardMode() const { return m_Keyboard; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void actionEvent(QActionEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    QList<QAction *> entries() const;
    QMenu *entryMenu(int index) const;
    QList<QSize> entrySizes() const;
    int margin() const;
    int spacing() const;
    void relayout();
    void rebuildShortcuts();
    int entryAt(const QPoint &pos) const;
    int step(int from, int delta) const;

    void activate(int index, bool byKeyboard);
    void popUp(int index, bool selectFirst);
    void closeMenus();
    void switchTo(int index, bool selectFirst);
    void enterKeyboardMode(int index);
    void leaveKeyboardMode();

    QList<QRect> m_Rects;
    QList<QShortcut *> m_Shortcuts;
    QPointer<QWidget> m_PreviousFocus;
    int m_Hover = -1;
    int m_Pressed = -1;
    int m_Current = -1; // highlighted for the keyboard
    int m_Open = -1;    // entry whose pop-up is shown
    bool m_Keyboard = false;
    bool m_Dropped = false; // a pop-up was open during this keyboard visit
    bool m_AltArmed = false;
    bool m_Switching = false;
};

} // namespace pelko
