#pragma once

#include "platform/TableView.h"

// A small table inside a report cell. Like LinksScrollView it never takes
// the mouse wheel, so the report scrolls on when the pointer passes over it.
class EmbeddedTableView : public platform::TableView
{
    Q_OBJECT
  public:
    explicit EmbeddedTableView(QWidget *parent = nullptr);

  protected:
    void wheelEvent(QWheelEvent *event) override;
};
