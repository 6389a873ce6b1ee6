#pragma once

#include "platform/TableCellView.h"

#include <QJsonObject>
#include <memory>
#include <optional>

class AdvicesTableHelper;

namespace Ui {
class AdvicesImagesCell;
}

// Content cell of the counted checks ("images_cell"): images, text ratio, URL
// length and W3C validation.
// The outlets are filled from the cell's form; each may be absent.
class AdvicesImagesCell : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesImagesCell(QWidget *parent = nullptr);
    ~AdvicesImagesCell() override;

    QPointer<QLabel> countLabel;
    QPointer<QLabel> adviceLabel;
    // The four kinds of entry this cell shows.
    static void fillImages(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    static void fillTextRatio(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    static void fillUsabilityUrl(AdvicesTableHelper &helper, platform::TableCellView *view,
                                 const QJsonObject &entry);
    static void fillW3c(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    static std::optional<double> height(const QJsonObject &entry, double rowHeight);

    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

  private:
    // The cell with its heading and status icon filled; nothing for another view.
    static AdvicesImagesCell *headed(platform::TableCellView *view, const QJsonObject &entry);

    std::unique_ptr<Ui::AdvicesImagesCell> ui;
};
