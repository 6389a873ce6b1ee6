/*
 * Registers, on a report table, one cell factory for each view identifier that AdvicesTableHelper
 * asks for, and sets up the table's columns, row height and grid. Factories come in two kinds.
 * plainCell builds a bare TableCellView from a generated form and wires only its text field. cell
 * constructs a cell class whose own constructor sets up its form and outlets. setUpTable adds the
 * columns and geometry first, then registers every prototype.
 */
#include "report/AdvicesPrototypes.h"
#include "ui_AdvicesSectionCellView.h"
#include "ui_AdvicesSectionTitleView.h"

#include "platform/TableCellView.h"
#include "platform/TableView.h"
#include "report/AdvicesDeprecatedCell.h"
#include "report/AdvicesHeadingsCell.h"
#include "report/AdvicesImagesCell.h"
#include "report/AdvicesKeyCloudCell.h"
#include "report/AdvicesKeyConsistencyCell.h"
#include "report/AdvicesLinksCell.h"
#include "report/AdvicesMetaCellView.h"
#include "report/AdvicesMobileOptimizationCell.h"
#include "report/AdvicesOgCellView.h"
#include "report/AdvicesOptimizationCell.h"
#include "report/AdvicesPageSpeedCell.h"
#include "report/AdvicesSingleLine.h"
#include "report/AdvicesSpeedTipsCell.h"
#include "report/AdvicesTitleCellView.h"

namespace {

// A plain cell view whose only outlet is the form's text field.
template <typename Form> platform::TableCellView *plainCell()
{
    auto *view = new platform::TableCellView;
    // The form object is local, but setupUi parents its widgets to view, so the text field kept in
    // the outlet lives as long as the view.
    Form form;
    form.setupUi(view);
    view->textField = form.textField;
    return view;
}

// Each call makes a fresh cell; any form setup and outlet wiring happen in that class's
// constructor.
template <typename Cell> platform::TableCellView *cell()
{
    return new Cell;
}

} // namespace

void AdvicesPrototypes::registerAll(platform::TableView *table)
{
    // Title column.
    table->registerPrototype(QStringLiteral("header"), &plainCell<Ui::AdvicesSectionTitleView>);
    // The helper asks for "entry" when the entry has a type and for "title" when it has none; both
    // give the same title cell.
    table->registerPrototype(QStringLiteral("entry"), &cell<AdvicesTitleCellView>);
    table->registerPrototype(QStringLiteral("title"), &cell<AdvicesTitleCellView>);
    // Content column.
    table->registerPrototype(QStringLiteral("header_cell"), &plainCell<Ui::AdvicesSectionCellView>);
    table->registerPrototype(QStringLiteral("meta_cell"), &cell<AdvicesMetaCellView>);
    table->registerPrototype(QStringLiteral("og_cell"), &cell<AdvicesOgCellView>);
    table->registerPrototype(QStringLiteral("images_cell"), &cell<AdvicesImagesCell>);
    // Both the one-line checks and a deprecated-tags entry whose status is "success" use this
    // prototype.
    table->registerPrototype(QStringLiteral("text_cell"), &cell<AdvicesSingleLine>);
    table->registerPrototype(QStringLiteral("headings_cell"), &cell<AdvicesHeadingsCell>);
    table->registerPrototype(QStringLiteral("links_cell"), &cell<AdvicesLinksCell>);
    table->registerPrototype(QStringLiteral("speed_tips_cell"), &cell<AdvicesSpeedTipsCell>);
    table->registerPrototype(QStringLiteral("mobile_optimization_cell"), &cell<AdvicesMobileOptimizationCell>);
    table->registerPrototype(QStringLiteral("optimization_cell"), &cell<AdvicesOptimizationCell>);
    // This identifier has no "_cell" suffix, and contentBranch asks for exactly this string.
    table->registerPrototype(QStringLiteral("pagespeed_insights"), &cell<AdvicesPageSpeedCell>);
    table->registerPrototype(QStringLiteral("key_cloud_cell"), &cell<AdvicesKeyCloudCell>);
    table->registerPrototype(QStringLiteral("key_consistency_cell"), &cell<AdvicesKeyConsistencyCell>);
    table->registerPrototype(QStringLiteral("deprecated_cell"), &cell<AdvicesDeprecatedCell>);
}

void AdvicesPrototypes::setUpTable(platform::TableView *table)
{
    table->addColumn(QStringLiteral("title"), titleColumnWidth);
    // The content column is fixed at 400 wide, while the title column takes titleColumnWidth
    // (230).
    table->addColumn(QStringLiteral("content"), 400);
    table->setRowHeight(rowHeight);
    table->setGridLinesVisible(true);
    registerAll(table);
}
