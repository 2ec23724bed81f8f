#include "settings/menu_table.h"

#include "platform/commands.h"

namespace pelko {

// Menu 128 in its order. Level 0 stands on the bar; each deeper level lies in the
// nearest pop-up (id 0) above it with a level one less.
const QList<MenuItem> &menuTable()
{
    static const QList<MenuItem> t{
        {0, cmd::Start, "開始（&S）"},
        {0, cmd::AppExit, "終了(&X)"},
        {0, cmd::Stop, "中止（&T）"},
        {0, 0, "設定（&D）"},
        {1, 0, "タイプ（&L）"},
        {2, 0, "アルファベット（&A）"},
        {3, cmd::Random, "ランダム（&R）"},
        {3, cmd::WordPro, "ワープロタイプ（&W）"},
        {2, cmd::Kana, "かな（&K）"},
        {2, cmd::Suuji, "数字（&N）"},
        {2, cmd::Romaji, "ローマ字（&J）"},
        {1, 0, "時間（&O）"},
        {2, cmd::Beginner, "ビギナー（&B）"},
        {2, cmd::Amateur, "アマチュア（&A）"},
        {2, cmd::Pro, "プロ（&P）"},
        {2, cmd::Practice, "練習（&U）"},
        {1, cmd::BGM, "効果音(&E)"},
        {1, cmd::BlindMaster, "ブラインドマスター(&B)"},
        {1, cmd::WeakKeys, "苦手キー練習(&W)"},
        {1, cmd::MultiUser, "マルチユーザー(&M)"},
        {1, cmd::WordMode, "単語で練習(&G)"},
        {1, cmd::OpenText, "テキストを開く…"},
        {1, cmd::CloseText, "テキストを閉じる(&Z)"},
        {0, cmd::Record, "成績（&C）"},
        {0, cmd::Stats, "統計（&G）"},
        {0, 0, "ダイアログ（&Q）"},
        {1, cmd::SetDlg, "設定ダイアログ（&H）"},
        {1, cmd::KeyBoardDlg, "キーボード（&K）"},
        {0, cmd::AppAbout, "情報(&J)"},
        {0, 0, "ヘルプ(&H)"},
        {1, cmd::HelpManual, "マニュアル(&M)"},
        {1, cmd::HelpWelcome, "はじめに(&W)"},
        {1, cmd::AppAbout, "情報(&A)"},
    };
    return t;
}

bool hasCheckMark(int id)
{
    switch (id) {
    case cmd::Random: case cmd::WordPro: case cmd::Kana: case cmd::Suuji: case cmd::Romaji:
    case cmd::WordMode: case cmd::OpenText:
    case cmd::Beginner: case cmd::Amateur: case cmd::Pro: case cmd::Practice:
    case cmd::BGM: case cmd::BlindMaster: case cmd::WeakKeys: case cmd::MultiUser:
    case cmd::SetDlg: case cmd::KeyBoardDlg:
        return true;
    }
    return false;
}

} // namespace pelko
