#pragma once

#include "platform/TableCellView.h"
#include "report/mobileInsightsEntry.h"

#include <QJsonObject>
#include <QPointer>
#include <memory>
#include <optional>

class AdvicesTableHelper;
class LinksScrollView;
class MobileInsightsTableHelper;
class QAbstractButton;
class QTabWidget;

namespace platform {
class ImageView;
class TableView;
} // namespace platform

namespace Ui {
class AdvicesPageSpeedCell;
}

// Content cell of the PageSpeed results ("pagespeed_insights"): one tab per
// platform with the page's screenshot and its insight rows, and two buttons
// that show which tab is up.
class AdvicesPageSpeedCell : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesPageSpeedCell(QWidget *parent = nullptr);
    ~AdvicesPageSpeedCell() override;

    QPointer<QTabWidget> speedTabs;
    QPointer<platform::ImageView> mobilePreview;
    QPointer<platform::TableView> mobileInsightsTable;
    QPointer<LinksScrollView> mobileSpeedScrollView;
    QPointer<platform::ImageView> desktopPreview;
    QPointer<platform::TableView> desktopInsightsTable;
    QPointer<QAbstractButton> tabSelectMobile;
    QPointer<QAbstractButton> tabSelectDesktop;

    static void fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    static std::optional<double> height(const QJsonObject &entry, double rowHeight);

    // The insight rows of one platform's results ("mobile" or "desktop").
    static QList<mobileInsightsEntry::Ptr> insightRows(const QJsonValue &platformResults, bool withUsability);
    // The bytes of a screenshot in base64 (either alphabet, anything else in
    // the text skipped), possibly none; nothing when the text is cut off
    // inside a byte.
    static std::optional<QByteArray> screenshotBytes(const QString &base64);

    // Turns the desktop button off and the mobile one on, or the other way
    // round (in that order).
    void showTabButtons(bool mobile);

  private:
    void fillPlatform(const QJsonValue &platformResults, platform::ImageView *preview,
                      platform::TableView *table, MobileInsightsTableHelper *dataSource, bool withUsability);
    void beginReport(AdvicesTableHelper &helper);

    std::unique_ptr<Ui::AdvicesPageSpeedCell> ui;
    // The report (AdvicesManager's generation) the previews were last set for.
    quint64 m_report = 0;
};
