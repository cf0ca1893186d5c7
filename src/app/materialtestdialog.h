#pragma once

#include "job/materialtest.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

// Asks for the ranges of a material test: power and speed (from, to,
// steps), the square size and gap, and whether the squares are engraved or cut.
class MaterialTestDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MaterialTestDialog(const MaterialTestSettings &initial, QWidget *parent = nullptr);

    MaterialTestSettings settings() const;

private:
    QDoubleSpinBox *powerFrom = nullptr;
    QDoubleSpinBox *powerTo = nullptr;
    QSpinBox *powerSteps = nullptr;
    QDoubleSpinBox *speedFrom = nullptr;
    QDoubleSpinBox *speedTo = nullptr;
    QSpinBox *speedSteps = nullptr;
    QDoubleSpinBox *square = nullptr;
    QDoubleSpinBox *gap = nullptr;
    QComboBox *mode = nullptr;
};
