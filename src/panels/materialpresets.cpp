/*
 * Keeps a list of named presets in memory, mirrors it to a QSettings array, and shows it in an
 * editable combo box with apply, save and delete buttons. The constructor loads the stored list
 * and fills the box. After that, savePreset and removePreset change the list, and each one
 * rewrites the whole array with store and refills the box with refill. Apply emits the matching
 * preset as attribute names and values. Save only emits the typed name, so the list changes only
 * when savePreset is later called with a complete preset.
 */
#include "panels/materialpresets.h"

#include "common/objectnames.h"
#include "common/settingsindex.h"
#include "panels/smallwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include <cmath>

namespace ON = ObjectNames::Panel;

namespace {

const QString Group = QStringLiteral("materialPresets");

// Bounds are inclusive and NaN or infinity always fails, so load can reject a damaged field with
// one call.
bool sane(double value, double min, double max)
{
    return std::isfinite(value) && value >= min && value <= max;
}

} // namespace

MaterialPresets::MaterialPresets(QWidget *parent)
    : QWidget(parent)
{
    presetList = new QComboBox(this);
    presetList->setObjectName(QLatin1String(ON::PresetList));
    presetList->setMinimumHeight(30);
    // Typing a new name here and saving makes a new preset: no dialog, so
    // nothing modal ever covers the device panel's Stop.
    presetList->setEditable(true);
    // Pressing Enter after typing adds no item, so the box holds exactly one item per entry of
    // list, in the same order, which the apply lookup relies on.
    presetList->setInsertPolicy(QComboBox::NoInsert);
    presetList->lineEdit()->setPlaceholderText(tr("预设名称"));
    presetList->lineEdit()->setMaxLength(60);
    // The wheel changes the chosen preset only while the box has focus.
    guardWheel(presetList);
    applyButton = new QPushButton(tr("应用"), this);
    applyButton->setObjectName(QLatin1String(ON::PresetApplyButton));
    applyButton->setToolTip(tr("把材料预设的参数用于选中的元素"));
    saveButton = new QPushButton(tr("存为预设"), this);
    saveButton->setObjectName(QLatin1String(ON::PresetSaveButton));
    saveButton->setToolTip(tr("把当前的功率、速度、次数和行距存为材料预设（名称写在列表框中）"));
    // A typed name is used as it is; without one the preset is named after
    // its values, and the list shows that name (no dialog).
    deleteButton = new QPushButton(tr("删除"), this);
    deleteButton->setObjectName(QLatin1String(ON::PresetDeleteButton));
    for (QPushButton *button : {applyButton, saveButton, deleteButton})
        button->setFixedHeight(30);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("材料预设:"), this), 0, 0);
    layout->addWidget(presetList, 0, 1, 1, 2);
    layout->addWidget(applyButton, 1, 0);
    layout->addWidget(saveButton, 1, 1);
    layout->addWidget(deleteButton, 1, 2);

    connect(applyButton, &QPushButton::clicked, this, [this]() {
        // The text is matched exactly, so a typed name that is not a stored preset gives -1 and
        // nothing is emitted.
        const int index = presetList->findText(presetList->currentText());
        if (index < 0 || index >= list.size())
            return;
        emit applyRequested(attributeNames(), attributeValues(list.at(index)));
    });
    connect(saveButton, &QPushButton::clicked, this,
            [this]() { emit saveRequested(presetList->currentText().trimmed()); });
    connect(deleteButton, &QPushButton::clicked, this, [this]() { removePreset(presetList->currentText()); });

    load();
    refill();
}

QString MaterialPresets::proposedName(const Preset &preset)
{
    // Four significant digits: a power of 33.3333 and a speed of 50 give 33.33 and 50.
    return tr("功率 %1% 速度 %2% %3 次")
        .arg(QString::number(preset.power, 'g', 4), QString::number(preset.speed, 'g', 4))
        .arg(preset.passes);
}

QList<QString> MaterialPresets::attributeNames()
{
    return {QStringLiteral("lumacraft:scanPower"), QStringLiteral("lumacraft:scanSpeed"),
            QStringLiteral("lumacraft:scanTimes"), QStringLiteral("lumacraft:scanAccuracy")};
}

QList<QString> MaterialPresets::attributeValues(const Preset &preset)
{
    // Six significant digits, in the same order as attributeNames; a line gap of 0.025 becomes
    // 0.025.
    return {QString::number(preset.power, 'g', 6), QString::number(preset.speed, 'g', 6),
            QString::number(preset.passes), QString::number(preset.lineGap, 'g', 6)};
}

void MaterialPresets::savePreset(const Preset &preset)
{
    if (preset.name.trimmed().isEmpty())
        return;
    // Every entry with the same name is overwritten, so a name loaded twice ends up with both
    // copies holding the new values.
    bool replaced = false;
    for (Preset &existing : list) {
        if (existing.name == preset.name) {
            existing = preset;
            replaced = true;
        }
    }
    if (!replaced)
        list.append(preset);
    store();
    // The box then shows the saved preset rather than the first one.
    refill(preset.name);
}

void MaterialPresets::removePreset(const QString &name)
{
    // Runs backwards so removeAt never shifts an unvisited entry into the slot just checked, and
    // every entry of that name goes; the settings are rewritten even when nothing matched.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i).name == name)
            list.removeAt(i);
    }
    store();
    refill();
}

void MaterialPresets::load()
{
    list.clear();
    QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
    const int count = settings.beginReadArray(Group);
    // At most 1000 entries are read, whatever count the store claims.
    for (int i = 0; i < count && i < 1000; ++i) {
        settings.setArrayIndex(i);
        Preset preset;
        preset.name = settings.value(QStringLiteral("name")).toString().trimmed();
        bool ok[4] = {};
        preset.power = settings.value(QStringLiteral("power")).toDouble(&ok[0]);
        preset.speed = settings.value(QStringLiteral("speed")).toDouble(&ok[1]);
        // Passes is read as a double and range-checked before it is truncated, so a stored 2.7 is
        // kept and becomes 2.
        const double passes = settings.value(QStringLiteral("passes")).toDouble(&ok[2]);
        preset.lineGap = settings.value(QStringLiteral("lineGap")).toDouble(&ok[3]);
        // A damaged entry is skipped rather than applied to someone's work.
        if (preset.name.isEmpty() || !ok[0] || !ok[1] || !ok[2] || !ok[3] || !sane(preset.power, 1, 100)
            || !sane(preset.speed, 1, 100) || !sane(passes, 1, 100) || !sane(preset.lineGap, 0.02, 100))
            continue;
        preset.passes = static_cast<int>(passes);
        list.append(preset);
    }
    settings.endArray();
}

void MaterialPresets::store() const
{
    QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
    // The old group is removed first because writing a shorter array leaves the higher-indexed
    // entries of a longer earlier one in place.
    settings.remove(Group);
    settings.beginWriteArray(Group, list.size());
    for (int i = 0; i < list.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("name"), list.at(i).name);
        settings.setValue(QStringLiteral("power"), list.at(i).power);
        settings.setValue(QStringLiteral("speed"), list.at(i).speed);
        settings.setValue(QStringLiteral("passes"), list.at(i).passes);
        settings.setValue(QStringLiteral("lineGap"), list.at(i).lineGap);
    }
    settings.endArray();
}

void MaterialPresets::refill(const QString &current)
{
    presetList->clear();
    for (const Preset &preset : list)
        presetList->addItem(preset.name);
    // An empty current selects the first preset, or none when the list is empty; a named current
    // that is not found leaves nothing selected and clears the typed text.
    const int index = current.isEmpty() ? (list.isEmpty() ? -1 : 0) : presetList->findText(current);
    if (index >= 0)
        presetList->setCurrentIndex(index);
    else
        presetList->setEditText(QString());
    applyButton->setEnabled(!list.isEmpty());
    deleteButton->setEnabled(!list.isEmpty());
}
