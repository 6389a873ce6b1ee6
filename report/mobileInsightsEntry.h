#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <memory>
#include <utility>

// One row of a PageSpeed insight table: a score row ("super_header"), a group
// heading ("header"), a rule ("entry") or one URL block of a rule
// ("url_block"). Rows are shared, not copied: the details notification
// carries the very row that the table shows.
struct mobileInsightsEntry {
    using Ptr = std::shared_ptr<mobileInsightsEntry>;

    mobileInsightsEntry() = default;
    mobileInsightsEntry(QString title, QString text, QString type, QString icon, QList<Ptr> urlBlocks = {})
        : title(std::move(title)), text(std::move(text)), type(std::move(type)), icon(std::move(icon)),
          urlBlocks(std::move(urlBlocks))
    {
    }

    QString title;
    QString text;
    QString type;
    QString icon; // a built-in image name, for group headings
    QList<Ptr> urlBlocks;
};

Q_DECLARE_METATYPE(mobileInsightsEntry::Ptr)
