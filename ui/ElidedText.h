#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

// The lines of a plain text that fit an area, the last one shown ending with
// "…" when anything is left out. Only as much of the text as the area can
// show is ever measured, so a text of any length costs what a screenful does.
class ElidedText
{
public:
    // Texts longer than this are cut (and end with "…") before a label holds
    // them: far more than any window shows, and cheap to lay out.
    static constexpr qsizetype MaxLength = 20000;
    // What a tooltip holds of a text that does not fit.
    static constexpr qsizetype MaxToolTipLength = 2000;

    // How much of text a cut after at most maxLength characters keeps: all
    // of it when it is no longer, else up to the last whole grapheme (an
    // emoji with its modifier, a letter with its combining marks) that
    // fits, or at least the last whole character when a grapheme is far
    // longer than any real one. Only the characters near the cut are read.
    static qsizetype cutPosition(QStringView text, qsizetype maxLength);
    // The first cutPosition(text, maxLength) characters of text.
    static QString head(const QString &text, qsizetype maxLength);

    // text, cut to maxLength characters followed by "…" when longer. Only
    // what is kept is copied.
    static QString bounded(const QString &text, qsizetype maxLength = MaxLength);
    static QString bounded(QStringView text, qsizetype maxLength = MaxLength);
    // Adds line and a line break to a list of lines, or, once the list holds
    // maxLength characters, a closing line "…" and answers false: the caller
    // then stops, so a list costs what it shows.
    static bool appendLine(QString &text, const QString &line, qsizetype maxLength);

    // A tooltip showing the first MaxToolTipLength characters of text as
    // plain text, broken into lines of a readable width.
    static QString toolTip(const QString &text, const QFont &font);

    // Lays text out in an area of the given size: with wrap, at word
    // boundaries (or anywhere in a word too long for a line); without, each
    // line of the text is one line on screen. Only whole lines are shown: an
    // area lower than one line shows none.
    ElidedText(const QString &text, const QFont &font, const QSize &area, bool wrap);

    const QStringList &lines() const { return m_lines; }
    // True when some of the text is not shown.
    bool isElided() const { return m_elided; }

    // The size the text asks for: its first lines at their natural width,
    // wrapped at most to maxLines when wrap is set and width is given.
    static QSize naturalSize(const QString &text, const QFont &font, bool wrap, int width = -1);
    // The width of the text's longest word (among its first lines).
    static int longestWordWidth(const QString &text, const QFont &font);

private:
    void layOutParagraph(const QString &paragraph, int maxLines, int width, bool wrap);

    QStringList m_lines;
    bool m_elided = false;
};
