#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class ProgressPanel;
}
namespace platform {
class SpinnerView;
class TableView;
} // namespace platform

// The progress sheet: a spinner over the list of steps. It has no buttons and
// cannot be dismissed by the user; the work that showed it closes it.
class ProgressPanel : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget *parent = nullptr);
    ~ProgressPanel() override;

    platform::SpinnerView *progressAnimation() const;
    platform::TableView *progressTable() const;

public slots:
    void reject() override;

private:
    void awakeFromNib();

    std::unique_ptr<Ui::ProgressPanel> ui;
};
