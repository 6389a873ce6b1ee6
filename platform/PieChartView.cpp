/*
 * Wraps a frameless QChartView in a margin-free layout and keeps one QPieSeries for the view's
 * whole life. setData rebuilds the slices and stores each entry's label in the slice property
 * "entryLabel". applySliceLabels and the hover tool tip both read that property, so the label
 * survives while the visible text shows a percentage. The label and percent setters re-run
 * applySliceLabels over the current slices.
 */
#include "platform/PieChartView.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>

namespace platform {

// The chart view with no frame, margins or background of its own, so the
// pie takes the whole place it is given.
class PieChartView::Chart : public QChartView
{
public:
    explicit Chart(QWidget *parent) : QChartView(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setRenderHint(QPainter::Antialiasing);
        setStyleSheet(QStringLiteral("background: transparent"));
        chart()->setMargins(QMargins());
        chart()->layout()->setContentsMargins(0, 0, 0, 0);
        chart()->setBackgroundVisible(false);
        chart()->setBackgroundRoundness(0);
        chart()->setAnimationOptions(QChart::NoAnimation);
    }
};

// The series starts without a parent; addSeries below hands it to the chart.
PieChartView::PieChartView(QWidget *parent) : QWidget(parent), m_chart(new Chart(this)), m_series(new QPieSeries)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chart);
    // A size of 1.0 lets the pie fill the smaller side of the plot area.
    m_series->setPieSize(1.0);
    m_chart->chart()->addSeries(m_series);
    connect(m_series, &QPieSeries::hovered, this, [this](QPieSlice *slice, bool state) {
        // Leaving a slice, or having markers off, clears the tool tip.
        setToolTip(m_drawMarkers && state ? slice->property("entryLabel").toString() : QString());
    });
}

PieChartView::~PieChartView() = default;

void PieChartView::setData(const PieChartData &data)
{
    m_data = data;
    m_series->clear();
    const PieChartDataSet &set = m_data.dataSet;
    m_series->setName(set.label);
    for (int i = 0; i < set.entries.size(); ++i) {
        auto *slice = new QPieSlice(set.entries.at(i).label, set.entries.at(i).value);
        // Kept apart from the slice's visible label, which applySliceLabels may replace with a
        // percentage.
        slice->setProperty("entryLabel", set.entries.at(i).label);
        // When there are fewer colours than entries, the remaining slices keep the chart's own
        // colour and get no white border.
        if (i < set.colors.size()) {
            slice->setColor(set.colors.at(i));
            slice->setBorderColor(Qt::white);
        }
        m_series->append(slice);
    }
    // Runs after every slice is appended, because percentage() depends on the sum of the whole
    // series.
    applySliceLabels();
}

void PieChartView::setDescriptionText(const QString &text)
{
    m_chart->chart()->setTitle(text);
}

QString PieChartView::descriptionText() const
{
    return m_chart->chart()->title();
}

void PieChartView::setDrawEntryLabels(bool draw)
{
    m_drawEntryLabels = draw;
    applySliceLabels();
}

void PieChartView::setUsePercentValues(bool use)
{
    m_usePercentValues = use;
    applySliceLabels();
}

void PieChartView::setDrawMarkers(bool draw)
{
    m_drawMarkers = draw;
    // Clears any tool tip already showing, since the hover handler only decides on the next hover.
    if (!draw)
        setToolTip(QString());
}

void PieChartView::setLegendEnabled(bool enabled)
{
    m_chart->chart()->legend()->setVisible(enabled);
}

bool PieChartView::legendEnabled() const
{
    return m_chart->chart()->legend()->isVisible();
}

void PieChartView::setNeedsDisplay(bool needed)
{
    // Passing false does nothing.
    if (needed)
        m_chart->viewport()->update();
}

void PieChartView::applySliceLabels()
{
    const QList<QPieSlice *> slices = m_series->slices();
    for (QPieSlice *slice : slices) {
        slice->setLabelVisible(m_drawEntryLabels);
        // percentage() is a fraction: with values 1 and 3 the first slice reads 0.25 and shows
        // "25.0%".
        slice->setLabel(m_usePercentValues ? QString::number(slice->percentage() * 100, 'f', 1) + QLatin1Char('%')
                                           : slice->property("entryLabel").toString());
    }
}

} // namespace platform
