#pragma once

#include "platform/TableCellView.h"

#include <QJsonObject>
#include <memory>
#include <optional>

class AdvicesTableHelper;

namespace Ui {
class AdvicesOgCellView;
}

// Content cell of the Open Graph check ("og_cell").
// The outlets are filled from the cell's form; each may be absent.
class AdvicesOgCellView : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesOgCellView(QWidget *parent = nullptr);
    ~AdvicesOgCellView() override;

    QPointer<QLabel> textAdvice;
    QPointer<QLabel> propertiesLabel;
    // Fills an "og_meta" entry's cell.
    static void fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    // Grows with more than three properties; 55 for an "error" entry.
    static std::optional<double> height(const QJsonObject &entry, double rowHeight);

    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

  private:
    std::unique_ptr<Ui::AdvicesOgCellView> ui;
};
