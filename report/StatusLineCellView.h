#pragma once

#include "platform/TableCellView.h"

#include <QString>

// One line of a check list: the pass or fail icon and the check's text in
// grey, on one line, cut short with "…" where the column is too narrow.
class StatusLineCellView : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit StatusLineCellView(QWidget *parent = nullptr);

    // The line's text, whole; the label shows as much of it as fits.
    void setLine(const QString &text);
    const QString &line() const { return m_line; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void showElided();

    QString m_line;
};
