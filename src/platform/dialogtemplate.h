#pragma once
// Dialog templates written in dialog units, turned into widgets. One unit is a
// quarter of the dialog font's average character width horizontally and an eighth
// of its height vertically, as on the platform the layouts were drawn for.
#include <QFont>
#include <QHash>
#include <QWidget>
#include <QList>
#include <QRect>
#include <QString>
#include <initializer_list>

class QDialog;
class QLineEdit;

namespace pelko {

enum class Ctl {
    PushButton,
    DefPushButton,
    LText,     // static text, left aligned
    RText,     // static text, right aligned
    CText,     // static text, centred
    Edit,
    GroupBox,
    CheckBox,  // automatic check box
    ComboDrop, // drop-down combo box with an edit field
    UpDown,    // up-down arrows inside the right end of the edit control just before it
    WhiteRect, // white filled rectangle (a plot area)
    Icon,      // the program icon
};

namespace st {
constexpr unsigned ReadOnly = 1u << 0;
constexpr unsigned Center = 1u << 1;    // centred text
constexpr unsigned NoBorder = 1u << 2;
constexpr unsigned Multiline = 1u << 3;
constexpr unsigned VScroll = 1u << 4;
constexpr unsigned Sunken = 1u << 5;
constexpr unsigned Raised = 1u << 6;
constexpr unsigned VCenter = 1u << 7;   // vertically centred text
constexpr unsigned NoTabStop = 1u << 8;
constexpr unsigned Uppercase = 1u << 9;
} // namespace st

// The texts of a template (caption and controls) are Japanese source texts, shown
// through the translation of context "DialogTemplate": mark them with
// QT_TRANSLATE_NOOP("DialogTemplate", "...") where the template is written.
struct CtlTemplate
{
    Ctl kind;
    int id;            // -1 for static items that nobody addresses
    const char *text;  // UTF-8
    int x, y, w, h;    // dialog units
    unsigned style = 0;
};

struct DialogTemplate
{
    const char *caption; // UTF-8
    int w, h;            // client size in dialog units
    const char *face;    // UTF-8 face name
    int pointSize;
    QList<CtlTemplate> controls;
};

// Base units (average width, height) in pixels of the template's font.
QSize dialogBaseUnits(const QFont &font);
// A template text as shown: translated; empty for none.
QString templateText(const char *text);
QFont dialogFont(const DialogTemplate &t);
QRect dluToPixels(const QSize &baseUnits, const QRect &dlu);

struct BuiltDialog
{
    QHash<int, QWidget *> byId;  // controls with an id other than -1
    QList<QWidget *> all;        // every control in template order
    QSize baseUnits;
    QWidget *control(int id) const { return byId.value(id); }
};

// Up and down arrows that step the integer in their buddy edit within a range
// (also with the arrow keys in the edit). The edit keeps any text typed into it;
// checking the entry is the dialog's business.
class UpDownCtrl : public QWidget
{
    Q_OBJECT
public:
    UpDownCtrl(QLineEdit *buddy, QWidget *parent);

    void setRange(int lower, int upper);
    int lower() const { return m_Lower; }
    int upper() const { return m_Upper; }
    QLineEdit *buddy() const { return m_Buddy; }
    // One step up (+1) or down (-1) from the buddy's value, kept within the range.
    void stepBy(int steps);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_Buddy;
    int m_Lower = 0;
    int m_Upper = 100;
    int m_Pos = 0; // the last value set, used when the buddy holds no number
};

// Creates the controls as children of `dialog`, sets its font, caption and fixed
// client size. Default push buttons become the dialog's default button.
BuiltDialog buildDialog(QWidget *dialog, const DialogTemplate &t);

} // namespace pelko
