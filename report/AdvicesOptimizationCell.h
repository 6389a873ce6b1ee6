#pragma once

#include "platform/TableCellView.h"

#include <QJsonObject>
#include <memory>
#include <optional>

class AdvicesTableHelper;
class QScrollArea;

namespace Ui {
class AdvicesOptimizationCell;
}

// Content cell of the sitemap, robots file and analytics checks
// ("optimization_cell"): heading, status icon, grey advice and a grey list
// (sitemap addresses, the robots file, analytics scripts) that shows only
// when the check passed.
// The outlets are filled from the cell's form; each may be absent.
class AdvicesOptimizationCell : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesOptimizationCell(QWidget *parent = nullptr);
    ~AdvicesOptimizationCell() override;

    // The entry's "type" ("sitemap", "robots" or "analytics") names the list.
    static void fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    // One rule for all three kinds: it looks at every list key whatever the kind.
    static std::optional<double> height(const QJsonObject &entry, double rowHeight);

    // "•", a blank, the item and a line break for every item.
    static QString listText(const QStringList &items);

    QPointer<QLabel> adviceLabel;
    QPointer<QScrollArea> listScrollView;
    QPointer<QLabel> listLabel;
    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

    // Also forgets the list the view showed, which it keeps to cut its lines
    // again when the list's width changes.
    void prepareForReuse() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // The cell with heading, icon, advice and list visibility filled; nothing
    // for another view.
    static AdvicesOptimizationCell *headed(platform::TableCellView *view, const QJsonObject &entry);
    // The list of the entry's kind, when its key holds one.
    static std::optional<QString> listOf(const QJsonObject &entry);
    void setList(const QString &text);
    void showList();

    QString m_list;
    std::unique_ptr<Ui::AdvicesOptimizationCell> ui;
};
