/*
 * Declares the progress table's text cell; statusLabel guards a label inside the cell's own form,
 * reading as null once that label is destroyed.
 */
#pragma once

#include "platform/TableCellView.h"

#include <QPointer>
#include <memory>

class QLabel;

namespace Ui {
class ProgressTableLabelCellView;
}

// Progress table cell showing a step's text.
class ProgressTableLabelCellView : public platform::TableCellView
{
    Q_OBJECT
public:
    explicit ProgressTableLabelCellView(QWidget *parent = nullptr);
    ~ProgressTableLabelCellView() override;

    QPointer<QLabel> statusLabel;

private:
    std::unique_ptr<Ui::ProgressTableLabelCellView> ui;
};
