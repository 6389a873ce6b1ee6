/*
 * Draws a progress value as two shape layers: a track the size of the view and, inside it, a fill
 * whose width is a share of the track's inner width. Progress changes arrive through
 * updateProgress, which either sets the share at once or runs a half-second ease-out animation
 * whose every value goes through setFillShare. Construction and each resize call layOutLayers,
 * which rebuilds both frames from the current bounds and the stored share, so a resize
 * mid-animation keeps the fill in step. Painting draws the track's fill, then the fill layer
 * shifted into the track's coordinates, then the track's border.
 */
#include "ui/ScoreProgressBar.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr double trackBorderWidth = 2;
// Gap between the track's edges and the fill on every side; the fill's full width is the track
// width less twice this.
constexpr double fillInset = 3;
constexpr int fillAnimationMilliseconds = 500;

// The usual ease-out timing: cubic Bezier through (0.58, 1).
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}
} // namespace

ScoreProgressBar::ScoreProgressBar(QWidget *parent)
    : DeterminateProgressView(parent), m_fillAnimation(new QVariantAnimation(this))
{
    setUpFillAnimation();
    configureLayers();
}

ScoreProgressBar::ScoreProgressBar(const QRect &frame, QWidget *parent)
    : DeterminateProgressView(parent), m_fillAnimation(new QVariantAnimation(this))
{
    // The frame is set before the layers are configured, so the first layout in configureLayers
    // already measures it.
    setGeometry(frame);
    setUpFillAnimation();
    configureLayers();
}

void ScoreProgressBar::setUpFillAnimation()
{
    m_fillAnimation->setDuration(fillAnimationMilliseconds);
    m_fillAnimation->setEasingCurve(easeOut());
    // Each animation step writes its interpolated share, so the fill is resized and repainted at
    // every frame.
    connect(m_fillAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &share) { setFillShare(share.toDouble()); });
}

void ScoreProgressBar::setBorderLayer(const platform::ShapeLayer &layer)
{
    m_borderLayer = layer;
    update();
}

void ScoreProgressBar::setProgressLayer(const platform::ShapeLayer &layer)
{
    m_progressLayer = layer;
    update();
}

void ScoreProgressBar::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    // Re-running the redesign step is what copies the new colour into the track's border layer.
    notifyViewRedesigned();
}

void ScoreProgressBar::configureLayers()
{
    DeterminateProgressView::configureLayers();
    m_borderLayer.cornerRadius = cornerRadius();
    m_borderLayer.borderWidth = trackBorderWidth;
    m_progressLayer.cornerRadius = cornerRadius();
    // The fill is a solid background in the view's foreground colour, not a stroked shape.
    m_progressLayer.backgroundColor = foreground();
    layOutLayers();
}

void ScoreProgressBar::notifyViewRedesigned()
{
    DeterminateProgressView::notifyViewRedesigned();
    // Only touched when the base view hands out an editable layer; with none, the view's own
    // corner stays as it is.
    if (platform::ShapeLayer *viewLayer = editableLayer())
        viewLayer->cornerRadius = cornerRadius();
    m_borderLayer.borderColor = m_borderColor;
    m_progressLayer.backgroundColor = foreground();
}

void ScoreProgressBar::updateProgress()
{
    // Stopping first keeps a still-running animation from overwriting the new share on its next
    // step.
    m_fillAnimation->stop();
    if (!animated()) {
        setFillShare(progress());
        return;
    }
    // Start from wherever the fill is now, mid-animation included.
    m_fillAnimation->setStartValue(m_fillShare);
    m_fillAnimation->setEndValue(progress());
    m_fillAnimation->start();
}

void ScoreProgressBar::paintSublayers(QPainter &painter)
{
    // Order of a layer tree: the track's fill, its sublayer, then its border
    // line on top.
    m_borderLayer.paintBackground(painter);
    painter.save();
    // The fill's frame is in the track's coordinates, so painting shifts by the track's origin;
    // restore puts the painter back before the border is drawn.
    painter.translate(m_borderLayer.frame.topLeft());
    m_progressLayer.paintBackground(painter);
    m_progressLayer.paintBorder(painter);
    painter.restore();
    m_borderLayer.paintBorder(painter);
}

void ScoreProgressBar::resizeEvent(QResizeEvent *event)
{
    // A form builds the bar at a default size and sizes it afterwards, so
    // the layers follow the bounds whenever they change.
    DeterminateProgressView::resizeEvent(event);
    layOutLayers();
}

void ScoreProgressBar::layOutLayers()
{
    // The track always covers the whole view, starting at its origin.
    m_borderLayer.frame = QRectF(rect());
    const QRectF trackBounds(QPointF(0, 0), m_borderLayer.frame.size());
    m_progressLayer.frame = trackBounds.adjusted(fillInset, fillInset, -fillInset, -fillInset);
    // Only the width follows the share; the height keeps the inset at top and bottom.
    m_progressLayer.frame.setWidth(fillWidthFor(m_fillShare));
    update();
}

double ScoreProgressBar::fillWidthFor(double share) const
{
    // Example: a 206-wide track at share 0.5 gives (206 - 6) * 0.5 = 100.
    return (m_borderLayer.frame.width() - 2 * fillInset) * share;
}

void ScoreProgressBar::setFillShare(double share)
{
    // Stored so a later layOutLayers rebuilds the same share at the new width.
    m_fillShare = share;
    m_progressLayer.frame.setWidth(fillWidthFor(share));
    update();
}
