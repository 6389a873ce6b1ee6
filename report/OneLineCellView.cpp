#include "report/OneLineCellView.h"

#include "platform/TableView.h"
#include "ui/ElidedLabel.h"

#include <QHBoxLayout>

OneLineCellView::OneLineCellView(Qt::Alignment alignment, int sideMargin, QWidget *parent)
    : platform::TableCellView(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(sideMargin, 0, sideMargin, 0);
    auto *label = new ElidedLabel(this);
    label->setObjectName(QStringLiteral("textField"));
    label->setAlignment(alignment | Qt::AlignVCenter);
    layout->addWidget(label);
    textField = label;
}

int OneLineCellView::columnPosition(const platform::TableView *table, const QString &identifier)
{
    const QList<platform::TableColumn> &columns = table->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).identifier == identifier)
            return i;
    }
    return -1;
}
