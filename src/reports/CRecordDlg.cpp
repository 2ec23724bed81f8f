/*
 * Shows the score sheet and hands the choices made in it back to the caller. The constructor
 * builds the controls from a template and looks them up by number, and exec() copies the public
 * members into them, so the caller must set those members first. Closing runs through accept(),
 * which stores the entered log size only when it passes the check. The detail buttons all lead to
 * OpenGraph(), which turns one record list into rates and runs a graph dialog on top of the sheet.
 */
#include "reports/CRecordDlg.h"

#include "drill/drill_rules.h"
#include "help/CHelpBrowser.h"
#include "help/help_topics.h"
#include "platform/messagebox.h"
#include "reports/CGraphDlg.h"
#include "reports/record_sheet.h"

#include <QCoreApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QStyle>
#include <algorithm>
#include <QLineEdit>
#include <QPushButton>

using namespace pelko;

namespace {

constexpr unsigned kShowEdit = st::ReadOnly;

// One group box: the caption, its left x and top y, and the ids and rows of its
// controls (best edit, average edit, "詳細", combo box).
void addGroup(QList<CtlTemplate> &c, const char *caption, int gx, int gy, int gh,
              int bestId, int bestY, int aveId, int aveY, int detailId, int detailY, int comboId,
              int comboY, int comboH, int labelY0, int labelY1, int labelY2)
{
    // Only the x values are offsets from the group's left edge. Every y is measured from the top
    // of the dialog, so moving a group down means changing its control and label rows as well as
    // gy.
    c.append({Ctl::GroupBox, -1, caption, gx, gy, 75, gh});
    c.append({Ctl::RText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "最高記録"), gx + 5, labelY0, 40, 8});
    c.append({Ctl::RText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "平均記録"), gx + 5, labelY1, 40, 8});
    c.append({Ctl::RText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "過去の記録"), gx + 5, labelY2, 40, 8});
    c.append({Ctl::Edit, bestId, "", gx + 25, bestY, 25, 10, kShowEdit});
    c.append({Ctl::LText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "／秒"), gx + 52, bestY + 1, 18, 8});
    c.append({Ctl::Edit, aveId, "", gx + 25, aveY, 25, 10, kShowEdit});
    c.append({Ctl::LText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "／秒"), gx + 52, aveY + 1, 18, 8});
    c.append({Ctl::PushButton, detailId, QT_TRANSLATE_NOOP("DialogTemplate", "詳細"), gx + 45, detailY, 25, 10});
    c.append({Ctl::ComboDrop, comboId, "", gx + 5, comboY, 45, comboH});
    c.append({Ctl::LText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "／秒"), gx + 52, comboY + 2, 18, 8});
}

// The drop-down list shows every record in full: no eliding, and at least as wide
// as the longest text with a scroll bar beside it (wider than the closed box if need be).
void showEntriesInFull(QComboBox *combo)
{
    QAbstractItemView *view = combo->view();
    view->setTextElideMode(Qt::ElideNone);
    // The rows differ only in their texts: the one whose characters are widest
    // is sized exactly, and no text is wider than the sum of its characters'
    // advances. Sizing every row (or measuring every text) would take
    // milliseconds for a list of a thousand.
    const QFontMetrics metrics(view->font());
    // Each distinct character is measured once and then looked up, however many rows contain it.
    QHash<QChar, int> advances;
    int widest = -1, widestSum = 0;
    for (int row = 0; row < combo->count(); ++row) {
        int sum = 0;
        for (const QChar c : combo->itemText(row)) {
            auto it = advances.find(c);
            if (it == advances.end())
                it = advances.insert(c, metrics.horizontalAdvance(c));
            sum += *it;
        }
        // The second test takes row 0 even if its text is empty, so widest stays -1 only for an
        // empty list. On equal sums the earlier row is kept.
        if (sum > widestSum || widest < 0) {
            widestSum = sum;
            widest = row;
        }
    }
    int text = 0;
    if (widest >= 0) {
        const int hint = view->sizeHintForIndex(combo->model()->index(widest, 0)).width();
        // What the row needs besides its text. If the hint is 60 and the text measures 50, the
        // margins are 10; with a character sum of 52 the result is max(60, 62) = 62, which also
        // covers rows whose characters sum to less but whose text runs wider than this one's.
        const int margins = hint - metrics.horizontalAdvance(combo->itemText(widest));
        text = std::max(hint, widestSum + margins);
    }
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    int frame = 0;
    if (auto *f = qobject_cast<QFrame *>(view))
        frame = 2 * f->frameWidth();
    // With a closed box of 70, a text width of 62, a scroll bar of 17 and a frame of 2, the list
    // becomes 81 wide. An empty list has a text width of 0 and usually keeps the width of the box.
    view->setMinimumWidth(std::max(combo->width(), text + bar + frame));
}

const DialogTemplate &recordTemplate()
{
    // Built on the first call and shared by later ones; the lambda is needed because addGroup()
    // appends to the list step by step.
    static const DialogTemplate t = [] {
        // 80 units wider than the four groups need: the romaji group stands to their right.
        DialogTemplate d{QT_TRANSLATE_NOOP("DialogTemplate", "成績表"), 243, 269, "ＭＳ Ｐゴシック", 9, {}};
        // Read the numbers as: group at 5, 5 with height 100; best edit 1022 at y 35; average edit
        // 1026 at 60; button 1000 at 75; combo box 1028 at 90 with height 120; label rows at 20,
        // 50 and 75. The constructor and OnInitDialog() find the controls by these ids, so a
        // changed id must be changed there too.
        addGroup(d.controls, QT_TRANSLATE_NOOP("DialogTemplate", "ノーマル　タイプ"), 5, 5, 100, 1022, 35, 1026, 60, 1000, 75, 1028, 90, 120,
                 20, 50, 75);
        addGroup(d.controls, QT_TRANSLATE_NOOP("DialogTemplate", "ワープロ　タイプ"), 85, 5, 100, 1023, 35, 1027, 60, 1001, 75, 1029, 90, 120,
                 20, 50, 75);
        // The ids of this group and the next do not run in parallel: the best edits are 1024 and
        // 1025, but the averages are 1033 and 1032 and the combo boxes 1031 and 1030.
        addGroup(d.controls, QT_TRANSLATE_NOOP("DialogTemplate", "カナ　タイプ"), 5, 120, 105, 1024, 150, 1033, 180, 1002, 195, 1031, 210,
                 120, 135, 165, 195);
        addGroup(d.controls, QT_TRANSLATE_NOOP("DialogTemplate", "数字　タイプ"), 85, 120, 105, 1025, 150, 1032, 180, 1003, 195, 1030, 209,
                 121, 135, 165, 195);
        addGroup(d.controls, QT_TRANSLATE_NOOP("DialogTemplate", "ローマ字　タイプ"), 165, 5, 100, 1034, 35, 1035, 60, 1036, 75, 1037, 90, 120,
                 20, 50, 75);
        d.controls.append({Ctl::LText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "過去の記録保存件数"), 3, 230, 72, 10, st::VCenter});
        d.controls.append({Ctl::Edit, 1004, "", 75, 230, 25, 15});
        d.controls.append({Ctl::UpDown, 1005, "", 100, 230, 9, 15});
        d.controls.append({Ctl::LText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "件"), 115, 230, 10, 15, st::VCenter});
        d.controls.append({Ctl::PushButton, 2, QT_TRANSLATE_NOOP("DialogTemplate", "ログの削除"), 5, 250, 70, 14});
        d.controls.append({Ctl::PushButton, 1, QT_TRANSLATE_NOOP("DialogTemplate", "閉じる"), 90, 250, 70, 14});
        return d;
    }();
    return t;
}

} // namespace

// The digit list comes before the kana list here, while the members are declared the other way
// round. All the lists have the same type, so the compiler does not notice swapped arguments.
CRecordDlg::CRecordDlg(const RecordList &rnd, const RecordList &word, const RecordList &suuji,
                       const RecordList &kana, const RecordList &romaji, QWidget *parent)
    : QDialog(parent), m_RndRecord(rnd), m_WordRecord(word), m_KanaRecord(kana), m_SuujiRecord(suuji),
      m_RomajiRecord(romaji)
{
    setObjectName(QStringLiteral("CRecordDlg"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // Must come before any call of control(), which looks the widgets up in m_Controls.
    m_Controls = buildDialog(this, recordTemplate());
    CHelpBrowser::addHelpKey(this, pelko::help::kTopicScoreSheet);
    m_LogSizeSpin = qobject_cast<UpDownCtrl *>(control(1005));
    m_RndCombo = qobject_cast<QComboBox *>(control(1028));
    m_WordCombo = qobject_cast<QComboBox *>(control(1029));
    m_SuujiCombo = qobject_cast<QComboBox *>(control(1030));
    m_KanaCombo = qobject_cast<QComboBox *>(control(1031));
    m_RomajiCombo = qobject_cast<QComboBox *>(control(1037));

    auto button = [this](int id, void (CRecordDlg::*slot)()) {
        if (auto *b = qobject_cast<QPushButton *>(control(id))) {
            // A button that has the focus takes Enter itself.
            b->setAutoDefault(true);
            connect(b, &QPushButton::clicked, this, slot);
        }
    };
    button(1000, &CRecordDlg::OnRndDetail);
    button(1001, &CRecordDlg::OnWordDetail);
    button(1002, &CRecordDlg::OnKanaDetail);
    button(1003, &CRecordDlg::OnSuujiDetail);
    button(1036, &CRecordDlg::OnRomajiDetail);
    button(2, &CRecordDlg::OnLogDelete);
    // accept() is virtual and overridden here, so this click runs the check of the log size before
    // the dialog can close.
    button(1, &CRecordDlg::accept);
    // Enter outside the buttons means "閉じる", as in every dialog of the program.
    if (auto *ok = qobject_cast<QPushButton *>(control(1)))
        ok->setDefault(true);
}

void CRecordDlg::OnInitDialog()
{
    auto setText = [this](int id, const QString &text) {
        if (auto *e = qobject_cast<QLineEdit *>(control(id))) {
            e->setText(text);
            // A text longer than its box shows its beginning, not its end.
            e->setCursorPosition(0);
        }
    };
    setText(1033, m_KanaAveStr);
    setText(1026, m_RndAveStr);
    setText(1032, m_SuujiAveStr);
    setText(1027, m_WordAveStr);
    setText(1024, m_KanaBestStr);
    setText(1022, m_RndBestStr);
    setText(1025, m_SuujiBestStr);
    setText(1023, m_WordBestStr);
    setText(1034, m_RomajiBestStr);
    setText(1035, m_RomajiAveStr);
    setText(1004, QString::number(m_LogSize));

    auto fill = [](QComboBox *combo, const RecordList &records) {
        if (!combo)
            return;
        // Without this a second exec() would append the records to those already listed.
        combo->clear();
        // Its size is the template's: never measure a thousand entries for a size hint.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        QStringList texts;
        texts.reserve(records.size());
        for (const QByteArray &r : records)
            texts.append(QString::fromLatin1(r));
        combo->addItems(texts); // one insertion into the model, not one per record
        // Has to follow addItems(): filling an empty combo box selects its first entry.
        combo->setCurrentIndex(-1); // listed oldest first, nothing chosen
        showEntriesInFull(combo);
    };
    fill(m_RndCombo, m_RndRecord);
    fill(m_WordCombo, m_WordRecord);
    fill(m_SuujiCombo, m_SuujiRecord);
    fill(m_KanaCombo, m_KanaRecord);
    fill(m_RomajiCombo, m_RomajiRecord);
    // Text typed into the edit is checked separately, in accept().
    if (m_LogSizeSpin)
        m_LogSizeSpin->setRange(sheet::kMinLogSize, sheet::kMaxLogSize);
}

int CRecordDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CRecordDlg::accept()
{
    auto *edit = qobject_cast<QLineEdit *>(control(1004));
    int value = 0;
    // If the edit is not found, an empty text is checked instead. The value is used only when the
    // check returns Ok.
    const auto check = sheet::parseLogSize(edit ? edit->text() : QString(), value);
    if (check != sheet::LogSizeCheck::Ok) {
        showMessage(this, sheet::logSizeMessage(check));
        if (edit) {
            edit->setFocus();
            edit->selectAll();
        }
        // Leaves without QDialog::accept(), so the window stays open and m_LogSize keeps its old
        // value. As reject() calls this method too, Esc and the close box are held back by a
        // refused entry in the same way.
        return;
    }
    m_LogSize = value;
    QDialog::accept();
}

// Goes past accept(), so the log size entry is neither checked nor stored, and even an invalid one
// does not stop this button.
void CRecordDlg::OnLogDelete() { done(DeleteLogs); }

// Runs the graph of one type modally over the sheet. The rates keep the order of the records, so
// the index of a rate is also the index of its record in the list.
void CRecordDlg::OpenGraph(int type, const RecordList &records)
{
    CGraphDlg dlg(this);
    QList<double> rates;
    rates.reserve(records.size());
    for (const QByteArray &r : records)
        rates.append(parseRate(r));
    dlg.m_pRate = rates;
    // The count is kept apart from the list and has to be set along with it.
    dlg.m_RateCount = int(rates.size());
    dlg.m_GraphType = type;
    // The source is asked only now, for this one type. Calling an empty std::function would throw,
    // hence the test.
    dlg.setMissStr(type, m_MissSource ? m_MissSource(type) : QByteArray());
    dlg.m_GraphUserStr = m_RecordUserStr;
    dlg.exec();
}

// These numbers choose the type for both the graph and the miss text: 3 is kana and 4 digits,
// unlike the order of the constructor's parameters.
void CRecordDlg::OnRndDetail() { OpenGraph(1, m_RndRecord); }
void CRecordDlg::OnWordDetail() { OpenGraph(2, m_WordRecord); }
void CRecordDlg::OnKanaDetail() { OpenGraph(3, m_KanaRecord); }
void CRecordDlg::OnSuujiDetail() { OpenGraph(4, m_SuujiRecord); }
void CRecordDlg::OnRomajiDetail() { OpenGraph(5, m_RomajiRecord); }
