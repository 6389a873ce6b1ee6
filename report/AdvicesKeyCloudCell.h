#pragma once

#include "platform/TableCellView.h"

#include <QJsonObject>
#include <memory>
#include <optional>

class AdvicesTableHelper;
class QTextDocument;
class QTextEdit;

namespace Ui {
class AdvicesKeyCloudCell;
}

// Content cell of the keyword cloud ("key_cloud_cell"): the page's keywords,
// each in a size that grows with its grade.
// The outlets are filled from the cell's form; each may be absent.
class AdvicesKeyCloudCell : public platform::TableCellView
{
    Q_OBJECT
  public:
    explicit AdvicesKeyCloudCell(QWidget *parent = nullptr);
    ~AdvicesKeyCloudCell() override;

    QPointer<QTextEdit> textView;
    QPointer<platform::ImageView> sectionIcon;
    QPointer<QLabel> sectionHeading;

    static void fill(AdvicesTableHelper &helper, platform::TableCellView *view, const QJsonObject &entry);
    static std::optional<double> height(const QJsonObject &entry, double rowHeight);

    // The font size of a keyword of that grade: 13, 15, 18, 20 or 25.
    static int fontSizeOfGrade(double grade);
    // Writes the cloud of the "keywords" value into the document: every
    // keyword and a blank, in grey, sized by its grade. False, and the
    // document untouched, when the value is not an object of keywords that
    // each have a numeric grade. Very long keywords, and a cloud of very
    // many, are cut short with "…".
    static bool writeCloud(QTextDocument *document, const QJsonValue &keywords);

  private:
    std::unique_ptr<Ui::AdvicesKeyCloudCell> ui;
};
