// The preferences window: the display options of the plot windows, their colours and colour
// spectrum, movie sizes and the solver paths. Every change is stored at once through
// PreferencesController.
#pragma once

#include <QDialog>

#include <initializer_list>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSlider;
class QVBoxLayout;

class PreferencesWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PreferencesWindow(QWidget *parent = nullptr);

    /// Shows every control's user default.
    void windowDidLoad();
    /// Stores the four path fields as they stand.
    void controlTextDidEndEditing();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct BitBox
    {
        QCheckBox *box;
        QString key;
        int bit;
    };
    struct BoolBox
    {
        QCheckBox *box;
        QString key;
    };
    struct Well
    {
        class ColorWell *well;
        QString key;
    };
    struct PathField
    {
        QLineEdit *field;
        QString key;
    };

    QList<BitBox> m_bitBoxes;
    QList<BoolBox> m_boolBoxes;
    QList<Well> m_wells;
    QList<PathField> m_pathFields;
    QLineEdit *m_movieWidth = nullptr;
    QLineEdit *m_movieHeight = nullptr;
    QLineEdit *m_subelementDensity = nullptr;
    QLineEdit *m_numberContours = nullptr;
    QButtonGroup *m_showContours = nullptr;
    QButtonGroup *m_spectra = nullptr;
    QSlider *m_brightness = nullptr;
    QCheckBox *m_spectraInvert = nullptr;
    bool m_filling = false;

    QWidget *makeParticleTab();
    QWidget *makeMeshTab();
    QWidget *makeColorTab();
    QWidget *makeSolverTab();
    /// One check box of a display-option bit: its control name, label, key and bit.
    struct BitSpec
    {
        const char *name;
        const char *label;
        const char *key;
        int bit;
    };
    QVBoxLayout *bitBoxes(std::initializer_list<BitSpec> specs);
    QCheckBox *boolBox(const char *name, const QString &label, const QString &key);
    QLineEdit *numberField(const char *name);
};
