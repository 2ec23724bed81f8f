#pragma once
// "成績表": per drill type the best record, the average and the past records,
// the number of past records kept, the deletion of the logs, and the graphs.
#include "drill/PelkoState.h"
#include "platform/dialogtemplate.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;

class CRecordDlg : public QDialog
{
    Q_OBJECT
public:
    // The past-record lists of types 1, 2, 4, 3 and 5, in this order, are copied.
    CRecordDlg(const pelko::RecordList &rnd, const pelko::RecordList &word,
               const pelko::RecordList &suuji, const pelko::RecordList &kana,
               const pelko::RecordList &romaji = {}, QWidget *parent = nullptr);

    // The result of "ログの削除": the caller asks whether to delete the logs.
    static constexpr int DeleteLogs = 2;

    // Puts the members into the controls, then runs the dialog. Accepted:
    // "閉じる", Esc or the close box with a valid m_LogSize; DeleteLogs: "ログの削除".
    int exec() override;

    pelko::RecordList m_RndRecord;
    pelko::RecordList m_WordRecord;
    pelko::RecordList m_KanaRecord;
    pelko::RecordList m_SuujiRecord;
    pelko::RecordList m_RomajiRecord;
    QString m_RecordUserStr;
    // The miss-character text of a type's log (Shift-JIS), asked when its graph
    // opens: reading five full logs would slow the sheet's opening. Unset, the
    // graph has none.
    std::function<QByteArray(int type)> m_MissSource;
    pelko::UpDownCtrl *m_LogSizeSpin = nullptr;
    QComboBox *m_WordCombo = nullptr;
    QComboBox *m_SuujiCombo = nullptr;
    QComboBox *m_RndCombo = nullptr;
    QComboBox *m_KanaCombo = nullptr;
    QComboBox *m_RomajiCombo = nullptr;
    QString m_RomajiAveStr;
    QString m_RomajiBestStr;
    QString m_KanaAveStr;
    QString m_RndAveStr;
    QString m_SuujiAveStr;
    QString m_WordAveStr;
    QString m_KanaBestStr;
    QString m_RndBestStr;
    QString m_SuujiBestStr;
    QString m_WordBestStr;
    int m_LogSize = 0;

    // "詳細" of each group: the graph of its type.
    void OnRndDetail();
    void OnWordDetail();
    void OnKanaDetail();
    void OnSuujiDetail();
    void OnRomajiDetail();
    // "ログの削除": ends the dialog with DeleteLogs (the caller asks about deleting).
    void OnLogDelete();
    // "閉じる": checks the entry of "過去の記録保存件数"; a refused entry keeps
    // the dialog open after its message.
    void accept() override;
    // Esc and the close box close the sheet as "閉じる" does: closing a window
    // never leads to the question about deleting the records.
    void reject() override { accept(); }

    QWidget *control(int id) const { return m_Controls.control(id); }

private:
    void OnInitDialog();
    void OpenGraph(int type, const pelko::RecordList &records);

    pelko::BuiltDialog m_Controls;
};
