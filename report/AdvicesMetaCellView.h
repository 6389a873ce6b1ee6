#pragma once

#include "platform/TableCellView.h"

#include <QJsonObject>
#include <memory>
#include <optional>

class AdvicesTableHelper;

namespace Ui {
class AdvicesMetaCellView;
}

// Content cell of a meta tag check ("meta_cell").
// The outlets are filled from the cell's form; each may be absent.
class AdvicesMetaCellView : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesMetaCellView(QWidget *parent = nullptr);
    ~AdvicesMetaCellView() override;

    QPointer<QLabel> siteText;
    QPointer<QLabel> textLength;
    QPointer<QLabel> textAdvice;
    // Fills a "meta" entry's cell.
    static void fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    // 80 for an entry whose status is "error"; otherwise no height of its own.
    static std::optional<double> height(const QJsonObject &entry, double rowHeight);

    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

  private:
    std::unique_ptr<Ui::AdvicesMetaCellView> ui;
};
