#pragma once

#include "platform/Image.h"

#include <QWidget>

namespace platform {

// Shows one image scaled proportionally to fit, centred (an image well).
class ImageView : public QWidget
{
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);

    void setImage(const Image &image);
    const Image &image() const { return m_image; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Image m_image;
};

} // namespace platform
