// The romaji drill's (type 5) menu commands and the user's text it can practise:
// opened, closed and read again at start-up. The drill itself is run like any
// other (drill/romaji_running.h, made by drill/drill_sources.h).
#include "view/CPelkoView.h"

#include "drill/romaji_content.h"
#include "platform/messagebox.h"

#include "records/user_text_file.h"

#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <atomic>
#include <thread>

using namespace pelko;

// --- menu commands ---------------------------------------------------------------

void CPelkoView::OnWordMode()
{
    if (m_State.m_PlayFlug != 0)
        return;
    m_State.m_WordFlug = m_State.m_WordFlug == 1 ? 0 : 1;
    emit flagsChanged();
}

void CPelkoView::OnOpenText()
{
    if (m_State.m_PlayFlug != 0)
        return;
    const QString start = m_State.m_TextPath.isEmpty() ? QString() : QFileInfo(m_State.m_TextPath).absolutePath();
    const QString path = QFileDialog::getOpenFileName(this, tr("テキストを開く"), start,
                                                      tr("テキスト (*.txt);;すべてのファイル (*)"));
    if (!path.isEmpty())
        OpenUserText(path);
}

void CPelkoView::OnCloseText()
{
    if (m_State.m_PlayFlug != 0 || m_State.m_TextKana.isEmpty())
        return;
    m_State.m_TextKana.clear();
    m_State.m_TextPath.clear();
    m_State.m_TextOffset = 0;
    UpdateTitle();
    emit flagsChanged();
}

// --- content -------------------------------------------------------------------------

QString CPelkoView::readUserText(const QString &path, QString &kana, int *skipped)
{
    // Read on a worker thread: a text of tens of megabytes takes a second or so,
    // and the window goes on answering (keys and another text wait meanwhile).
    records::UserTextFile text;
    std::atomic<bool> done{false};
    QEventLoop loop;
    std::thread worker([&] {
        text = records::readUserTextFile(path);
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    m_LoadingText = true;
    if (!done)
        loop.exec();
    worker.join();
    m_LoadingText = false;
    kana = text.kana;
    if (skipped)
        *skipped = text.skippedLines;
    return text.error;
}

bool CPelkoView::OpenUserText(const QString &path)
{
    if (m_State.m_PlayFlug != 0 || m_LoadingText)
        return false;
    QString kana;
    int skipped = 0;
    const QString error = readUserText(path, kana, &skipped);
    if (!error.isEmpty()) {
        showMessage(this, error);
        return false;
    }
    m_State.m_TextKana = kana;
    m_State.m_TextPath = QFileInfo(path).absoluteFilePath();
    m_State.m_TextOffset = 0;
    UpdateTitle(); // the caption names the text and how far it has been drilled
    emit flagsChanged();
    if (skipped > 0)
        showMessage(this, skippedLinesText(skipped));
    return true;
}

void CPelkoView::ReloadUserText()
{
    m_State.m_TextKana.clear();
    if (m_State.m_TextPath.isEmpty())
        return;
    QString kana;
    if (!readUserText(m_State.m_TextPath, kana).isEmpty()) {
        // The text went away or changed into something unusable: drills go back
        // to syllables or words, without a box at start-up.
        m_State.m_TextPath.clear();
        m_State.m_TextOffset = 0;
        return;
    }
    m_State.m_TextKana = kana;
    if (m_State.m_TextOffset >= kana.size())
        m_State.m_TextOffset = 0;
}
