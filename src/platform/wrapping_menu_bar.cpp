/*
 * Arranges the widget's visible actions as menu bar entries on one or more rows, paints them
 * through the style and opens their pop-ups. A change of actions, size, style or font ends in
 * relayout(), which fills m_Rects in the order of entries(); painting, hit tests and pop-up
 * positions read those rectangles. Mouse presses, access keys and keyboard mode meet in popUp(),
 * which records the open entry. While a pop-up is open it receives the input, so eventFilter()
 * picks out the keys and clicks meant for the bar and moves on through switchTo(). Entry states
 * are indices into entries(), with -1 for none.
 */
#include "platform/wrapping_menu_bar.h"

#include "platform/menu_bar_layout.h"

#include <QActionEvent>
#include <QKeyEvent>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionMenuItem>

namespace pelko {

WrappingMenuBar::WrappingMenuBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WrappingMenuBar"));
    // Move events must arrive with no button held, or m_Hover would not follow the mouse.
    setMouseTracking(true);
    // Clicks and Tab leave the focus where it is; enterKeyboardMode() takes it with an explicit
    // setFocus().
    setFocusPolicy(Qt::NoFocus);
    // Not Fixed: the layout would take sizeHint() at the old width as the minimum.
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        if (m_Keyboard)
            leaveKeyboardMode();
        else
            enterKeyboardMode(0);
    });
    // Filtering the whole application lets eventFilter() notice a lone Alt whichever widget has
    // the focus.
    qApp->installEventFilter(this);
}

WrappingMenuBar::~WrappingMenuBar() = default;

QMenu *WrappingMenuBar::addMenu(const QString &title)
{
    auto *menu = new QMenu(title, this);
    // This sends ActionAdded, and actionEvent() then connects the menu's signals and lays out the
    // bar.
    addAction(menu->menuAction());
    return menu;
}

// Positions in this list are the indices used by m_Rects, m_Open, m_Current, m_Hover and
// m_Pressed. Hidden actions and separators take no index, so showing or hiding one shifts those
// after it.
QList<QAction *> WrappingMenuBar::entries() const
{
    QList<QAction *> l;
    for (QAction *a : actions())
        if (a->isVisible() && !a->isSeparator())
            l.append(a);
    return l;
}

// Null both for an index out of range and for a command entry without a menu; callers use it to
// tell the two kinds of entry apart.
QMenu *WrappingMenuBar::entryMenu(int index) const
{
    const auto l = entries();
    return index >= 0 && index < l.size() ? l[index]->menu() : nullptr;
}

// The layout takes one margin for all sides, so the larger of the style's two margins is used.
// With a panel width of 1 and margins of 2 and 0 the result is 3.
int WrappingMenuBar::margin() const
{
    return style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this)
           + std::max(style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, this),
                      style()->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, this));
}

int WrappingMenuBar::spacing() const { return style()->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, this); }

QList<QSize> WrappingMenuBar::entrySizes() const
{
    QList<QSize> sizes;
    for (QAction *a : entries()) {
        QStyleOptionMenuItem opt;
        opt.initFrom(this);
        opt.menuItemType = QStyleOptionMenuItem::Normal;
        opt.text = a->text();
        // TextShowMnemonic keeps the ampersand of an access key out of the measured width.
        const QSize text = fontMetrics().size(Qt::TextShowMnemonic, a->text());
        sizes.append(style()->sizeFromContents(QStyle::CT_MenuBarItem, &opt, text, this));
    }
    return sizes;
}

int WrappingMenuBar::heightForWidth(int width) const
{
    return layoutMenuBar(entrySizes(), width, margin(), spacing()).height;
}

// The width puts all entries on one row: margin 2, spacing 4 and entries of 40 and 50 give 4 + 44
// + 54 = 102. The height is for the present width once there is one, since that decides the number
// of rows.
QSize WrappingMenuBar::sizeHint() const
{
    int w = 2 * margin();
    for (const QSize &s : entrySizes())
        w += s.width() + spacing();
    return QSize(w, heightForWidth(width() > 0 ? width() : w));
}

// The bar may shrink to its widest entry, with one entry on each row, but not below it.
QSize WrappingMenuBar::minimumSizeHint() const
{
    int w = 0;
    for (const QSize &s : entrySizes())
        w = std::max(w, s.width());
    w += 2 * margin();
    // The height of one row: the window's layout asks heightForWidth for the real one.
    return QSize(w, layoutMenuBar(entrySizes().mid(0, 1), w, margin(), spacing()).height);
}

void WrappingMenuBar::relayout()
{
    m_Rects = layoutMenuBar(entrySizes(), width(), margin(), spacing()).entries;
    update();
}

QRect WrappingMenuBar::actionGeometry(QAction *action) const
{
    const int i = int(entries().indexOf(action));
    return i >= 0 && i < m_Rects.size() ? m_Rects[i] : QRect();
}

int WrappingMenuBar::entryAt(const QPoint &pos) const
{
    for (int i = 0; i < m_Rects.size(); ++i)
        if (m_Rects[i].contains(pos))
            return i;
    return -1;
}

// Moves round the ends; adding n keeps the sum from going negative for a delta of -1. With 5
// entries, step(0, -1) gives 4 and step(4, 1) gives 0. A negative start counts as entry 0, and an
// empty bar gives -1, which switchTo() and activate() ignore.
int WrappingMenuBar::step(int from, int delta) const
{
    const int n = int(entries().size());
    if (n == 0)
        return -1;
    return ((from < 0 ? 0 : from) + delta + n) % n;
}

// Each shortcut captures its entry's index, so after any change of the actions all are dropped and
// made again; an old one could open the wrong entry.
void WrappingMenuBar::rebuildShortcuts()
{
    qDeleteAll(m_Shortcuts);
    m_Shortcuts.clear();
    const auto l = entries();
    for (int i = 0; i < l.size(); ++i) {
        const QKeySequence key = QKeySequence::mnemonic(l[i]->text());
        if (key.isEmpty())
            continue;
        auto *s = new QShortcut(key, this);
        connect(s, &QShortcut::activated, this, [this, i] { activate(i, true); });
        m_Shortcuts.append(s);
    }
}

void WrappingMenuBar::actionEvent(QActionEvent *e)
{
    if (e->type() == QEvent::ActionRemoved) {
        // Without this, a menu taken off the bar and added again would have its signals connected
        // twice.
        if (QMenu *m = e->action()->menu())
            disconnect(m, nullptr, this, nullptr);
    }
    if (e->type() == QEvent::ActionAdded) {
        if (QMenu *m = e->action()->menu()) {
            connect(m, &QMenu::aboutToHide, this, [this] {
                // switchTo() closes one pop-up only to show the next; resetting here would lose
                // m_Dropped and the highlighted entry between the two.
                if (m_Switching)
                    return;
                m_Open = -1;
                m_Dropped = false;
                // In keyboard mode the entry stays highlighted after its menu closes, so the
                // arrows go on from there.
                if (!m_Keyboard)
                    m_Current = -1;
                // The pop-up had the mouse: find out where it is now.
                m_Hover = entryAt(mapFromGlobal(QCursor::pos()));
                update();
            });
            connect(m, &QMenu::triggered, this, [this] { leaveKeyboardMode(); });
        }
    }
    // A changed text or visibility also arrives here, and may alter the access keys, the indices
    // and the number of rows.
    rebuildShortcuts();
    updateGeometry();
    relayout();
}

void WrappingMenuBar::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    relayout();
}

void WrappingMenuBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionMenuItem bg;
    bg.initFrom(this);
    bg.menuItemType = QStyleOptionMenuItem::EmptyArea;
    bg.rect = rect();
    bg.menuRect = rect();
    style()->drawControl(QStyle::CE_MenuBarEmptyArea, &bg, &p, this);
    const auto l = entries();
    for (int i = 0; i < l.size() && i < m_Rects.size(); ++i) {
        QStyleOptionMenuItem opt;
        opt.initFrom(this);
        opt.menuItemType = QStyleOptionMenuItem::Normal;
        opt.rect = m_Rects[i];
        opt.menuRect = rect();
        opt.text = l[i]->text();
        opt.state &= ~(QStyle::State_Selected | QStyle::State_Sunken | QStyle::State_HasFocus);
        if (!l[i]->isEnabled())
            opt.state &= ~QStyle::State_Enabled;
        // Hover lights an entry only outside keyboard mode and with no pop-up open, so it does not
        // compete with the keyboard highlight or the open entry.
        const bool lit = i == m_Open || i == m_Pressed || (m_Keyboard ? i == m_Current : (m_Open < 0 && i == m_Hover));
        // Some styles (Fusion) light an entry only when it is also sunken.
        if (lit)
            opt.state |= QStyle::State_Selected | QStyle::State_Sunken;
        // Some styles (Fusion) draw the bar's bottom line under each entry, which
        // would run between the rows: the entry's last pixel row is left out.
        p.setClipRect(m_Rects[i].adjusted(0, 0, 0, -1));
        style()->drawControl(QStyle::CE_MenuBarItem, &opt, &p, this);
        p.setClipping(false);
    }
}

// --- opening --------------------------------------------------------------------

void WrappingMenuBar::activate(int index, bool byKeyboard)
{
    const auto l = entries();
    // Also covers m_Current being -1 when keyPressEvent() passes it on.
    if (index < 0 || index >= l.size() || !l[index]->isEnabled())
        return;
    if (l[index]->menu()) {
        // Keyboard mode starts before the pop-up opens, so that the widget to give the focus back
        // to is remembered first.
        if (byKeyboard && !m_Keyboard)
            enterKeyboardMode(index);
        popUp(index, byKeyboard);
        return;
    }
    // The command runs last, after the menus are closed and the focus is back where it was, so its
    // slot starts from a settled bar.
    closeMenus();
    leaveKeyboardMode();
    l[index]->trigger();
}

void WrappingMenuBar::popUp(int index, bool selectFirst)
{
    QMenu *m = entryMenu(index);
    if (!m)
        return;
    m_Current = index;
    m_Open = index;
    m_Dropped = true;
    update();
    // Watch the menu and its sub-menus for the keys and clicks that go back to the bar.
    m->installEventFilter(this);
    // Sub-menus at any depth are included. Installing the filter again at each opening does not
    // stack it; Qt only moves it to the front.
    for (QMenu *sub : m->findChildren<QMenu *>())
        sub->installEventFilter(this);
    const QRect r = m_Rects.value(index);
    // QRect's bottom is the last row inside the rectangle, so one more pixel puts the pop-up just
    // below: an entry at y 2 with height 20 ends at 21 and its menu starts at 22.
    m->popup(mapToGlobal(r.bottomLeft() + QPoint(0, 1)));
    if (selectFirst) {
        // As Down would: the first item lit, its sub-menu (if any) still closed.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // The event passes eventFilter() first, which lets Down through to the menu.
        QApplication::sendEvent(m, &down);
    }
}

void WrappingMenuBar::closeMenus()
{
    // Sub-menus first; stop should a pop-up refuse to close.
    while (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        if (QApplication::activePopupWidget() == popup)
            break;
    }
    // Needed here too, because the aboutToHide handler returns early while m_Switching is set.
    m_Open = -1;
    update();
}

// Moves from the open pop-up to another entry. On an entry without a menu only the highlight
// moves; m_Dropped stays set, so the next arrow in keyPressEvent() opens the neighbour's menu
// again.
void WrappingMenuBar::switchTo(int index, bool selectFirst)
{
    if (index < 0)
        return;
    m_Switching = true;
    closeMenus();
    m_Switching = false;
    if (entryMenu(index)) {
        popUp(index, selectFirst);
    } else {
        m_Current = index;
        update();
    }
}

void WrappingMenuBar::enterKeyboardMode(int index)
{
    if (entries().isEmpty())
        return;
    // The focus to restore is saved on entry only; a second call while the mode is on must not
    // replace it.
    if (!m_Keyboard) {
        QWidget *focus = QApplication::focusWidget();
        if (focus != this)
            m_PreviousFocus = focus;
    }
    m_Keyboard = true;
    m_Current = index;
    setFocus(Qt::MenuBarFocusReason);
    update();
}

void WrappingMenuBar::leaveKeyboardMode()
{
    if (!m_Keyboard)
        return;
    m_Keyboard = false;
    m_Dropped = false;
    m_Current = -1;
    // The focus is handed back only if the bar still has it. m_PreviousFocus is a QPointer, null
    // once that widget is destroyed, and then the bar just gives up the focus.
    if (hasFocus() && m_PreviousFocus)
        m_PreviousFocus->setFocus(Qt::MenuBarFocusReason);
    else if (hasFocus())
        clearFocus();
    m_PreviousFocus = nullptr;
    update();
}

// --- mouse ----------------------------------------------------------------------

void WrappingMenuBar::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const int i = entryAt(e->position().toPoint());
    if (i < 0) {
        leaveKeyboardMode();
        return;
    }
    // Menus open on the press, commands wait for the release.
    if (entryMenu(i)) {
        popUp(i, false);
    } else {
        m_Pressed = i;
        update();
    }
}

void WrappingMenuBar::mouseReleaseEvent(QMouseEvent *e)
{
    // Releasing outside the pressed entry cancels the command; m_Pressed is cleared either way.
    const int pressed = m_Pressed;
    m_Pressed = -1;
    update();
    if (pressed >= 0 && entryAt(e->position().toPoint()) == pressed)
        activate(pressed, false);
}

void WrappingMenuBar::mouseMoveEvent(QMouseEvent *e)
{
    const int i = entryAt(e->position().toPoint());
    if (i != m_Hover) {
        m_Hover = i;
        update();
    }
}

void WrappingMenuBar::leaveEvent(QEvent *)
{
    m_Hover = -1;
    update();
}

// --- keyboard -------------------------------------------------------------------

void WrappingMenuBar::keyPressEvent(QKeyEvent *e)
{
    if (!m_Keyboard) {
        QWidget::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // After a menu was open, moving onto another pop-up opens it too.
        m_Current = step(m_Current, e->key() == Qt::Key_Left ? -1 : 1);
        if (m_Dropped && entryMenu(m_Current))
            popUp(m_Current, true);
        update();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate(m_Current, true);
        return;
    case Qt::Key_Escape:
        leaveKeyboardMode();
        return;
    default:
        break;
    }
    // A bare access key picks its entry while the bar is highlighted.
    if (!e->text().isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Typing f makes "&f", which becomes Alt+F, the same sequence as for an entry "&File". The
        // first match wins.
        const QKeySequence typed = QKeySequence::mnemonic(QStringLiteral("&") + e->text());
        const auto l = entries();
        for (int i = 0; i < l.size(); ++i) {
            if (QKeySequence::mnemonic(l[i]->text()) == typed) {
                activate(i, true);
                return;
            }
        }
    }
    // Other keys end here while the bar is highlighted and do not go on to the parent widget.
    e->accept();
}

void WrappingMenuBar::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    // Opening the bar's own menu must not end keyboard mode. Any other loss does, and the
    // remembered widget is dropped so the new focus holder keeps the focus.
    if (e->reason() != Qt::PopupFocusReason && m_Open < 0) {
        m_Keyboard = false;
        m_Current = -1;
        m_PreviousFocus = nullptr;
        update();
    }
}

bool WrappingMenuBar::event(QEvent *e)
{
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange) {
        // Entry sizes come from the style and the font, so both the height and the rectangles are
        // out of date.
        updateGeometry();
        relayout();
    }
    return QWidget::event(e);
}

bool WrappingMenuBar::eventFilter(QObject *watched, QEvent *e)
{
    // Alt pressed and released alone highlights the bar, as F10 does.
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool altAlone = k->key() == Qt::Key_Alt && (k->modifiers() & ~Qt::AltModifier) == 0;
        // ShortcutOverride comes before a key press, even one that a shortcut then swallows. So
        // the F of Alt+F disarms here, and releasing Alt does not highlight the bar. An Alt
        // override changes nothing; its KeyPress does the arming.
        if (e->type() == QEvent::KeyPress || !altAlone)
            m_AltArmed = altAlone && window()->isActiveWindow() && !QApplication::activePopupWidget();
        break;
    }
    case QEvent::KeyRelease: {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Alt && m_AltArmed && !k->isAutoRepeat()) {
            m_AltArmed = false;
            if (m_Keyboard)
                leaveKeyboardMode();
            else if (window()->isActiveWindow())
                enterKeyboardMode(0);
        }
        break;
    }
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
        // Something else happened while Alt was down, so its release no longer counts as Alt
        // alone.
        m_AltArmed = false;
        break;
    default:
        break;
    }

    auto *menu = qobject_cast<QMenu *>(watched);
    // What follows concerns visible menus while one of the bar's pop-ups is open; other events go
    // on untouched.
    if (!menu || m_Open < 0 || !menu->isVisible())
        return false;
    const bool topLevel = menu == entryMenu(m_Open);
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // In a sub-menu, Left is left to QMenu, which goes back to the parent menu.
        if (k->key() == Qt::Key_Left && topLevel) {
            switchTo(step(m_Open, -1), true);
            return true;
        }
        // On an item with a sub-menu, Right is left to QMenu to open it; on any other item, even
        // deep in a sub-menu, it moves to the next entry.
        if (k->key() == Qt::Key_Right && !(menu->activeAction() && menu->activeAction()->menu())) {
            switchTo(step(m_Open, 1), true);
            return true;
        }
        return false;
    }
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(e);
        // The event belongs to the pop-up, so its position is brought over to the bar's
        // coordinates by way of the screen's.
        const QPoint here = mapFromGlobal(m->globalPosition().toPoint());
        if (!rect().contains(here))
            return false;
        const int i = entryAt(here);
        if (e->type() == QEvent::MouseButtonPress) {
            if (i == m_Open || i < 0) {
                closeMenus();
                leaveKeyboardMode();
            } else if (entryMenu(i)) {
                switchTo(i, false);
            } else {
                closeMenus();
                leaveKeyboardMode();
            }
            // The press is used up here, so the pop-up does not act on it as well.
            return true;
        }
        if (i >= 0 && i != m_Open && entryMenu(i))
            switchTo(i, m_Keyboard);
        return false;
    }
    return false;
}

} // namespace pelko
