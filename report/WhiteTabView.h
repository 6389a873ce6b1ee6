#pragma once

#include <QTabWidget>

class QPainter;

// A tab view with a thin grey rectangular border.
class WhiteTabView : public QTabWidget
{
    Q_OBJECT
  public:
    explicit WhiteTabView(QWidget *parent = nullptr);

  protected:
    void paintEvent(QPaintEvent *event) override;
    // Strokes the border around `rect`, the area being repainted.
    virtual void drawBorder(QPainter &painter, const QRect &rect);
};
