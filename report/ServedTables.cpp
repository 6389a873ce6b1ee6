#include "report/ServedTables.h"

void ServedTables::serve(platform::TableView *table, platform::TableDataSource *source)
{
    if (!table)
        return;
    m_tables.removeAll(nullptr);
    if (!m_tables.contains(table))
        m_tables.append(table);
    if (table->dataSource() != source)
        table->setDataSource(source);
}

void ServedTables::reloadAll(platform::TableDataSource *source, const Reload &reload)
{
    m_tables.removeAll(nullptr);
    for (const QPointer<platform::TableView> &table : std::as_const(m_tables)) {
        // A table given another data source since is no longer ours to reload.
        if (table->dataSource() == source)
            reload(table);
    }
}
