// The plain-text editor of a data table: whatever is pasted arrives as plain text, and copies
// are plain text only, so tables keep their tabs and nothing else.
#pragma once

#include <QPlainTextEdit>

class EditPlotDataText : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit EditPlotDataText(QWidget *parent = nullptr);

    /// Plain text when the offered types hold it, else none.
    static QString preferredPasteboardTypeFromArray(const QStringList &offered);
    /// Plain text only.
    static QStringList writablePasteboardTypes();

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
};
