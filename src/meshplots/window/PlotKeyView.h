// The colour key beside the plot: 30 bands of the colour spectrum from the bottom up, the range's
// ends written beside it, and a zero mark where the range straddles zero.
#pragma once

#include <QLabel>
#include <QWidget>

class MovieController;

class PlotKeyView : public QWidget
{
    Q_OBJECT
public:
    explicit PlotKeyView(QWidget *parent = nullptr);

    void setMovieCtrl(MovieController *controller) { m_movieCtrl = controller; }
    /// Shows the window's range; nothing while its view's read-outs are off (a frame export).
    void updateLimits();
    /// Shows a range (what updateLimits shows for the window's).
    void showLimits(double minimum, double maximum);
    QLabel *keyMaximum() const { return m_keyMaximum; }
    QLabel *keyMinimum() const { return m_keyMinimum; }
    QLabel *keyZero() const { return m_keyZero; }
    /// The rectangle the bands fill, in this widget's coordinates.
    QRect keyRect() const;

    QSize sizeHint() const override { return QSize(110, 260); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeLabels();

    MovieController *m_movieCtrl = nullptr;
    QLabel *m_keyMaximum;
    QLabel *m_keyMinimum;
    QLabel *m_keyZero;
    double m_min = 0.0;
    double m_max = 1.0;
};
