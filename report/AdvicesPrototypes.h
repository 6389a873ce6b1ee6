#pragma once

namespace platform {
class TableView;
}

// The cell prototypes of the report table, one per view identifier that the
// report's data source asks for, and the table's default geometry.
class AdvicesPrototypes
{
  public:
    // Height of a row whose advice has no height rule of its own (sections,
    // meta tags, most short checks): a heading and one line of text.
    static constexpr double rowHeight = 60.0;
    static constexpr int titleColumnWidth = 230;

    static void registerAll(platform::TableView *table);
    // The report table's two columns, its row height and grid, and every
    // prototype.
    static void setUpTable(platform::TableView *table);
};
