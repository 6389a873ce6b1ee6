#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QPieSeries;

namespace platform {

// One slice: its value and its label.
struct PieChartDataEntry {
    double value = 0;
    QString label;
};

// The slices of one pie with a label for the whole set; colour i paints
// slice i (slices beyond the colours keep the chart's own colour).
struct PieChartDataSet {
    QList<PieChartDataEntry> entries;
    QString label;
    QList<QColor> colors;
};

// What a pie chart view draws: one data set.
struct PieChartData {
    PieChartDataSet dataSet;
};

// A pie chart filling its place: each entry a slice sized by its share of the
// sum of the values. Setting new data updates the one chart the view keeps.
class PieChartView : public QWidget
{
    Q_OBJECT
public:
    explicit PieChartView(QWidget *parent = nullptr);
    ~PieChartView() override;

    void setData(const PieChartData &data);
    const PieChartData &data() const { return m_data; }

    // The chart's title text; empty shows none.
    void setDescriptionText(const QString &text);
    // Whether each slice shows its label.
    void setDrawEntryLabels(bool draw);
    // Whether a shown slice label gives the slice's share in percent
    // instead of its label.
    void setUsePercentValues(bool use);
    // Whether pointing at a slice shows its label as a tool tip.
    void setDrawMarkers(bool draw);
    void setLegendEnabled(bool enabled);
    // Redraws with the current data and settings.
    void setNeedsDisplay(bool needed);

    QString descriptionText() const;
    bool drawEntryLabels() const { return m_drawEntryLabels; }
    bool usePercentValues() const { return m_usePercentValues; }
    bool drawMarkers() const { return m_drawMarkers; }
    bool legendEnabled() const;
    // The series drawn (for tests and inspection).
    QPieSeries *series() const { return m_series; }

private:
    void applySliceLabels();

    class Chart;
    Chart *m_chart = nullptr;
    QPieSeries *m_series = nullptr;
    PieChartData m_data;
    bool m_drawEntryLabels = true;
    bool m_usePercentValues = false;
    bool m_drawMarkers = true;
};

} // namespace platform
