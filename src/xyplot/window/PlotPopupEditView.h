// The in-place editor of an axis title or free text label: a small plain-text editor in a pale
// shadowed box right over the label, in the label's own font, centred. It commits its text to
// the label as one undo step when editing ends, then the plot view removes it.
#pragma once

#include <QFont>
#include <QTextEdit>

#include <memory>
#include <optional>

class PlotObject;

class PlotPopupEditView : public QTextEdit
{
    Q_OBJECT
public:
    /// An editor with the frame (in the parent's coordinates) and the label's drawing font.
    PlotPopupEditView(const QRect &frame, const std::optional<QFont> &font, QWidget *parent);
    ~PlotPopupEditView() override;

    /// The label edited (not owned: the editor does not keep it alive).
    PlotObject *textObject() const { return m_textObject.lock().get(); }
    /// Shows the label's committed text in the default style.
    void setTextObject(const std::shared_ptr<PlotObject> &label);
    /// Empties the editor and writes the text in the label font, centred.
    void replaceTextInDefStyle(const QString &text);
    /// Commits a change into the label ("Plot Text Change"); without a change nothing happens.
    void saveEditingIfChanged();
    /// The user has made an edit.
    bool changed() const { return m_changed; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void textDidChange();
    /// Ends editing: the plot view takes the keyboard back and removes the editor a turn later.
    void endEditing();
    /// Grows and shrinks with the text.
    void fitToText();

    std::weak_ptr<PlotObject> m_textObject;
    std::optional<QFont> m_font;
    bool m_changed = false;
    /// The text was emptied: the next typing gets the default style again.
    bool m_fixTopMargin = false;
    /// Setting text from code is no edit.
    bool m_settingText = false;
    bool m_ending = false;
};
