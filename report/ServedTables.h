#pragma once

#include "platform/TableView.h"

#include <QList>
#include <QPointer>
#include <functional>

// The embedded tables one shared data source serves. Every cell of a kind
// wires its table to the kind's one data source, so when the source's rows
// change every table it still serves must be reloaded: an older cell would
// otherwise go on showing, and counting, the rows of an earlier list.
class ServedTables
{
  public:
    using Reload = std::function<void(platform::TableView *table)>;

    // Wires table to source (a reused cell's table is wired already; wiring
    // it again would load it twice) and remembers it. A missing table is skipped.
    void serve(platform::TableView *table, platform::TableDataSource *source);

    // Runs reload on every remembered table that source still serves.
    void reloadAll(platform::TableDataSource *source, const Reload &reload);

  private:
    QList<QPointer<platform::TableView>> m_tables;
};
