#pragma once

#include <QLabel>

// A label for texts of any length: it draws its plain text within its own
// rectangle and cuts what does not fit with "…" (on one line, or at the last
// line that fits when it wraps words). Its size hints never lay out the whole
// text, so a huge text costs no more than a short one.
class ElidedLabel : public QLabel
{
    Q_OBJECT
  public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Its height never follows its text, even when it wraps words.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // The lines drawn for the current text in a width and height.
    QStringList shownLines(int width, int height) const;

  protected:
    void paintEvent(QPaintEvent *event) override;
};
