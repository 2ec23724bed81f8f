/*
 * Holds the menu bar as one flat list and answers what text an item shows and whether it can carry
 * a check mark. The nesting comes only from the order and the levels, so moving an entry can move
 * it into another pop-up. The fixed entries carry their source text, while the course stages are
 * generated from the drill's stage list with an empty text that menuText fills in. Texts are
 * translated when asked for, not when the list is built.
 */
#include "settings/menu_table.h"

#include "drill/romaji_course.h"
#include "platform/commands.h"

#include <QCoreApplication>

namespace pelko {

// Menu 128 in its order. Level 0 stands on the bar; each deeper level lies in the
// nearest pop-up (id 0) above it with a level one less.
const QList<MenuItem> &menuTable()
{
    // Built once, on the first call; later calls return a reference to the same list.
    // QT_TRANSLATE_NOOP only marks a text for the translation tools and leaves it as it is.
    static const QList<MenuItem> t = [] {
        QList<MenuItem> out{
        {0, cmd::Start, QT_TRANSLATE_NOOP("MenuTable", "開始（&S）")},
        {0, cmd::AppExit, QT_TRANSLATE_NOOP("MenuTable", "終了(&X)")},
        {0, cmd::Stop, QT_TRANSLATE_NOOP("MenuTable", "中止（&T）")},
        {0, 0, QT_TRANSLATE_NOOP("MenuTable", "設定（&D）")},
        {1, 0, QT_TRANSLATE_NOOP("MenuTable", "タイプ（&L）")},
        {2, 0, QT_TRANSLATE_NOOP("MenuTable", "アルファベット（&A）")},
        {3, cmd::Random, QT_TRANSLATE_NOOP("MenuTable", "ランダム（&R）")},
        {3, cmd::WordPro, QT_TRANSLATE_NOOP("MenuTable", "ワープロタイプ（&W）")},
        {2, cmd::Kana, QT_TRANSLATE_NOOP("MenuTable", "かな（&K）")},
        {2, cmd::Suuji, QT_TRANSLATE_NOOP("MenuTable", "数字（&N）")},
        {2, cmd::Romaji, QT_TRANSLATE_NOOP("MenuTable", "ローマ字（&J）")},
        {1, 0, QT_TRANSLATE_NOOP("MenuTable", "時間（&O）")},
        {2, cmd::Beginner, QT_TRANSLATE_NOOP("MenuTable", "ビギナー（&B）")},
        {2, cmd::Amateur, QT_TRANSLATE_NOOP("MenuTable", "アマチュア（&A）")},
        {2, cmd::Pro, QT_TRANSLATE_NOOP("MenuTable", "プロ（&P）")},
        {2, cmd::Practice, QT_TRANSLATE_NOOP("MenuTable", "練習（&U）")},
        {1, cmd::BGM, QT_TRANSLATE_NOOP("MenuTable", "効果音(&E)")},
        {1, cmd::BlindMaster, QT_TRANSLATE_NOOP("MenuTable", "ブラインドマスター(&B)")},
        {1, cmd::WeakKeys, QT_TRANSLATE_NOOP("MenuTable", "苦手キー練習(&W)")},
        {1, cmd::MultiUser, QT_TRANSLATE_NOOP("MenuTable", "マルチユーザー(&M)")},
        {1, cmd::WordMode, QT_TRANSLATE_NOOP("MenuTable", "単語で練習(&G)")},
        {1, cmd::OpenText, QT_TRANSLATE_NOOP("MenuTable", "テキストを開く…")},
        {1, cmd::CloseText, QT_TRANSLATE_NOOP("MenuTable", "テキストを閉じる(&Z)")},
        {1, cmd::RomajiGuide, QT_TRANSLATE_NOOP("MenuTable", "ローマ字ガイド(&R)")},
        {1, cmd::OneResult, QT_TRANSLATE_NOOP("MenuTable", "結果を１画面で表示(&V)")},
        {0, cmd::Record, QT_TRANSLATE_NOOP("MenuTable", "成績（&C）")},
        {0, cmd::Stats, QT_TRANSLATE_NOOP("MenuTable", "統計（&G）")},
        {0, 0, QT_TRANSLATE_NOOP("MenuTable", "ダイアログ（&Q）")},
        {1, cmd::SetDlg, QT_TRANSLATE_NOOP("MenuTable", "設定ダイアログ（&H）")},
        {1, cmd::KeyBoardDlg, QT_TRANSLATE_NOOP("MenuTable", "キーボード（&K）")},
        {0, cmd::AppAbout, QT_TRANSLATE_NOOP("MenuTable", "情報(&J)")},
        {0, 0, QT_TRANSLATE_NOOP("MenuTable", "コース（&L）")},
        };
        // The course's stages, their texts made from the stages themselves (menuText).
        for (int n = 1; n <= course::stageCount(); ++n)
            out.append({1, cmd::CourseStageFirst + n - 1, ""});
        // The stages have level 1 and must directly follow the course pop-up to lie in it. Help
        // opens a new level 0 pop-up, so it can be appended only after them.
        out.append({
        {0, 0, QT_TRANSLATE_NOOP("MenuTable", "ヘルプ(&H)")},
        {1, cmd::HelpManual, QT_TRANSLATE_NOOP("MenuTable", "マニュアル(&M)")},
        {1, cmd::HelpWelcome, QT_TRANSLATE_NOOP("MenuTable", "はじめに(&W)")},
        {1, cmd::AppAbout, QT_TRANSLATE_NOOP("MenuTable", "情報(&A)")},
        });
        return out;
    }();
    return t;
}

QString menuText(const MenuItem &m)
{
    // Ids decide here, not the text: stage entries have an empty one. The first stage id gives n =
    // 1, the id two above it n = 3.
    if (m.id >= cmd::CourseStageFirst && m.id <= cmd::CourseStageLast) {
        // "ステージ1「あ行（母音）」", the stage number the access key while it is one digit.
        const int n = m.id - cmd::CourseStageFirst + 1;
        const course::Stage *stage = course::stageAt(n);
        // The id range may reach beyond the stages that exist; such an id gives an empty text.
        if (!stage)
            return QString();
        // Both values go into one arg call, so a "%" sequence inside a stage name is not taken for
        // a placeholder. Stage 3 gets "&3", stage 12 plain "12".
        return QCoreApplication::translate("MenuTable", "ステージ%1「%2」")
            .arg(n < 10 ? QStringLiteral("&%1").arg(n) : QString::number(n),
                 QCoreApplication::translate("pelko::course", stage->name));
    }
    return QCoreApplication::translate("MenuTable", m.text);
}

bool hasCheckMark(int id)
{
    // Commands not listed here, such as Start, Record or CloseText, fall through to false. A new
    // command that has a state to show must be added.
    switch (id) {
    case cmd::Random: case cmd::WordPro: case cmd::Kana: case cmd::Suuji: case cmd::Romaji:
    case cmd::WordMode: case cmd::OpenText:
    case cmd::Beginner: case cmd::Amateur: case cmd::Pro: case cmd::Practice:
    case cmd::BGM: case cmd::BlindMaster: case cmd::WeakKeys: case cmd::MultiUser:
    case cmd::SetDlg: case cmd::KeyBoardDlg:
    case cmd::RomajiGuide: case cmd::OneResult:
        return true;
    }
    // The whole id range counts, whether or not a stage exists for the id.
    if (id >= cmd::CourseStageFirst && id <= cmd::CourseStageLast)
        return true;
    return false;
}

} // namespace pelko
