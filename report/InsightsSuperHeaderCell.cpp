/*
 * Builds the score row from its form and exposes its two labels through the cell's public
 * pointers.
 */
#include "report/InsightsSuperHeaderCell.h"
#include "ui_InsightsSuperHeaderCell.h"

InsightsSuperHeaderCell::InsightsSuperHeaderCell(QWidget *parent)
    : platform::TableCellView(parent), ui(std::make_unique<Ui::InsightsSuperHeaderCell>())
{
    ui->setupUi(this);
    // The pointers can only be set after setupUi has created the labels.
    scoreText = ui->scoreText;
    titleText = ui->titleText;
}

InsightsSuperHeaderCell::~InsightsSuperHeaderCell() = default;
