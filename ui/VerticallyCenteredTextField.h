#pragma once

#include <QLabel>

// A plain-text field whose single line sits in the middle of its height
// (3 points in from the left, nudged 1 point up) rather than at the top.
class VerticallyCenteredTextField : public QLabel
{
    Q_OBJECT
public:
    explicit VerticallyCenteredTextField(QWidget *parent = nullptr);
    explicit VerticallyCenteredTextField(const QString &text, QWidget *parent = nullptr);

    // Where the text is drawn for the bounds `bounds`: x + 3 and
    // y - 1 + (height - text height) / 2, with the width and height of the
    // label's own text area for those bounds.
    virtual QRectF titleRectForBounds(const QRectF &bounds) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The size the text takes in the field's font.
    virtual QSizeF textSize() const;
};
