#pragma once
// Command ids of the menu and the settings panel. One QAction exists per id on the
// main window (property "commandId"); sendCommand triggers it from anywhere.
class QWidget;

namespace pelko {

namespace cmd {
constexpr int Start = 32771;
constexpr int Stop = 32772;
constexpr int Kana = 32774;
constexpr int Suuji = 32775;
constexpr int Random = 32776;
constexpr int WordPro = 32777;
constexpr int Beginner = 32778;
constexpr int Amateur = 32779;
constexpr int Pro = 32780;
constexpr int Practice = 32781;
constexpr int Record = 32782;
constexpr int SetDlg = 32783;
constexpr int KeyBoardDlg = 32784;
constexpr int BGM = 32786;
constexpr int BlindMaster = 32788;
constexpr int MultiUser = 32790;
constexpr int Romaji = 32791;   // drill type 5
constexpr int WordMode = 32792; // romaji drill: words instead of syllables
constexpr int OpenText = 32793; // romaji drill: the user's own text
constexpr int CloseText = 32794; // romaji drill: back to syllables or words
constexpr int Stats = 32800;    // 統計: the drill history window
constexpr int WeakKeys = 32801; // 苦手キー練習: drills weighted toward the keys one misses
constexpr int HelpManual = 32810;  // ヘルプ: the manual (F1)
constexpr int HelpWelcome = 32811; // ヘルプ: はじめに, the welcome
constexpr int RomajiGuide = 32820; // ローマ字ガイド: the spelling under each kana
constexpr int OneResult = 32821;   // 結果を１画面で表示: one dialog at the end of a drill
// コース: stage n of the romaji course is CourseStageFirst + n - 1.
constexpr int CourseStageFirst = 32830;
constexpr int CourseStageLast = 32869;
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;
} // namespace cmd

constexpr const char *kCommandIdProperty = "commandId";

// Triggers the action with this id among the window's actions (the main frame's
// menu). Returns false when there is none.
bool sendCommand(QWidget *window, int id);

} // namespace pelko
