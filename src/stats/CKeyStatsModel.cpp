/*
 * Holds the statistics rows in the order shown and answers the view from them. sortValue()
 * supplies the raw value behind a cell, data() the text, and applySort() orders the rows by the
 * raw one. New rows through setKeys() and a new order through sort() both end in applySort(), each
 * wrapped in the model signals its change needs.
 */
#include "stats/CKeyStatsModel.h"

#include "stats/stats_text.h"

#include <algorithm>
#include <limits>

using pelko::history::KeyStat;

CKeyStatsModel::CKeyStatsModel(QObject *parent) : QAbstractTableModel(parent) {}

void CKeyStatsModel::setKeys(const QList<KeyStat> &keys)
{
    // Sorted inside the reset, so the view does not see the rows in the order they came.
    beginResetModel();
    m_Keys = keys;
    applySort();
    endResetModel();
}

int CKeyStatsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no rows below them.
    return parent.isValid() ? 0 : int(m_Keys.size());
}

int CKeyStatsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CKeyStatsModel::sortValue(const KeyStat &k, int column)
{
    switch (column) {
    case Key: return k.key;
    case Asked: return k.asked;
    case Misses: return k.misses;
    case ErrorRate: return k.errorRatePercent;
    // A negative median belongs to a key never hit; as the largest double it sorts after 300 ms,
    // and so comes first when descending.
    case Median: return k.medianMs < 0 ? std::numeric_limits<double>::max() : k.medianMs;
    case MixUps: return k.mixUpCounts.isEmpty() ? 0 : k.mixUpCounts.first();
    }
    return {};
}

QVariant CKeyStatsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_Keys.size())
        return {};
    const KeyStat &k = m_Keys.at(index.row());
    // Numbers sort 9 before 10, where the texts would put "10" before "9".
    if (role == kSortRole)
        return sortValue(k, index.column());
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == Key || index.column() == MixUps)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Key: return pelko::stats::keyShown(k.key);
    case Asked: return QString::number(k.asked);
    case Misses: return QString::number(k.misses);
    case ErrorRate: return pelko::stats::oneDecimal(k.errorRatePercent);
    case Median: return pelko::stats::medianText(k.medianMs);
    case MixUps: return pelko::stats::mixUpText(k);
    }
    return {};
}

QVariant CKeyStatsModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    switch (section) {
    case Key: return tr("キー");
    case Asked: return tr("回数");
    case Misses: return tr("ミス");
    case ErrorRate: return tr("誤り率(%)");
    case Median: return tr("中央値(ms)");
    case MixUps: return tr("打ち間違えたキー");
    }
    return {};
}

void CKeyStatsModel::sort(int column, Qt::SortOrder order)
{
    // A view may pass -1 for no sort column; the last order then stays.
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The view's selection and current cell follow their keys to the new rows.
    const QModelIndexList before = persistentIndexList();
    // Rows move, so each persistent index is remembered by its key text, which names one row.
    QStringList keys;
    for (const QModelIndex &i : before)
        keys.append(m_Keys.at(i.row()).key);
    m_SortColumn = column;
    m_SortOrder = order;
    applySort();
    QModelIndexList after;
    for (int n = 0; n < before.size(); ++n) {
        const auto it = std::find_if(m_Keys.cbegin(), m_Keys.cend(),
                                     [&](const KeyStat &k) { return k.key == keys.at(n); });
        after.append(index(int(it - m_Keys.cbegin()), before.at(n).column()));
    }
    // Has to run between the two layout signals, so that the view finds its indexes already moved
    // when it lays out again.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CKeyStatsModel::applySort()
{
    // Until a column is chosen the rows stay as setKeys() got them.
    if (m_SortColumn < 0)
        return;
    const int column = m_SortColumn;
    const bool descending = m_SortOrder == Qt::DescendingOrder;
    // Ties keep the key order, whatever the direction.
    std::stable_sort(m_Keys.begin(), m_Keys.end(), [&](const KeyStat &a, const KeyStat &b) {
        const QVariant va = sortValue(a, column), vb = sortValue(b, column);
        const QPartialOrdering c = QVariant::compare(va, vb);
        // With two keys at 5.0, "a" stands above "b" both ascending and descending.
        if (c == QPartialOrdering::Equivalent)
            return a.key < b.key;
        return descending ? c == QPartialOrdering::Greater : c == QPartialOrdering::Less;
    });
}
