#pragma once

#include "platform/TableView.h"

#include <QList>
#include <QObject>
#include <QStringList>

// Data source of the anchors sheet's table: a header row "Anchor", "Type",
// "Juice", then one row per anchor in text order of the anchor texts. Its
// rows stay until a report with usable anchors replaces them.
class AdvicesAnchorsTableHelper : public QObject, public platform::TableDataSource
{
    Q_OBJECT
  public:
    explicit AdvicesAnchorsTableHelper(QObject *parent = nullptr);

    QList<QStringList> rows() const { return m_rows; }
    void setRows(const QList<QStringList> &rows) { m_rows = rows; }

    // The given rows sorted by anchor text, after the header row.
    void setValues(QList<QStringList> rows);
    static bool anchorTextAscending(const QStringList &a, const QStringList &b);

    int numberOfRows(platform::TableView *table) override;
    QWidget *viewFor(platform::TableView *table, const QString &column, int row) override;
    bool shouldSelectRow(platform::TableView *table, int row) override;

    // The sheet table's three columns and their cell prototype.
    static void setUpTable(platform::TableView *table);

  private:
    static QStringList headerRow();

    QList<QStringList> m_rows;
};
