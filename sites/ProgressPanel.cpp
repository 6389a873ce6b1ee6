/*
 * Builds the progress sheet from its form, paints it white, and hands the spinner and step table
 * to the code that drives it; reject ignores Escape.
 */
#include "sites/ProgressPanel.h"

#include "ui_ProgressPanel.h"

ProgressPanel::ProgressPanel(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::ProgressPanel>())
{
    ui->setupUi(this);
    awakeFromNib();
}

ProgressPanel::~ProgressPanel() = default;

void ProgressPanel::awakeFromNib()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // Without auto-fill the white Window colour would not be painted behind the children.
    setAutoFillBackground(true);
}

platform::SpinnerView *ProgressPanel::progressAnimation() const
{
    return ui->progressAnimation;
}

platform::TableView *ProgressPanel::progressTable() const
{
    return ui->progressTable;
}

void ProgressPanel::reject()
{
    // Escape must not hide the sheet while its work goes on.
}
