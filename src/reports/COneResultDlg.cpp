/*
 * Builds the result window from the strings oneResultText() prepares. All widgets are made in the
 * constructor, from the title down to the buttons, and the text is not changed afterwards. The
 * user's choice leaves as the result of exec(): accept() for the next drill, done(WeakKeys) for
 * the practice, reject() for closing.
 */
#include "reports/COneResultDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

COneResultDlg::COneResultDlg(const pelko::report::OneResult &result, QWidget *parent)
    : QDialog(parent), m_Text(pelko::report::oneResultText(result))
{
    setObjectName(QStringLiteral("COneResultDlg"));
    setWindowTitle(tr("結果"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(m_Text.title, this);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setBold(true);
    // Scales the dialog's own font, so 10 points become 12.
    big.setPointSizeF(big.pointSizeF() * 1.2);
    title->setFont(big);
    layout->addWidget(title);

    auto *figures = new QFormLayout;
    figures->setLabelAlignment(Qt::AlignRight);
    for (const auto &[label, value] : m_Text.figures) {
        auto *v = new QLabel(value, this);
        v->setObjectName(QStringLiteral("figure"));
        figures->addRow(label, v);
    }
    layout->addLayout(figures);

    // Without a best-record text the label is left out altogether, so it takes no room in the
    // layout.
    if (!m_Text.best.isEmpty()) {
        auto *best = new QLabel(m_Text.best, this);
        best->setObjectName(QStringLiteral("best"));
        best->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
        best->setAlignment(Qt::AlignCenter);
        layout->addWidget(best);
    }

    auto *next = new QLabel(m_Text.next.join(QLatin1Char('\n')), this);
    next->setObjectName(QStringLiteral("next"));
    next->setWordWrap(true);
    next->setFrameShape(QFrame::StyledPanel);
    next->setMargin(6);
    layout->addWidget(next);

    auto *buttons = new QDialogButtonBox(this);
    m_Next = buttons->addButton(m_Text.nextButton, QDialogButtonBox::AcceptRole);
    m_Next->setDefault(true);
    m_Next->setAutoDefault(true);
    if (m_Text.offerWeakKeys) {
        m_WeakKeys = buttons->addButton(tr("苦手キー練習"), QDialogButtonBox::ActionRole);
        // With auto-default off, Enter still goes to the default button when this one has the
        // focus.
        m_WeakKeys->setAutoDefault(false);
        // An ActionRole button emits neither accepted nor rejected from the button box, so it has
        // to end the dialog itself. Its result 2 is distinct from Accepted (1) and Rejected (0).
        connect(m_WeakKeys, &QPushButton::clicked, this, [this] { done(WeakKeys); });
    }
    QPushButton *close = buttons->addButton(tr("閉じる"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMaximumWidth(380);
    // Makes long next-step lines wrap instead of widening the window.
    next->setMaximumWidth(360);
    m_Next->setFocus();
}
