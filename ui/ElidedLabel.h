#pragma once

#include <QLabel>
#include <QStringList>

// A label for texts of any length (service texts): it shows only the lines
// that fit its size, the last one cut with "…", and a tooltip with more of
// the text. Its size hints measure only a screenful of text, so even a
// text of megabytes never stalls a layout.
//
// Forms use it as a promoted QLabel. Its text is set as for any label,
// preferably through setPlainText, which also bounds what the label holds.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // Shows text on label as plain text, cut to ElidedText::MaxLength
    // characters. A plain QLabel is taught to paint it elided too (its size
    // hints stay QLabel's own, so forms should use ElidedLabel). A missing
    // label is skipped.
    static void setPlainText(QLabel *label, const QString &text);

    // The lines label shows at its present size; the last one ends with "…"
    // when part of the text is left out.
    static QStringList shownLines(const QLabel *label);
    // The tooltip label shows on hovering: more of the text when part of it
    // is left out, else its own tooltip.
    static QString toolTipFor(const QLabel *label);

    // A wrapped text asks for the lines it takes at the label's present
    // width (up to ten), and makes do with one.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
    // Layouts take a height-for-width answer as the least height an item
    // can have; in a cell of fixed height that would squeeze every label
    // below a whole line. The preferred height follows the width instead.
    bool hasHeightForWidth() const override { return false; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
