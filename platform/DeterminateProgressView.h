#pragma once

#include "platform/ShapeLayer.h"

#include <QColor>
#include <QWidget>

namespace platform {

// A determinate progress view drawn with layers. Subclasses supply the layers
// and how a change of progress shows.
//
// Construction: a C++ base constructor cannot reach a subclass's override, so
// the base does not set itself up. Every concrete subclass calls
// configureLayers() as the last step of its constructor; it then runs once,
// with the subclass's fields in place.
class DeterminateProgressView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor background READ background WRITE setBackground)
    Q_PROPERTY(QColor foreground READ foreground WRITE setForeground)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(double progress READ progress WRITE setProgress)
    Q_PROPERTY(bool animated READ animated WRITE setAnimated)
public:
    explicit DeterminateProgressView(QWidget *parent = nullptr);

    const QColor &background() const { return m_background; }
    void setBackground(const QColor &color);
    const QColor &foreground() const { return m_foreground; }
    void setForeground(const QColor &color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    bool animated() const { return m_animated; }
    void setAnimated(bool animated) { m_animated = animated; }

    double progress() const { return m_progress; }
    // Stores the value as it is (no clamping), then updateProgress().
    void setProgress(double progress);

    // The view's own layer; null until layer backing is on.
    const ShapeLayer *layer() const { return m_layerBacked ? &m_layer : nullptr; }

protected:
    // Turns layer backing on, then notifyViewRedesigned().
    virtual void configureLayers();
    // Applies the colours and the corner radius to the layers: here the view
    // layer's background and corner radius. Runs again after every change of
    // background, foreground or corner radius.
    virtual void notifyViewRedesigned();
    // Shows the current progress.
    virtual void updateProgress() = 0;

    ShapeLayer *editableLayer() { return m_layerBacked ? &m_layer : nullptr; }
    // Paints the subclass's layers above the view layer's background.
    virtual void paintSublayers(QPainter &painter);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QColor m_background;
    QColor m_foreground;
    double m_cornerRadius = 5;
    double m_progress = 0;
    bool m_animated = true;
    bool m_layerBacked = false;
    ShapeLayer m_layer;
};

} // namespace platform
