#pragma once

#include "platform/TableCellView.h"

#include <QJsonObject>
#include <QPointer>
#include <memory>
#include <optional>

class AdvicesTableHelper;
class QPushButton;

namespace platform {
class ImageView;
class PieChartView;
} // namespace platform

namespace Ui {
class AdvicesLinksCell;
}

// Content cell of the page's links ("links_cell"): heading, status icon,
// advice, the three shares of the links as labels and as a pie chart, and the
// button that opens the anchors sheet. The outlets are filled from the form.
class AdvicesLinksCell : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesLinksCell(QWidget *parent = nullptr);
    ~AdvicesLinksCell() override;

    QPointer<QLabel> adviceText;
    QPointer<platform::PieChartView> pieChart;
    QPointer<QLabel> externalNofollowLabel;
    QPointer<QLabel> externalDofollowLabel;
    QPointer<QLabel> internalLabel;
    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;
    QPointer<QPushButton> showAnchorsBtn;

    // Also empties the chart, which is no label or icon of the form and so
    // would otherwise go on showing the shares of the row before.
    void prepareForReuse() override;

    static void fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    static std::optional<double> height(const QJsonObject &entry, double rowHeight);

    // A share in percent as the labels print it: rounded to one decimal,
    // halves away from zero, always with a decimal point ("12.0", "0.1").
    static QString shareText(double share);

  private:
    void showShares(double nofollow, double dofollow, double internal);

    std::unique_ptr<Ui::AdvicesLinksCell> ui;
};
