/*
 * Builds a form for the ranges of a material test and reads it back. The constructor makes one
 * field per setting, seeds each from the given settings and bounds it by MaterialTestLimits.
 * settings() copies the fields' current values into a new MaterialTestSettings. The widgets are
 * only read when settings() is called, so callers read it after exec() has returned Accepted.
 * Three small factories set object name, range, decimals, suffix and start value for the
 * percentage, step-count and length fields.
 */
#include "app/materialtestdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

namespace L = MaterialTestLimits;

// Whole percentages only, with 0 decimals, between MinPercent and MaxPercent. setValue comes after
// setRange, so a stored value outside that range is clamped into it. It is not clamped against
// QDoubleSpinBox's default 0 to 99.99 range.
QDoubleSpinBox *percentBox(const char *name, double value, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(0);
    box->setRange(L::MinPercent, L::MaxPercent);
    box->setSuffix(QStringLiteral("%"));
    box->setValue(value);
    return box;
}

// Steps start at 1, never 0. A stored count outside 1..MaxSteps is clamped by setValue because the
// range is set first.
QSpinBox *stepsBox(const char *name, int value, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, L::MaxSteps);
    box->setValue(value);
    return box;
}

// A millimetre field with one decimal and bounds given by the caller. The gap passes 0 as its
// lower bound, while the square uses MinSquareMm.
QDoubleSpinBox *lengthBox(const char *name, double low, double high, double value, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(1);
    box->setRange(low, high);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(value);
    return box;
}

} // namespace

MaterialTestDialog::MaterialTestDialog(const MaterialTestSettings &initial, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("materialTestDialog"));
    setWindowTitle(tr("材料测试"));

    // The object names make each field findable by name through findChild.
    powerFrom = percentBox("materialPowerFrom", initial.powerFrom, this);
    powerTo = percentBox("materialPowerTo", initial.powerTo, this);
    powerSteps = stepsBox("materialPowerSteps", initial.powerSteps, this);
    speedFrom = percentBox("materialSpeedFrom", initial.speedFrom, this);
    speedTo = percentBox("materialSpeedTo", initial.speedTo, this);
    speedSteps = stepsBox("materialSpeedSteps", initial.speedSteps, this);
    square = lengthBox("materialSquare", L::MinSquareMm, L::MaxSquareMm, initial.squareMm, this);
    gap = lengthBox("materialGap", 0, L::MaxGapMm, initial.gapMm, this);
    mode = new QComboBox(this);
    mode->setObjectName(QStringLiteral("materialMode"));
    mode->addItem(tr("填充雕刻"));
    mode->addItem(tr("沿边切割"));
    // Index 0 is fill engraving and index 1 is cutting along the edge. settings() maps the index
    // back with the same numbering, so the two addItem calls must keep this order.
    mode->setCurrentIndex(initial.cut ? 1 : 0);

    // One row per range: from, to and the number of steps side by side.
    auto rangeRow = [this](QWidget *from, QWidget *to, QWidget *steps) {
        auto *row = new QHBoxLayout;
        row->addWidget(from);
        row->addWidget(new QLabel(tr("到"), this));
        row->addWidget(to);
        row->addWidget(new QLabel(tr("步数"), this));
        row->addWidget(steps);
        return row;
    };
    auto *form = new QFormLayout;
    form->addRow(tr("功率（列）:"), rangeRow(powerFrom, powerTo, powerSteps));
    form->addRow(tr("速度（行）:"), rangeRow(speedFrom, speedTo, speedSteps));
    form->addRow(tr("方块边长:"), square);
    form->addRow(tr("方块间距:"), gap);
    form->addRow(tr("雕刻模式:"), mode);

    // The label's power and speed percentages are filled from the limits constants, so the note
    // follows them when they change.
    auto *note = new QLabel(tr("功率和速度是控制台打印功率和速度的百分比。标签以 %1% 功率、%2% 速度雕刻。")
                                .arg(L::LabelPower)
                                .arg(L::LabelSpeed),
                            this);
    note->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Passing this makes the vertical layout the dialog's own layout; the form, the note and the
    // buttons are stacked inside it.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

MaterialTestSettings MaterialTestDialog::settings() const
{
    MaterialTestSettings s;
    s.powerFrom = powerFrom->value();
    s.powerTo = powerTo->value();
    s.powerSteps = powerSteps->value();
    s.speedFrom = speedFrom->value();
    s.speedTo = speedTo->value();
    s.speedSteps = speedSteps->value();
    s.squareMm = square->value();
    s.gapMm = gap->value();
    // Any index other than 1 counts as engraving.
    s.cut = mode->currentIndex() == 1;
    return s;
}
