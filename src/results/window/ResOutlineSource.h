// The index of a results window: "ALL RESULTS" and then one row per section of the document.
// Sections have no children, so the index is a plain list.
#pragma once

#include "results/ResultSection.h"

#include <QAbstractListModel>

#include <vector>

class ResOutlineSource : public QAbstractListModel
{
    Q_OBJECT
public:
    /// An index over `parts` (not owned; the document keeps the list), or over none.
    explicit ResOutlineSource(const std::vector<ResultSection> *parts = nullptr, QObject *parent = nullptr);

    /// Takes a new section list; whoever replaces the document's sections hands it over.
    void setTheParts(const std::vector<ResultSection> *parts);
    const std::vector<ResultSection> *theParts() const { return m_theParts; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    /// Rows are selectable and never editable.
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const std::vector<ResultSection> *m_theParts;
};
