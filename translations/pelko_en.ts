<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CGraphDlg</name>
    <message>
        <source>予期せぬエラーです！
処理を中断します。</source>
        <translation>An unexpected error occurred.
The operation was stopped.</translation>
    </message>
    <message>
        <source>ＮＯ&#x3000;ＤＡＴＡ</source>
        <translation>NO DATA</translation>
    </message>
</context>
<context>
    <name>CHelpBrowser</name>
    <message>
        <source>マニュアル</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>目次</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>CKeyBoardDlg</name>
    <message>
        <source>キーボード</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>予期せぬエラーです！</source>
        <translation>An unexpected error occurred.</translation>
    </message>
</context>
<context>
    <name>CKeyStatsModel</name>
    <message>
        <source>キー</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>回数</source>
        <translation>Asked</translation>
    </message>
    <message>
        <source>ミス</source>
        <translation>Misses</translation>
    </message>
    <message>
        <source>誤り率(%)</source>
        <translation>Error rate (%)</translation>
    </message>
    <message>
        <source>中央値(ms)</source>
        <translation>Median (ms)</translation>
    </message>
    <message>
        <source>打ち間違えたキー</source>
        <translation>Typed instead</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>（未開放）</source>
        <translation> (locked)</translation>
    </message>
    <message>
        <source>予期せぬエラーです！</source>
        <translation>An unexpected error occurred.</translation>
    </message>
</context>
<context>
    <name>COneResultDlg</name>
    <message>
        <source>結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>苦手キー練習</source>
        <translation>Weak-key practice</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>CPelkoView</name>
    <message>
        <source>履歴を新しい形式に移しています…</source>
        <translation>Bringing the drill history up to date…</translation>
    </message>
    <message>
        <source>%1 はまだ選べません。前のステージに合格すると選べるようになります。</source>
        <translation>%1 cannot be chosen yet. Pass the stage before it to open it.</translation>
    </message>
    <message>
        <source>コース</source>
        <translation>Course</translation>
    </message>
    <message>
        <source>Ｆｉｎｉｓｈ！！</source>
        <translation>Finish!!</translation>
    </message>
    <message>
        <source>中止しました。</source>
        <translation>The drill was stopped.</translation>
    </message>
    <message>
        <source>予期せぬエラーです！</source>
        <translation>An unexpected error occurred.</translation>
    </message>
    <message>
        <source>最高記録を更新しました</source>
        <translation>A new best record!</translation>
    </message>
    <message>
        <source>履歴ファイル「%1」は壊れていて読み込めませんでした。
</source>
        <translation>The history file “%1” is damaged and could not be read.
</translation>
    </message>
    <message>
        <source>このファイルは「%1」という名前で同じフォルダに残し、履歴は新しく始めます。
</source>
        <translation>It was kept in the same folder as “%1”, and the history starts afresh.
</translation>
    </message>
    <message>
        <source>別の名前に変えることもできなかったため、このファイルはそのままにしてあります。
</source>
        <translation>It could not be renamed either, so it was left as it is.
</translation>
    </message>
    <message>
        <source>履歴ファイル「%1」はほかのプログラムが使っているため、書き込めませんでした。
</source>
        <translation>The history file “%1” could not be written: another program is using it.
</translation>
    </message>
    <message>
        <source>ディスクがいっぱいのため、履歴ファイル「%1」に書き込めませんでした。
</source>
        <translation>The history file “%1” could not be written: the disk is full.
</translation>
    </message>
    <message>
        <source>履歴ファイル「%1」は書き込みが許されていないため、書き込めませんでした。
</source>
        <translation>The history file “%1” could not be written: writing to it is not permitted.
</translation>
    </message>
    <message>
        <source>履歴ファイル「%1」を使えませんでした。
</source>
        <translation>The history file “%1” could not be used.
</translation>
    </message>
    <message>
        <source>（%1）
</source>
        <translation>(%1)
</translation>
    </message>
    <message>
        <source>練習と記録ファイルはいつもどおり続けられます。</source>
        <translation>Drills and the record files go on as usual.</translation>
    </message>
    <message>
        <source>ファイルがありません。</source>
        <translation type="vanished">There is no such file.</translation>
    </message>
    <message>
        <source>%1回分を取り込み、%2回分はすでにありました。</source>
        <translation type="vanished">%1 drills imported, %2 were already there.</translation>
    </message>
    <message>
        <source>テキストを開く</source>
        <translation>Open text</translation>
    </message>
    <message>
        <source>テキスト (*.txt);;すべてのファイル (*)</source>
        <translation>Texts (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>テキストを開けません。
%1
%2</source>
        <translation type="vanished">The text cannot be opened.
%1
%2</translation>
    </message>
    <message>
        <source>テキストを読めません。
%1
%2</source>
        <translation type="vanished">The text cannot be read.
%1
%2</translation>
    </message>
    <message>
        <source>このテキストは練習に使えません。
%1
%2</source>
        <translation type="vanished">This text cannot be used for practice.
%1
%2</translation>
    </message>
    <message>
        <source>履歴ファイル「%1」を読み込めないため、統計を表示できません。
（%2）</source>
        <translation>The history file “%1” cannot be read, so there are no statistics to show.
(%2)</translation>
    </message>
</context>
<context>
    <name>CStatsBoard</name>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>
出題なし</source>
        <translation>
never asked</translation>
    </message>
    <message>
        <source>
回数 %1  ミス %2
誤り率 %3%
中央値 %4 ms</source>
        <translation>
asked %1  misses %2
error rate %3%
median %4 ms</translation>
    </message>
</context>
<context>
    <name>CStatsCourse</name>
    <message>
        <source>コース</source>
        <translation>Course</translation>
    </message>
    <message>
        <source>ステージ</source>
        <translation>Stage</translation>
    </message>
    <message>
        <source>目標</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>回数</source>
        <translation>Drills</translation>
    </message>
    <message>
        <source>最高の速さ</source>
        <translation>Best speed</translation>
    </message>
    <message>
        <source>最高の正確さ</source>
        <translation>Best accuracy</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Passed</translation>
    </message>
    <message>
        <source>到達ステージ：%1</source>
        <translation>Stage reached: %1</translation>
    </message>
    <message>
        <source>挑戦中</source>
        <translation>In progress</translation>
    </message>
    <message>
        <source>未開放</source>
        <translation>Locked</translation>
    </message>
</context>
<context>
    <name>CStatsDlg</name>
    <message>
        <source>統計</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>読み込み中…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>期間</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>キーボード</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>誤り率で色分け</source>
        <translation>Colour by error rate</translation>
    </message>
    <message>
        <source>速さで色分け</source>
        <translation>Colour by speed</translation>
    </message>
    <message>
        <source>キーごと</source>
        <translation>Per key</translation>
    </message>
    <message>
        <source>日ごとの上達</source>
        <translation>Progress by day</translation>
    </message>
    <message>
        <source>日をクリックすると、その日のドリルが出ます。</source>
        <translation>Click a day to list its drills.</translation>
    </message>
    <message>
        <source>エクスポート…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>インポート…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>この期間のドリルはありません。</source>
        <translation>There are no drills in this period.</translation>
    </message>
    <message>
        <source>%1 のドリル（%2回）</source>
        <translation>Drills of %1 (%2)</translation>
    </message>
    <message>
        <source>ファイルの種類は .csv か .json にしてください。
</source>
        <translation>The file name must end in .csv or .json.
</translation>
    </message>
    <message>
        <source>エクスポートできませんでした。
</source>
        <translation>The history could not be exported.
</translation>
    </message>
    <message>
        <source>エクスポートしました：</source>
        <translation>Exported: </translation>
    </message>
    <message>
        <source>インポートできるのは .json のファイルです。
</source>
        <translation>Only a .json file can be imported.
</translation>
    </message>
    <message>
        <source>インポートできませんでした。
</source>
        <translation>The history could not be imported.
</translation>
    </message>
    <message>
        <source>インポートしました：</source>
        <translation>Imported: </translation>
    </message>
    <message>
        <source>&#x3000;</source>
        <translation>  </translation>
    </message>
</context>
<context>
    <name>CStatsProgress</name>
    <message>
        <source>%1  %2回
中央値 %3 打/秒
最高 %4 打/秒
正確さ %5%</source>
        <translation type="vanished">%1  %2 drills
median %3 hits/s
best %4 hits/s
accuracy %5%</translation>
    </message>
    <message>
        <source>ＮＯ&#x3000;ＤＡＴＡ</source>
        <translation type="vanished">NO DATA</translation>
    </message>
    <message>
        <source>中央値(打/秒)</source>
        <translation type="vanished">Median (hits/s)</translation>
    </message>
    <message>
        <source>最高(打/秒)</source>
        <translation type="vanished">Best (hits/s)</translation>
    </message>
    <message>
        <source>正確さ(%)</source>
        <translation type="vanished">Accuracy (%)</translation>
    </message>
    <message>
        <source>%1  %2回
中央値 %3 %6
最高 %4 %6
正確さ %5%</source>
        <translation>%1  %2 drills
median %3 %6
best %4 %6
accuracy %5%</translation>
    </message>
</context>
<context>
    <name>CStatsSummary</name>
    <message>
        <source>概要</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>ドリル</source>
        <translation>Drills</translation>
    </message>
    <message>
        <source>打鍵</source>
        <translation>Keystrokes</translation>
    </message>
    <message>
        <source>正確さ</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>最新</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>最近10回の平均</source>
        <translation>Average of the last 10</translation>
    </message>
    <message>
        <source>最高</source>
        <translation>Best</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>使い方: pelko [オプション]
日本語キーボードのタイピング練習です。オプションなしで練習の画面を開きます。

  --text ファイル            自分のテキスト（UTF-8。かなの行、または「漢字&lt;TAB&gt;かんじ」の行）を
                             ローマ字タイプで練習します
  --export-history ファイル  練習の履歴を書き出して終了します（名前は .csv か .json で終わること）
  --import-history ファイル  書き出した .json の履歴を取り込んで終了します
  --user 名前                書き出し・取り込みをするユーザー（省略時はプロファイルのユーザー）
  --version                  版を表示して終了します
  --help                     この説明を表示して終了します

Qt のオプション（-style、-platform など）もそのまま使えます。
</source>
        <translation>Usage: pelko [OPTION]...
A typing trainer for Japanese keyboards. Without options it opens the drill window.

  --text FILE            practise your own text (UTF-8: lines of kana, or kanji lines
                         followed by a tab and their reading) in the romaji drill
  --export-history FILE  write the drill history to FILE and exit (FILE ends in .csv or .json)
  --import-history FILE  add the drills of a .json export to the history and exit
  --user NAME            the user whose history is exported or imported
                         (default: the user in the profile)
  --version              print the version and exit
  --help                 print this help and exit

Qt&apos;s own options (-style, -platform, ...) are accepted as well.
</translation>
    </message>
    <message>
        <source>pelko: %1 というオプションはありません（pelko --help で一覧を表示します）
</source>
        <translation>pelko: unknown option %1 (pelko --help lists the options)
</translation>
    </message>
    <message>
        <source>--text の後に、練習するテキストのファイル名を書いてください。</source>
        <translation>Give the name of the text file to practise after --text.</translation>
    </message>
    <message>
        <source>--text= の後に、練習するテキストのファイル名を書いてください。</source>
        <translation>Give the name of the text file to practise after --text=.</translation>
    </message>
    <message>
        <source>--text は一度だけ指定できます。</source>
        <translation>--text can be given only once.</translation>
    </message>
</context>
<context>
    <name>DialogTemplate</name>
    <message>
        <source>指走り！２のバージョン情報</source>
        <translation>About Pelko</translation>
    </message>
    <message>
        <source>指走り！２&#x3000;Ｖｅｒｓｉｏｎ１．２</source>
        <translation>Pelko version 1.2</translation>
    </message>
    <message>
        <source>制作：Rindel</source>
        <translation>Made by Rindel</translation>
    </message>
    <message>
        <source>連絡先：pelko@example.org</source>
        <translation>Contact: pelko@example.org</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>グラフ切り替え</source>
        <translation>Switch graph</translation>
    </message>
    <message>
        <source>ミスタイプ詳細</source>
        <translation>Mistypes</translation>
    </message>
    <message>
        <source>前へ</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>次へ</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>最高記録</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>平均記録</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>過去の記録</source>
        <translation>Past</translation>
    </message>
    <message>
        <source>／秒</source>
        <translation>/s</translation>
    </message>
    <message>
        <source>詳細</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>成績表</source>
        <translation>Score sheet</translation>
    </message>
    <message>
        <source>ノーマル&#x3000;タイプ</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>ワープロ&#x3000;タイプ</source>
        <translation>Word processor</translation>
    </message>
    <message>
        <source>カナ&#x3000;タイプ</source>
        <translation>Kana</translation>
    </message>
    <message>
        <source>数字&#x3000;タイプ</source>
        <translation>Digits</translation>
    </message>
    <message>
        <source>ローマ字&#x3000;タイプ</source>
        <translation>Romaji</translation>
    </message>
    <message>
        <source>過去の記録保存件数</source>
        <translation>Past records kept</translation>
    </message>
    <message>
        <source>件</source>
        <translation> </translation>
    </message>
    <message>
        <source>ログの削除</source>
        <translation>Delete log</translation>
    </message>
    <message>
        <source>成績</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Ｈｉｔ！！</source>
        <translation>Hits</translation>
    </message>
    <message>
        <source>１秒あたり</source>
        <translation>Per second</translation>
    </message>
    <message>
        <source>Ｍｉｓｓ．．</source>
        <translation>Misses</translation>
    </message>
    <message>
        <source>発</source>
        <translation> </translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>時間設定</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>タイプ設定</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>ビギナー    (６０秒）</source>
        <translation>Beginner (60 s)</translation>
    </message>
    <message>
        <source>アマチュア (４０秒)</source>
        <translation>Amateur (40 s)</translation>
    </message>
    <message>
        <source>プロ         (２０秒)</source>
        <translation>Pro (20 s)</translation>
    </message>
    <message>
        <source>練習         (無制限)</source>
        <translation>Practice (no limit)</translation>
    </message>
    <message>
        <source>ランダム</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>ワープロ</source>
        <translation>Word pro</translation>
    </message>
    <message>
        <source>数字</source>
        <translation>Digits</translation>
    </message>
    <message>
        <source>かな</source>
        <translation>Kana</translation>
    </message>
    <message>
        <source>効果音の&#x3000;ＯＮ／ＯＦＦ</source>
        <translation>Key sound on/off</translation>
    </message>
    <message>
        <source>ブラインドマスター！</source>
        <translation>Blind master!</translation>
    </message>
    <message>
        <source>マルチユーザー</source>
        <translation>Multiple users</translation>
    </message>
    <message>
        <source>ユーザー名の設定</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>常にこのユーザー名を使う</source>
        <translation>Always use this name</translation>
    </message>
</context>
<context>
    <name>HelpTopics</name>
    <message>
        <source>ja</source>
        <comment>language code of the manual page: ja or en</comment>
        <translation>en</translation>
    </message>
</context>
<context>
    <name>MenuTable</name>
    <message>
        <source>ローマ字ガイド(&amp;R)</source>
        <translation>&amp;Romaji guide</translation>
    </message>
    <message>
        <source>結果を１画面で表示(&amp;V)</source>
        <translation>One-page result (&amp;V)</translation>
    </message>
    <message>
        <source>コース（&amp;L）</source>
        <translation>Course (&amp;L)</translation>
    </message>
    <message>
        <source>ステージ%1「%2」</source>
        <translation>Stage %1: %2</translation>
    </message>
    <message>
        <source>開始（&amp;S）</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>中止（&amp;T）</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>設定（&amp;D）</source>
        <translation>Settings (&amp;D)</translation>
    </message>
    <message>
        <source>タイプ（&amp;L）</source>
        <translation>Type (&amp;L)</translation>
    </message>
    <message>
        <source>アルファベット（&amp;A）</source>
        <translation>&amp;Alphabet</translation>
    </message>
    <message>
        <source>ランダム（&amp;R）</source>
        <translation>&amp;Random</translation>
    </message>
    <message>
        <source>ワープロタイプ（&amp;W）</source>
        <translation>&amp;Word processor</translation>
    </message>
    <message>
        <source>かな（&amp;K）</source>
        <translation>&amp;Kana</translation>
    </message>
    <message>
        <source>数字（&amp;N）</source>
        <translation>Digits (&amp;N)</translation>
    </message>
    <message>
        <source>ローマ字（&amp;J）</source>
        <translation>Romaji (&amp;J)</translation>
    </message>
    <message>
        <source>時間（&amp;O）</source>
        <translation>Time (&amp;O)</translation>
    </message>
    <message>
        <source>ビギナー（&amp;B）</source>
        <translation>&amp;Beginner (60 s)</translation>
    </message>
    <message>
        <source>アマチュア（&amp;A）</source>
        <translation>&amp;Amateur (40 s)</translation>
    </message>
    <message>
        <source>プロ（&amp;P）</source>
        <translation>&amp;Pro (20 s)</translation>
    </message>
    <message>
        <source>練習（&amp;U）</source>
        <translation>Practice, no limit (&amp;U)</translation>
    </message>
    <message>
        <source>効果音(&amp;E)</source>
        <translation>K&amp;ey sound</translation>
    </message>
    <message>
        <source>ブラインドマスター(&amp;B)</source>
        <translation>&amp;Blind master</translation>
    </message>
    <message>
        <source>苦手キー練習(&amp;W)</source>
        <translation>&amp;Weak-key practice</translation>
    </message>
    <message>
        <source>マルチユーザー(&amp;M)</source>
        <translation>&amp;Multiple users</translation>
    </message>
    <message>
        <source>単語で練習(&amp;G)</source>
        <translation>Practise words (&amp;G)</translation>
    </message>
    <message>
        <source>テキストを開く…</source>
        <translation>Open text…</translation>
    </message>
    <message>
        <source>テキストを閉じる(&amp;Z)</source>
        <translation>Close text (&amp;Z)</translation>
    </message>
    <message>
        <source>成績（&amp;C）</source>
        <translation>S&amp;cores</translation>
    </message>
    <message>
        <source>統計（&amp;G）</source>
        <translation>Statistics (&amp;G)</translation>
    </message>
    <message>
        <source>ダイアログ（&amp;Q）</source>
        <translation>Windows (&amp;Q)</translation>
    </message>
    <message>
        <source>設定ダイアログ（&amp;H）</source>
        <translation>Settings panel (&amp;H)</translation>
    </message>
    <message>
        <source>キーボード（&amp;K）</source>
        <translation>&amp;Keyboard</translation>
    </message>
    <message>
        <source>情報(&amp;J)</source>
        <translation>About (&amp;J)</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>マニュアル(&amp;M)</source>
        <translation>&amp;Manual</translation>
    </message>
    <message>
        <source>はじめに(&amp;W)</source>
        <translation>Getting started (&amp;W)</translation>
    </message>
    <message>
        <source>情報(&amp;A)</source>
        <translation>&amp;About Pelko</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>”指走り！”</source>
        <translation>Pelko</translation>
    </message>
    <message>
        <source>指走り！</source>
        <translation>Pelko</translation>
    </message>
</context>
<context>
    <name>PelkoState</name>
    <message>
        <source>%1（%2／%3字）</source>
        <translation>%1 (%2/%3 characters)</translation>
    </message>
    <message>
        <source>読みのない漢字の行を %1 行とばしました。</source>
        <translation>%1 kanji lines without a reading were skipped.</translation>
    </message>
    <message>
        <source>ワープロ&#x3000;タイプ</source>
        <translation>Word processor drill</translation>
    </message>
    <message>
        <source>かな&#x3000;タイプ</source>
        <translation>Kana drill</translation>
    </message>
    <message>
        <source>数字&#x3000;タイプ</source>
        <translation>Digits drill</translation>
    </message>
    <message>
        <source>ローマ字&#x3000;タイプ</source>
        <translation>Romaji drill</translation>
    </message>
    <message>
        <source>ノーマル&#x3000;タイプ</source>
        <translation>Normal drill</translation>
    </message>
    <message>
        <source>アマチュア</source>
        <translation>Amateur</translation>
    </message>
    <message>
        <source>プロ</source>
        <translation>Pro</translation>
    </message>
    <message>
        <source>無制限</source>
        <translation>No limit</translation>
    </message>
    <message>
        <source>ビギナー</source>
        <translation>Beginner</translation>
    </message>
    <message>
        <source>指走り！２---%1---%2---%3</source>
        <translation>%1 — %2 — %3</translation>
    </message>
</context>
<context>
    <name>WelcomeText</name>
    <message>
        <source>はじめに</source>
        <translation>Getting started</translation>
    </message>
    <message>
        <source>ようこそ。１回の練習では、画面に並んだ100文字を時間内にできるだけ速く正確に打ちます。正しく打った数、打ち間違えた数と１秒あたりの正打数が記録されます。</source>
        <translation>Welcome. A drill is 100 characters on the screen, typed as fast and as accurately as you can before the clock runs out. Your hits, your misses and your hits per second are recorded.</translation>
    </message>
    <message>
        <source>まず指をホームポジションに置きましょう。左手の人差し指をＦに、右手の人差し指をＪに置きます。この二つのキーには小さな突起があるので、キーボードを見なくても指で探せます。残りの指は隣のキーに順に並べ、親指はスペースキーの上に軽く置きます。</source>
        <translation>First put your fingers on the home position: the left index finger on F and the right index finger on J. Both keys have a small bump, so you can find them without looking at the keyboard. The other fingers rest on the keys beside them, the thumbs lightly on the space bar.</translation>
    </message>
    <message>
        <source>ローマ字入力で日本語を打つ方は、コースかローマ字タイプで練習しましょう。かな入力の方は、かなタイプが向いています。練習の種類は「設定」の「タイプ」で選べます。</source>
        <translation>If you type Japanese with romaji input, practise with the course or the romaji drill. If you use kana input, the kana drill is the one for you. Choose the drill type under Settings → Type.</translation>
    </message>
    <message>
        <source>スペースキーで開始します</source>
        <translation>Press Space to start</translation>
    </message>
</context>
<context>
    <name>drill_rules</name>
    <message>
        <source>このパターンはありません！</source>
        <translation>This drill type has no such pattern.</translation>
    </message>
    <message>
        <source>予期せぬエラーです！</source>
        <translation>An unexpected error occurred.</translation>
    </message>
</context>
<context>
    <name>graph</name>
    <message>
        <source>ＮＥＷ</source>
        <translation>NEW</translation>
    </message>
    <message>
        <source>［／秒］</source>
        <translation>[/s]</translation>
    </message>
    <message>
        <source>［回］</source>
        <translation>[times]</translation>
    </message>
    <message>
        <source>グラフ(ランダム)―――</source>
        <translation>Graph (Normal) — </translation>
    </message>
    <message>
        <source>グラフ(ワード)―――</source>
        <translation>Graph (Word processor) — </translation>
    </message>
    <message>
        <source>グラフ(かな)―――</source>
        <translation>Graph (Kana) — </translation>
    </message>
    <message>
        <source>グラフ(数字)―――</source>
        <translation>Graph (Digits) — </translation>
    </message>
    <message>
        <source>グラフ(ローマ字)―――</source>
        <translation>Graph (Romaji) — </translation>
    </message>
    <message>
        <source>%1全%2件</source>
        <translation>%1%2 records</translation>
    </message>
</context>
<context>
    <name>keyboard</name>
    <message>
        <source>空白</source>
        <translation>Space</translation>
    </message>
</context>
<context>
    <name>misstype</name>
    <message>
        <source>ミスタイプ詳細―――%1---全%2件中%3件</source>
        <translation>Mistypes — %1 — record %3 of %2</translation>
    </message>
    <message>
        <source>この記録のＨｉｔ／秒はログにありません。</source>
        <translation>The log has no hits per second for this record.</translation>
    </message>
    <message>
        <source>この記録のミスタイプ詳細はログにありません。</source>
        <translation>The log has no mistypes for this record.</translation>
    </message>
    <message>
        <source>（ログファイルがありません）</source>
        <translation>(There is no log file.)</translation>
    </message>
    <message>
        <source>（ログファイルが壊れていて、途中までしか読めませんでした）</source>
        <translation>(The log file is damaged; only its first part could be read.)</translation>
    </message>
    <message>
        <source>[Ｈｉｔ／秒]</source>
        <translation> [hits/s]</translation>
    </message>
</context>
<context>
    <name>pelko</name>
    <message>
        <source>残り %1 秒</source>
        <translation>%1 s left</translation>
    </message>
    <message>
        <source>経過 %1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source> 打／秒</source>
        <translation> keys/s</translation>
    </message>
    <message>
        <source> 発／秒</source>
        <translation> hits/s</translation>
    </message>
    <message>
        <source>―</source>
        <translation>—</translation>
    </message>
    <message>
        <source>%1&#x3000;&#x3000;%2&#x3000;&#x3000;正確さ %3</source>
        <translation>%1    %2    accuracy %3</translation>
    </message>
</context>
<context>
    <name>pelko::course</name>
    <message>
        <source>あ行（母音）</source>
        <translation>The vowels (a, i, u, e, o)</translation>
    </message>
    <message>
        <source>か行</source>
        <translation>The k row (ka, ki, ku, ke, ko)</translation>
    </message>
    <message>
        <source>さ行・は行</source>
        <translation>The s and h rows</translation>
    </message>
    <message>
        <source>た行・ら行（上の段）</source>
        <translation>The t and r rows (upper row)</translation>
    </message>
    <message>
        <source>や行・わ行（上の段）</source>
        <translation>The y and w rows (upper row)</translation>
    </message>
    <message>
        <source>な行・ま行・ち（下の段）</source>
        <translation>The n and m rows and chi (lower row)</translation>
    </message>
    <message>
        <source>濁音：が行・ざ行</source>
        <translation>Voiced kana: the g and z rows</translation>
    </message>
    <message>
        <source>濁音・半濁音：だ行・ば行・ぱ行</source>
        <translation>Voiced kana: the d, b and p rows</translation>
    </message>
    <message>
        <source>拗音（きゃ・しゅ・ちょ…）</source>
        <translation>Two-kana syllables (kya, shu, cho …)</translation>
    </message>
    <message>
        <source>ん・っ</source>
        <translation>N and the small tsu</translation>
    </message>
    <message>
        <source>よく使うことば</source>
        <translation>Common words</translation>
    </message>
    <message>
        <source>みじかい文</source>
        <translation>Short sentences</translation>
    </message>
</context>
<context>
    <name>pelko::records</name>
    <message>
        <source>%1 MB あり、テキストとして読める大きさ（%2 MB まで）を超えています。</source>
        <translation>It is %1 MB, more than a text can be (%2 MB at most).</translation>
    </message>
    <message>
        <source>テキストを開けません。
%1
%2</source>
        <translation>The text cannot be opened.
%1
%2</translation>
    </message>
    <message>
        <source>ファイルがありません。</source>
        <translation>There is no such file.</translation>
    </message>
    <message>
        <source>普通のファイルではありません。</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>テキストを読めません。
%1
%2</source>
        <translation>The text cannot be read.
%1
%2</translation>
    </message>
    <message>
        <source>このテキストは練習に使えません。
%1
%2</source>
        <translation>This text cannot be used for practice.
%1
%2</translation>
    </message>
</context>
<context>
    <name>pelko::report</name>
    <message>
        <source>ステージ%1「%2」</source>
        <translation>Stage %1 “%2”</translation>
    </message>
    <message>
        <source>正確さ %1（目標 %2 % 以上）</source>
        <translation>Accuracy %1 (target: %2 % or more)</translation>
    </message>
    <message>
        <source>速さ %1 打／秒（目標 %2 打／秒 以上）</source>
        <translation>Speed %1 keys/s (target: %2 keys/s or more)</translation>
    </message>
    <message>
        <source>%1 合格！ 次は %2 です。</source>
        <translation>%1 passed! Next: %2.</translation>
    </message>
    <message>
        <source>%1 合格！ コースをすべて終えました。</source>
        <translation>%1 passed! You have finished the whole course.</translation>
    </message>
    <message>
        <source>正確さがあと %1 ポイント</source>
        <translation>accuracy by %1 points</translation>
    </message>
    <message>
        <source>速さがあと %1 打／秒</source>
        <translation>speed by %1 keys/s</translation>
    </message>
    <message>
        <source>%1 はまだ合格していません：%2 足りません。</source>
        <translation>%1 is not passed yet: short on %2.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>コース&#x3000;%1</source>
        <translation>Course: %1</translation>
    </message>
    <message>
        <source>ヒット</source>
        <translation>Hits</translation>
    </message>
    <message>
        <source>ミス</source>
        <translation>Misses</translation>
    </message>
    <message>
        <source>１秒あたり</source>
        <translation>Per second</translation>
    </message>
    <message>
        <source> 打</source>
        <translation> keys</translation>
    </message>
    <message>
        <source> 発</source>
        <translation> hits</translation>
    </message>
    <message>
        <source>正確さ</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>―</source>
        <translation>—</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>最高記録を更新しました（これまで %1）</source>
        <translation>New best record (before: %1)</translation>
    </message>
    <message>
        <source>最高記録を更新しました</source>
        <translation>New best record</translation>
    </message>
    <message>
        <source>次の練習</source>
        <translation>Next drill</translation>
    </message>
    <message>
        <source>次のステージへ</source>
        <translation>Next stage</translation>
    </message>
    <message>
        <source>もう一度</source>
        <translation>Try again</translation>
    </message>
    <message>
        <source>最近30日にミスの多いキーはありません。</source>
        <translation>No key was missed often in the last 30 days.</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>スペース</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>最近30日でミスの多いキー：%1</source>
        <translation>Keys missed most in the last 30 days: %1</translation>
    </message>
    <message>
        <source>&#x3000;</source>
        <translation>   </translation>
    </message>
    <message>
        <source>苦手キー練習で、これらのキーを多めに練習できます。</source>
        <translation>Weak-key practice gives these keys more often.</translation>
    </message>
</context>
<context>
    <name>pelko::stats</name>
    <message>
        <source>履歴を取り込んでいます…</source>
        <translation>Importing the history…</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>インポート</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>取り込みをやめました。履歴は元のままです。</source>
        <translation>The import was cancelled. The history is unchanged.</translation>
    </message>
    <message>
        <source>%1回分を取り込み、%2回分はすでにありました。</source>
        <translation>%1 drills imported, %2 were already there.</translation>
    </message>
</context>
<context>
    <name>record_messages</name>
    <message>
        <source>%1「%2」は普通のファイルではないため、読み込めませんでした。
</source>
        <translation>%1 “%2” is not a regular file and could not be read.
</translation>
    </message>
    <message>
        <source>%1「%2」は大きすぎて、記録ファイルとして読み込めませんでした。
</source>
        <translation>%1 “%2” is too large for a record file and could not be read.
</translation>
    </message>
    <message>
        <source>%1「%2」は壊れていて読み込めませんでした。
</source>
        <translation>%1 “%2” is damaged and could not be read.
</translation>
    </message>
    <message>
        <source>記録ファイル</source>
        <translation>The record file</translation>
    </message>
    <message>
        <source>このファイルは「%1」という名前で同じフォルダに残し、記録は新しく始めます。</source>
        <translation>It was kept in the same folder as “%1”, and the records start afresh.</translation>
    </message>
    <message>
        <source>別の名前に変えることもできなかったため、このファイルはそのままにしてあり、今回の記録は書き込んでいません。</source>
        <translation>It could not be renamed either, so it was left as it is, and this drill&apos;s record was not written.</translation>
    </message>
    <message>
        <source>別の名前に変えることもできなかったため、このファイルはそのままにしてあります。</source>
        <translation>It could not be renamed either, so it was left as it is.</translation>
    </message>
    <message>
        <source>記録ファイル「%1」に書き込めませんでした。
</source>
        <translation>The record file “%1” could not be written.
</translation>
    </message>
    <message>
        <source>（%1）
</source>
        <translation>(%1)
</translation>
    </message>
    <message>
        <source>ファイルは元のままです。今回の成績は、終了するまで成績表に残ります。</source>
        <translation>The file is unchanged. This drill&apos;s result stays in the score sheet until you quit.</translation>
    </message>
    <message>
        <source>設定ファイル</source>
        <translation>The settings file</translation>
    </message>
    <message>
        <source>このファイルは「%1」という名前で同じフォルダに残し、前回の設定で始めます。</source>
        <translation>It was kept in the same folder as “%1”, and the program starts with the last settings.</translation>
    </message>
</context>
<context>
    <name>record_sheet</name>
    <message>
        <source>整数を入力してください。</source>
        <translation>Enter a whole number.</translation>
    </message>
    <message>
        <source>%1 から %2 までの整数を入力してください。</source>
        <translation>Enter a whole number from %1 to %2.</translation>
    </message>
    <message>
        <source>ログを削除します。
よろしいですか？</source>
        <translation>The log will be deleted.
Do you want to go on?</translation>
    </message>
    <message>
        <source>次のログファイルを削除できませんでした。</source>
        <translation>These log files could not be deleted:</translation>
    </message>
</context>
<context>
    <name>romaji_content</name>
    <message>
        <source>テキストを読めません（UTF-8 の文字として読めないところがあります）。</source>
        <translation>The text cannot be read (part of it is not UTF-8).</translation>
    </message>
    <message>
        <source>練習に使えるかながありません。かなの行か、「漢字&lt;タブ&gt;かんじ」のように読みをつけた行が必要です。</source>
        <translation>There is no kana to practise. The text needs lines of kana, or lines with their reading after a tab, such as 漢字&lt;tab&gt;かんじ.</translation>
    </message>
</context>
<context>
    <name>stats</name>
    <message>
        <source>この期間のドリルはありません。</source>
        <translation>There are no drills in this period.</translation>
    </message>
    <message>
        <source>中央値(%1)</source>
        <translation>Median (%1)</translation>
    </message>
    <message>
        <source>最高(%1)</source>
        <translation>Best (%1)</translation>
    </message>
    <message>
        <source>発／秒</source>
        <translation>hits/s</translation>
    </message>
    <message>
        <source>発／分</source>
        <translation>keys/min</translation>
    </message>
    <message>
        <source>エクスポート</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>インポート</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>誤り率</source>
        <translation>Error rate</translation>
    </message>
    <message>
        <source>中央値(ms)</source>
        <translation>Median (ms)</translation>
    </message>
    <message>
        <source>〜%1</source>
        <translation>≤ %1</translation>
    </message>
    <message>
        <source>%1超</source>
        <translation>&gt; %1</translation>
    </message>
    <message>
        <source>出題なし</source>
        <translation>Never asked</translation>
    </message>
    <message>
        <source>記録なし</source>
        <translation>No record</translation>
    </message>
    <message>
        <source>［打/秒］</source>
        <translation type="vanished">[hits/s]</translation>
    </message>
    <message>
        <source>［正確さ］</source>
        <translation>[accuracy]</translation>
    </message>
    <message>
        <source>ローマ字&#x3000;タイプ</source>
        <translation>Romaji drill</translation>
    </message>
    <message>
        <source>過去7日</source>
        <translation>Last 7 days</translation>
    </message>
    <message>
        <source>過去30日</source>
        <translation>Last 30 days</translation>
    </message>
    <message>
        <source>全期間</source>
        <translation>All time</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>%1（%2回）</source>
        <translation>%1 (%2×)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1回</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1  %2 %3  %4 %5  正確さ %6  (ミス %7)</source>
        <translation>%1  %2 %3  %4 %5  accuracy %6  (misses %7)</translation>
    </message>
    <message>
        <source>［%1］</source>
        <translation>[%1]</translation>
    </message>
    <message>
        <source>正確さ(%)</source>
        <translation>Accuracy (%)</translation>
    </message>
</context>
<context>
    <name>user_choice</name>
    <message>
        <source>予期せぬエラーです！
終了します！</source>
        <translation>An unexpected error occurred.
The program will close.</translation>
    </message>
    <message>
        <source>この名前は長すぎて、フォルダ名に使えません！
短い名前を入力して下さい。</source>
        <translation>This name is too long for a folder name.
Please enter a shorter name.</translation>
    </message>
    <message>
        <source>この名前は、このコンピュータのフォルダ名に使えません！
別の名前を入力して下さい。</source>
        <translation>This name cannot be a folder name on this computer.
Please enter another name.</translation>
    </message>
    <message>
        <source>「%1」はフォルダではないファイルが使っているため、この名前は使えません！
別の名前を入力して下さい。</source>
        <translation>This name cannot be used: “%1” is taken by a file that is not a folder.
Please enter another name.</translation>
    </message>
    <message>
        <source>

記録を置くフォルダ「%1」が使えません。</source>
        <translation>

The folder for the records, “%1”, cannot be used.</translation>
    </message>
    <message>
        <source>
（%1）</source>
        <translation>
(%1)</translation>
    </message>
    <message>
        <source>「%1」さんは、別のウィンドウで練習中です！
別のユーザー名を入力して下さい。</source>
        <translation>%1 is practising in another window.
Please enter another user name.</translation>
    </message>
</context>
<context>
    <name>user_name_rules</name>
    <message>
        <source>何か文字を入力して下さい！</source>
        <translation>Please enter a name.</translation>
    </message>
    <message>
        <source> は、使えません！</source>
        <translation> cannot be used in a name.</translation>
    </message>
    <message>
        <source>この名前はフォルダ名に使えません！
「.」「..」、前後の空白、制御文字は使えません。</source>
        <translation>This name cannot be a folder name.
“.”, “..”, spaces at either end and control characters are not allowed.</translation>
    </message>
</context>
</TS>
