#pragma once

#include "platform/TableView.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class AdvicesAnchorsTableHelper;
class AdvicesDeprecatedTableHelper;
class AdvicesHeadingsTableHelper;
class AdvicesKeyConsistencyTableHelper;
class AdvicesSpeedTipsTableHelper;
class InsightsTabsDelegate;
class MobileInsightsTableHelper;
class MobileOptimizationTableHelper;
class QDialog;
class QJsonObject;
class QPlainTextEdit;
class QTextEdit;

namespace platform {
class TableCellView;
struct Notification;
} // namespace platform

// Data source and delegate of the report table: one row per advice entry of
// AdvicesManager, a "title" column filled here and a "content" column whose
// cell is chosen and filled by the entry's "type". It keeps no copy of the
// entries; every callback reads the list afresh.
class AdvicesTableHelper : public QObject, public platform::TableDataSource
{
    Q_OBJECT
  public:
    explicit AdvicesTableHelper(QObject *parent = nullptr);
    ~AdvicesTableHelper() override;

    // Outlets of the detail sheets, set by the interface.
    QPointer<QDialog> textWindow;          // the headings sheet
    QPointer<QTextEdit> textWindowContent; // its text
    QPointer<platform::TableView> anchorsTable;
    QPointer<QDialog> anchorsWindow;

    // The data sources of the tables embedded in the report's cells and
    // sheets, one per kind, shared by every cell of that kind.
    AdvicesHeadingsTableHelper *ds() const { return m_ds.get(); }
    AdvicesAnchorsTableHelper *linksDs() const { return m_linksDs.get(); }
    AdvicesKeyConsistencyTableHelper *consistencyDs() const { return m_consistencyDs.get(); }
    AdvicesDeprecatedTableHelper *deprecatedDs() const { return m_deprecatedDs.get(); }
    AdvicesSpeedTipsTableHelper *speedTipsDs() const { return m_speedTipsDs.get(); }
    MobileOptimizationTableHelper *mobileOptimizationDs() const { return m_mobileOptimizationDs.get(); }
    MobileInsightsTableHelper *pageSpeedInsightsMobileDs() const { return m_pageSpeedInsightsMobileDs.get(); }
    MobileInsightsTableHelper *pageSpeedInsightsDesktopDs() const { return m_pageSpeedInsightsDesktopDs.get(); }
    // The delegate of every PageSpeed cell's tab view.
    InsightsTabsDelegate *speedTabsDelegate() const { return m_speedTabsDelegate.get(); }

    // The advice types drawn as one-line cells.
    const QStringList &textCells() const { return m_textCells; }

    int numberOfRows(platform::TableView *table) override;
    QWidget *viewFor(platform::TableView *table, const QString &column, int row) override;
    double heightOfRow(platform::TableView *table, int row) override;
    bool shouldSelectRow(platform::TableView *table, int row) override;

    // Observer of "show_details_notification" from any sender: shows the
    // carried insight row's URL blocks in the insight details sheet.
    void showInsightDetails(const platform::Notification &notification);
    // Closes the insight details sheet; closing empties its text.
    void hideInsightsDetails();
    void clearInsightDetailsText();

    // The insight details sheet and its text view.
    QPointer<QDialog> insightsDetailsWindow;
    QPointer<QPlainTextEdit> insightsDetailsText;

    // Actions of the detail sheets.
    void showIndividualHeaders();
    void hideIndividualHeaders();
    void showAnchorDetails();
    void hideAnchorsWindow();

    // A cell kind's filling of its view, and its row-height rule (nothing:
    // the table's own row height).
    using Fill = void (*)(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    using HeightRule = std::optional<double> (*)(const QJsonObject &entry, double rowHeight);

  private:
    struct ContentBranch {
        QString identifier; // empty: no branch, the row gets an empty cell
        Fill fill = nullptr;
    };

    // `bytes`: the entry as the answer held it, which alone decides the fill.
    QWidget *titleView(platform::TableView *table, const QJsonObject &entry, QByteArrayView bytes);
    QWidget *contentView(platform::TableView *table, const QJsonObject &entry, QByteArrayView bytes);
    ContentBranch contentBranch(const QString &type, const QJsonObject &entry) const;
    HeightRule heightRule(const QString &type) const;
    // A view of that identifier from the table, or an empty cell made here
    // when the table has no prototype for it.
    platform::TableCellView *makeView(platform::TableView *table, const QString &identifier, QByteArrayView bytes);

    // Made in the constructor in this order, kept for the helper's life.
    const std::unique_ptr<AdvicesHeadingsTableHelper> m_ds;
    const std::unique_ptr<AdvicesAnchorsTableHelper> m_linksDs;
    const std::unique_ptr<AdvicesKeyConsistencyTableHelper> m_consistencyDs;
    const std::unique_ptr<AdvicesDeprecatedTableHelper> m_deprecatedDs;
    const std::unique_ptr<AdvicesSpeedTipsTableHelper> m_speedTipsDs;
    const std::unique_ptr<MobileOptimizationTableHelper> m_mobileOptimizationDs;
    const std::unique_ptr<MobileInsightsTableHelper> m_pageSpeedInsightsMobileDs;
    const std::unique_ptr<MobileInsightsTableHelper> m_pageSpeedInsightsDesktopDs;
    const std::unique_ptr<InsightsTabsDelegate> m_speedTabsDelegate;
    const QStringList m_textCells;
};
