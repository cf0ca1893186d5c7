#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QPushButton;

// Named sets of print parameters for materials the user engraves often
// ("3 mm plywood, cut"), kept in the settings store. Applying one hands all
// its parameters to the selection in one edit, so one undo takes it back.
class MaterialPresets : public QWidget
{
    Q_OBJECT
public:
    struct Preset
    {
        QString name;
        double power = 100;   // percent of the device panel's print power
        double speed = 100;   // percent of the device panel's print speed
        int passes = 1;
        double lineGap = 0.025; // mm
    };

    explicit MaterialPresets(QWidget *parent = nullptr);

    QList<Preset> presets() const { return list; }
    // Adds or replaces (same name) a preset and stores the list.
    void savePreset(const Preset &preset);
    void removePreset(const QString &name);

    // A name that says what the preset holds, for a preset saved without one.
    static QString proposedName(const Preset &preset);

    // The attribute names and values that apply `preset` to the selection.
    static QList<QString> attributeNames();
    static QList<QString> attributeValues(const Preset &preset);

signals:
    void applyRequested(const QList<QString> &names, const QList<QString> &values);
    // The user wants the panel's current values stored under `name`; an
    // empty name asks for a proposed one.
    void saveRequested(const QString &name);

private:
    void load();
    void store() const;
    void refill(const QString &current = QString());

    QList<Preset> list;
    QComboBox *presetList = nullptr;
    QPushButton *applyButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *deleteButton = nullptr;
};
