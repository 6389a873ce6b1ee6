#pragma once

#include <QWidget>

class QVariantAnimation;

namespace platform {

// An indeterminate progress spinner: an arc that turns while animating and
// rests when stopped. Drawn in the palette's text colour.
class SpinnerView : public QWidget
{
    Q_OBJECT
public:
    explicit SpinnerView(QWidget *parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_rotation;
    double m_angle = 0;
};

} // namespace platform
