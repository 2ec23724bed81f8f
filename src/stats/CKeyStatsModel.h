#pragma once
// The per-key table of the statistics window: one row per key asked, sortable on
// every column by its number (kSortRole), not by the text shown.
#include "history/history_stats.h"

#include <QAbstractTableModel>
#include <QList>

class CKeyStatsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Key, Asked, Misses, ErrorRate, Median, MixUps, ColumnCount };
    static constexpr int kSortRole = Qt::UserRole;

    explicit CKeyStatsModel(QObject *parent = nullptr);

    // Replaces the rows, keeping the sort order last chosen.
    void setKeys(const QList<pelko::history::KeyStat> &keys);
    const pelko::history::KeyStat &keyAt(int row) const { return m_Keys.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The number a column sorts by: key text order for Key (as a variant of the
    // text), the count of the first mix-up for MixUps; a median of a key never
    // hit sorts after every time.
    static QVariant sortValue(const pelko::history::KeyStat &k, int column);

private:
    void applySort();

    QList<pelko::history::KeyStat> m_Keys;
    int m_SortColumn = -1;
    Qt::SortOrder m_SortOrder = Qt::AscendingOrder;
};
