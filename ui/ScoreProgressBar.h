#pragma once

#include "platform/DeterminateProgressView.h"
#include "platform/ShapeLayer.h"

#include <QColor>

class QVariantAnimation;

// The report's score as a filled share of a bordered, rounded track. The fill
// is inset 3 points from the track and (track width - 6) * progress wide; a
// progress above 1 is drawn past the track's margin, not clamped.
class ScoreProgressBar : public platform::DeterminateProgressView
{
    Q_OBJECT
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
public:
    // Made by an interface file: sized later, by the form's geometry or layout.
    explicit ScoreProgressBar(QWidget *parent = nullptr);
    // Made by code with its frame.
    explicit ScoreProgressBar(const QRect &frame, QWidget *parent = nullptr);

    // The track, the size of the view.
    const platform::ShapeLayer &borderLayer() const { return m_borderLayer; }
    void setBorderLayer(const platform::ShapeLayer &layer);
    // The fill, in the track's coordinates.
    const platform::ShapeLayer &progressLayer() const { return m_progressLayer; }
    void setProgressLayer(const platform::ShapeLayer &layer);
    // Colour of the track's border line (black unless set).
    const QColor &borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

protected:
    void configureLayers() override;
    void notifyViewRedesigned() override;
    void updateProgress() override;
    void paintSublayers(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUpFillAnimation();
    void layOutLayers();
    double fillWidthFor(double share) const;
    void setFillShare(double share);

    platform::ShapeLayer m_borderLayer;
    platform::ShapeLayer m_progressLayer;
    QColor m_borderColor = Qt::black;
    QVariantAnimation *m_fillAnimation;
    // The fill's width as a share of the track's inner width: full until the
    // first progress change. Kept so that a resize keeps the fill in step.
    double m_fillShare = 1.0;
};
