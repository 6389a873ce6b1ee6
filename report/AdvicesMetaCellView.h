#pragma once

#include "platform/TableCellView.h"

#include <memory>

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
    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

  private:
    std::unique_ptr<Ui::AdvicesMetaCellView> ui;
};
