// The output view of the commands window: read-only text the interpreter writes in colours,
// copied and dragged as plain text only, so the solver input pastes cleanly anywhere.
#pragma once

#include <QTextEdit>

class OutputTextView : public QTextEdit
{
    Q_OBJECT
public:
    explicit OutputTextView(QWidget *parent = nullptr);

protected:
    QMimeData *createMimeDataFromSelection() const override;
};
