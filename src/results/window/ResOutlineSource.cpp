/*
 * Presents the document's sections as a flat list with one extra row on top for the whole text.
 * The list is read through a borrowed pointer, so setTheParts must be called whenever the document
 * replaces it.
 */
#include "results/window/ResOutlineSource.h"

ResOutlineSource::ResOutlineSource(const std::vector<ResultSection> *parts, QObject *parent)
    : QAbstractListModel(parent)
    , m_theParts(parts)
{
}

void ResOutlineSource::setTheParts(const std::vector<ResultSection> *parts)
{
    beginResetModel();
    m_theParts = parts;
    endResetModel();
}

int ResOutlineSource::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Three sections give four rows; without a list the fixed row remains.
    return 1 + (m_theParts ? int(m_theParts->size()) : 0);
}

QVariant ResOutlineSource::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    if (index.row() == 0)
        return QStringLiteral("ALL RESULTS");
    // Row 3 is section 2, because row 0 is the fixed entry.
    return (*m_theParts)[size_t(index.row() - 1)].name();
}

Qt::ItemFlags ResOutlineSource::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
