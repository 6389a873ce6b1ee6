/*
 * Declares the progress table's status cell; statusImage guards an image view in the cell's own
 * form and reads as null once it is gone, which ProgressTableHelper checks.
 */
#pragma once

#include "platform/TableCellView.h"

#include <QPointer>
#include <memory>

namespace Ui {
class ProgressTableStatusCellView;
}
namespace platform {
class ImageView;
}

// Progress table cell showing a step's status image.
class ProgressTableStatusCellView : public platform::TableCellView
{
    Q_OBJECT
public:
    explicit ProgressTableStatusCellView(QWidget *parent = nullptr);
    ~ProgressTableStatusCellView() override;

    QPointer<platform::ImageView> statusImage;

private:
    std::unique_ptr<Ui::ProgressTableStatusCellView> ui;
};
