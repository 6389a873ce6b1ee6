#pragma once

#include "platform/TableCellView.h"

#include <QJsonObject>
#include <memory>
#include <optional>

class AdvicesTableHelper;

namespace Ui {
class AdvicesSingleLine;
}

// Content cell of the one-line checks ("text_cell"); the advice goes in the
// base class's textField.
// The outlets are filled from the cell's form; each may be absent.
class AdvicesSingleLine : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesSingleLine(QWidget *parent = nullptr);
    ~AdvicesSingleLine() override;

    // Heading, icon and the entry's "advice" (or, for the doctype check, its
    // "doctype") as the one line of text.
    static void fillOneLine(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    static void fillDoctype(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    static std::optional<double> height(const QJsonObject &entry, double rowHeight);

    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

  private:
    std::unique_ptr<Ui::AdvicesSingleLine> ui;
};
