/*
 * Tests ItemProperty in isolation against a RecordingHost, driving its named child widgets and
 * checking the scene edits, defaults and stored settings it produces. Each test starts from
 * cleared QSettings and a freshly built panel whose setup edits have been wiped from the host, so
 * onlyEdit can insist on exactly one edit per user action. Cases cover geometry in millimetres
 * with reference points and aspect lock, relative rotation, the attribute string each control
 * sends, messages from the device panel, per-hardware factory defaults, damaged settings, material
 * presets and the parameter help link. Bad-input cases check that nothing non-finite reaches the
 * scene.
 */
#include "common/objectnames.h"
#include "common/settingsindex.h"
#include "common/testenvironment.h"
#include "device/panelmessage.h"
#include "panels/itemproperty.h"
#include "panels/materialpresets.h"
#include "recordinghost.h"
#include "resources/scriboresources.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace ON = ObjectNames::Panel;

// Records the addresses handed to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // URLs in the order the handler received them.
    QList<QUrl> urls;
public slots:
    // It must be a slot so QDesktopServices::setUrlHandler can invoke it by the name "open".
    void open(const QUrl &url) { urls.append(url); }
};

class TestItemProperty : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests; makePanel clears it after each rebuild.
    RecordingHost host;
    std::unique_ptr<ItemProperty> panel;

    // Looks a child up by object name and aborts the whole run with qFatal if it is missing, so a
    // renamed widget fails loudly instead of returning null.
    template<typename T>
    T *find(const char *name) const
    {
        T *widget = panel->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    QDoubleSpinBox *spin(const char *name) const { return find<QDoubleSpinBox>(name); }
    QComboBox *list(const char *name) const { return find<QComboBox>(name); }

    // The old panel is destroyed before the new one reads settings. WA_DeleteOnClose is turned off
    // so closing never deletes an object the unique_ptr still owns. The host is cleared last,
    // dropping the default edits widgetParaConfig sends.
    void makePanel()
    {
        panel.reset();
        panel = std::make_unique<ItemProperty>(&host);
        panel->setAttribute(Qt::WA_DeleteOnClose, false);
        panel->widgetParaConfig();
        host.clear();
    }
    static void clearSettings()
    {
        // A throwaway QSettings on the application's organisation and name; clearing it keeps
        // tests independent of each other's stored values.
        QSettings(QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)).clear();
    }
    static void store(const QString &key, const QVariant &value)
    {
        QSettings(QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application))
            .setValue(key, value);
    }
    void clickReference(int id)
    {
        panel->findChild<QPushButton *>(QStringLiteral("referencePoint%1").arg(id))->click();
    }
    // The single edit's names=values, joined.
    QString onlyEdit() const
    {
        // Any count other than one returns text such as "0 edits", so a failing QCOMPARE shows how
        // many edits arrived.
        if (host.itemEdits.size() != 1)
            return QStringLiteral("%1 edits").arg(host.itemEdits.size());
        QStringList pairs;
        const auto &edit = host.itemEdits.first();
        for (int i = 0; i < edit.first.size(); ++i)
            pairs << edit.first.at(i) + '=' + edit.second.value(i);
        return pairs.join(' ');
    }

private slots:
    // Runs once before all tests; later tests open resource paths such as :/parameter_svg.
    void initTestCase() { initScriboResources(); }
    void init()
    {
        // Settings are cleared before the panel is built, so it starts from factory values.
        clearSettings();
        makePanel();
    }
    void cleanup()
    {
        // The panel goes first because it writes its settings on destruction; clearing afterwards
        // removes what it wrote.
        panel.reset();
        clearSettings();
    }

    void defaultsReachTheScene()
    {
        // widgetParaConfig is run again on a clean host; only the first name and value of each
        // edit are compared, in the order sent.
        host.clear();
        panel->widgetParaConfig();
        QStringList names;
        for (const auto &edit : host.itemEdits)
            names << edit.first.first() + '=' + edit.second.first();
        QCOMPARE(names, QStringList({"DefaultParameters:scanTimes=1", "DefaultParameters:scanAccuracy=0.025",
                                     "DefaultParameters:scanAngle=180", "DefaultParameters:scanBuffer=0",
                                     "DefaultParameters:scanError=0", "DefaultParameters:XMotorMovementError=0",
                                     "DefaultParameters:YMotorMovementError=0"}));
    }

    void referencePointPositions()
    {
        // Reference point 8 reads the bottom-right corner. At 0.08 mm per unit, the 50×25
        // rectangle at 100,200 shows x=(100+50)×0.08=12, y=(200+25)×0.08=18, and a size of 4 × 2
        // mm.
        clickReference(8);
        panel->setSpinBoxRectF(QRectF(100, 200, 50, 25));
        QCOMPARE(spin(ON::ItemXSpin)->value(), 12.0);
        QCOMPARE(spin(ON::ItemYSpin)->value(), 18.0);
        QCOMPARE(spin(ON::ItemWidthSpin)->value(), 4.0);
        QCOMPARE(spin(ON::ItemHeightSpin)->value(), 2.0);
        // Showing a selection only fills the boxes; nothing is sent to the scene.
        QVERIFY(host.itemEdits.isEmpty());
        // Typing x=20 puts the corner at 20/0.08=250 units, so the left edge moves to 250−50=200
        // and the unchanged size is resent with it.
        spin(ON::ItemXSpin)->setValue(20);
        QCOMPARE(onlyEdit(), QStringLiteral("x=200 y=200 width=50 height=25"));
        host.clear();
        clickReference(4);
        // (200+25)×0.08=18 and (200+12.5)×0.08=17; switching reference point only changes what the
        // boxes show.
        QCOMPARE(spin(ON::ItemXSpin)->value(), 18.0); // centre of the moved selection
        QCOMPARE(spin(ON::ItemYSpin)->value(), 17.0);
        QVERIFY(host.itemEdits.isEmpty());
    }

    void aspectLock_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("expected");
        // Width 10 mm is 125 units. Locked keeps the 2:1 ratio, so the height becomes 62.5 (5 mm);
        // free leaves it at 50 (4 mm).
        QTest::newRow("locked") << true << QStringLiteral("x=0 y=0 width=125 height=62.5");
        QTest::newRow("free") << false << QStringLiteral("x=0 y=0 width=125 height=50");
    }

    void aspectLock()
    {
        QFETCH(bool, locked);
        QFETCH(QString, expected);
        clickReference(0);
        auto *lock = find<QPushButton>(ON::AspectLockButton);
        // Clicks only when the button's state differs from the row, so the lock ends in the state
        // the row asks for.
        if (lock->isChecked() != locked)
            lock->click();
        panel->setSpinBoxRectF(QRectF(0, 0, 100, 50));
        spin(ON::ItemWidthSpin)->setValue(10);
        QCOMPARE(spin(ON::ItemHeightSpin)->value(), locked ? 5.0 : 4.0);
        QCOMPARE(onlyEdit(), expected);
    }

    void zeroSideStaysShut()
    {
        clickReference(0);
        panel->setSpinBoxRectF(QRectF(0, 0, 100, 0)); // a horizontal line
        QVERIFY(spin(ON::ItemWidthSpin)->isEnabled());
        // The zero side's box is disabled, so only the non-zero side can be typed.
        QVERIFY(!spin(ON::ItemHeightSpin)->isEnabled());
        // 16 mm is 200 units.
        spin(ON::ItemWidthSpin)->setValue(16);
        // Locked aspect with a zero side: the height stays zero, nothing infinite.
        QCOMPARE(onlyEdit(), QStringLiteral("x=0 y=0 width=200 height=0"));
    }

    void nonFiniteSelectionIsIgnored_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("nan") << QRectF(qQNaN(), 0, 10, 10);
        QTest::newRow("infinite size") << QRectF(0, 0, qInf(), 10);
        QTest::newRow("huge") << QRectF(0, 0, 1e308, 1e308);
        QTest::newRow("negative") << QRectF(0, 0, -10, 5);
    }

    void nonFiniteSelectionIsIgnored()
    {
        QFETCH(QRectF, rect);
        // Whatever the panel makes of the bad rectangle, every value in any edit sent after typing
        // must parse as a finite number; sending nothing also passes.
        panel->setSpinBoxRectF(rect);
        spin(ON::ItemXSpin)->setValue(5);
        for (const auto &edit : host.itemEdits) {
            for (const QString &value : edit.second) {
                bool ok = false;
                const double v = value.toDouble(&ok);
                QVERIFY2(ok && qIsFinite(v), qPrintable(value));
            }
        }
    }

    void rotationBoxHoldsTheAbsoluteAngle_data()
    {
        QTest::addColumn<QString>("reported"); // the selection's angle as the scene reports it
        QTest::addColumn<double>("typed");
        QTest::addColumn<QString>("expected"); // the turn sent, empty: none
        // The turn sent is typed minus reported, taken the short way: 30−10=20, 0−45=−45, and
        // −170−170=−340 wraps to +20. Equal angles send nothing, and "err", items at different
        // angles, shows 0 and sends the typed angle itself.
        QTest::newRow("from 0") << "0" << 30.0 << "rotate=30";
        QTest::newRow("from 10") << "10" << 30.0 << "rotate=20";
        QTest::newRow("back to 0") << "45" << 0.0 << "rotate=-45";
        QTest::newRow("the short way round") << "170" << -170.0 << "rotate=20";
        QTest::newRow("the same angle") << "30" << 30.0 << "";
        QTest::newRow("items at different angles") << "err" << 15.0 << "rotate=15";
    }

    void rotationBoxHoldsTheAbsoluteAngle()
    {
        QFETCH(QString, reported);
        QFETCH(double, typed);
        QFETCH(QString, expected);
        QDoubleSpinBox *rotation = spin(ON::RotationSpin);
        // Keyboard tracking is off, so a value is committed when editing finishes rather than on
        // each keystroke.
        QVERIFY(!rotation->keyboardTracking());
        panel->setSelectItemParms({{QStringLiteral("rotation"), reported}}, QRectF(0, 0, 100, 100));
        QCOMPARE(rotation->value(), reported == "err" ? 0.0 : reported.toDouble());
        // Showing the selection's angle must not itself send a turn.
        QVERIFY(host.itemEdits.isEmpty());
        rotation->setValue(typed);
        // The box keeps what was typed.
        QCOMPARE(rotation->value(), typed);
        if (expected.isEmpty())
            QVERIFY(host.itemEdits.isEmpty());
        else
            QCOMPARE(onlyEdit(), expected);
    }

    void controlSendsAttribute_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("italic") << "fontStyle" << "1" << "font-style=italic";
        QTest::newRow("normal") << "fontStyle" << "0" << "font-style=normal";
        QTest::newRow("vertical") << "direction" << "1" << "lumaCraft:TextDirection=V";
        QTest::newRow("centre") << "alignment" << "1" << "lumaCraft:Alignment=AlignCenter";
        QTest::newRow("right") << "alignment" << "2" << "lumaCraft:Alignment=AlignRight";
        QTest::newRow("word spacing") << "wordSpacing" << "-12" << "lumaCraft:WordSpacing=-12";
        QTest::newRow("line spacing") << "lineSpacing" << "30" << "lumaCraft:LineSpacing=30";
        QTest::newRow("halftone") << "image" << "1" << "lumacraft:image=halftone";
        QTest::newRow("grey") << "image" << "2" << "lumacraft:image=gray";
        QTest::newRow("Floyd-Steinberg") << "image" << "3" << "lumacraft:image=floyd";
        QTest::newRow("Jarvis-Judice-Ninke") << "image" << "4" << "lumacraft:image=jarvis";
        QTest::newRow("Stucki") << "image" << "5" << "lumacraft:image=stucki";
        QTest::newRow("Atkinson") << "image" << "6" << "lumacraft:image=atkinson";
        QTest::newRow("Sierra") << "image" << "7" << "lumacraft:image=sierra";
        QTest::newRow("Bayer") << "image" << "8" << "lumacraft:image=bayer";
        QTest::newRow("brightness") << "brightness" << "-20" << "lumacraft:imageBrightness=-20";
        QTest::newRow("contrast") << "contrast" << "35" << "lumacraft:imageContrast=35";
        QTest::newRow("gamma") << "gamma" << "1.8" << "lumacraft:imageGamma=1.8";
        QTest::newRow("min power") << "minPower" << "15" << "lumacraft:imageMinPower=15";
        QTest::newRow("max power") << "maxPower" << "70" << "lumacraft:imageMaxPower=70";
        QTest::newRow("negative") << "negative" << "1" << "lumacraft:imageNegative=1";
        QTest::newRow("air assist") << "airAssist" << "1" << "lumacraft:airAssist=on";
        QTest::newRow("no air assist") << "airAssist" << "0" << "lumacraft:airAssist=off";
        QTest::newRow("constant power") << "laserMode" << "1" << "lumacraft:laserMode=M3";
        QTest::newRow("dynamic power") << "laserMode" << "0" << "lumacraft:laserMode=M4";
        QTest::newRow("rows one way") << "fillPattern" << "1" << "lumacraft:fillPattern=oneway";
        QTest::newRow("cross-hatch") << "fillPattern" << "2" << "lumacraft:fillPattern=crosshatch";
        QTest::newRow("offset fill") << "fillPattern" << "3" << "lumacraft:fillPattern=offset";
        QTest::newRow("rows both ways") << "fillPattern" << "0" << "lumacraft:fillPattern=bothways";
        QTest::newRow("kerf") << "kerf" << "0.15" << "lumacraft:kerfWidth=0.15";
        QTest::newRow("filling") << "mode" << "1" << "fill=#80000000";
        QTest::newRow("fill and cut") << "mode" << "2" << "fill=#80000000 lumacraft:fillAndCut=1";
        QTest::newRow("passes") << "passes" << "3" << "lumacraft:scanTimes=3";
        QTest::newRow("power") << "power" << "55" << "lumacraft:scanPower=55";
        QTest::newRow("speed") << "speed" << "45" << "lumacraft:scanSpeed=45";
        QTest::newRow("line gap") << "lineGap" << "0.1234" << "lumacraft:scanAccuracy=0.1234";
        QTest::newRow("angle") << "angle" << "-45" << "lumacraft:scanAngle=-45";
        QTest::newRow("scan error") << "scanError" << "-0.15" << "lumacraft:scanError=-0.15";
        QTest::newRow("over-scan") << "overScan" << "4.5" << "lumacraft:scanBuffer=4.5";
        QTest::newRow("x error") << "xError" << "-0.08" << "lumacraft:XMotorMovementError=-0.08";
        QTest::newRow("y error") << "yError" << "0.05" << "lumacraft:YMotorMovementError=0.05";
    }

    void controlSendsAttribute()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // Control names from the data rows map to combo boxes, spin boxes or check boxes by object
        // name.
        const QHash<QString, const char *> lists{{"fontStyle", ON::FontStyleList},
                                                 {"direction", ON::TextDirectionList},
                                                 {"alignment", ON::TextAlignmentList},
                                                 {"image", ON::ImageModeList},
                                                 {"laserMode", ON::LaserModeList},
                                                 {"fillPattern", ON::FillPatternList},
                                                 {"mode", ON::EngraveModeList}};
        const QHash<QString, const char *> spins{
            {"wordSpacing", ON::WordSpacingSpin}, {"lineSpacing", ON::LineSpacingSpin},
            {"passes", ON::PassesSpin},           {"power", ON::ItemPowerSpin},
            {"speed", ON::ItemSpeedSpin},         {"lineGap", ON::LineGapSpin},
            {"angle", ON::ScanAngleSpin},         {"scanError", ON::ScanErrorSpin},
            {"overScan", ON::OverScanSpin},       {"xError", ON::XErrorSpin},
            {"yError", ON::YErrorSpin},           {"brightness", ON::ImageBrightnessSpin},
            {"contrast", ON::ImageContrastSpin},  {"gamma", ON::ImageGammaSpin},
            {"minPower", ON::ImageMinPowerSpin},  {"maxPower", ON::ImageMaxPowerSpin},
            {"kerf", ON::KerfWidthSpin}};
        const QHash<QString, const char *> boxes{{"negative", ON::ImageNegativeBox},
                                                 {"airAssist", ON::AirAssistBox}};
        // Each box is first set to the opposite state with signals blocked, so the real change
        // always emits and produces exactly one edit.
        if (boxes.contains(control)) {
            auto *box = find<QCheckBox>(boxes.value(control));
            {
                const QSignalBlocker blocker(box);
                box->setChecked(value != "1");
            }
            box->setChecked(value == "1");
            QCOMPARE(onlyEdit(), expected);
            return;
        }
        if (control == "fontStyle" || control == "direction" || control == "alignment" || control == "image"
            || control == "laserMode" || control == "fillPattern") {
            // Start from another index so that the change is reported.
            const QSignalBlocker blocker(list(lists.value(control)));
            list(lists.value(control))->setCurrentIndex(value == "0" ? 1 : 0);
        }
        if (lists.contains(control))
            list(lists.value(control))->setCurrentIndex(value.toInt());
        else
            spin(spins.value(control))->setValue(value.toDouble());
        QCOMPARE(onlyEdit(), expected);
    }

    void resultLabelsFollowDevicePanel()
    {
        // Item power 50% of a device power of 80 shows as 40%; below, speed 25% of 120 mm/s shows
        // as 30mm/s. Power sets the box before the message, speed the message before the box, so
        // both orders update the label.
        spin(ON::ItemPowerSpin)->setValue(50);
        // Drops the power box's own edit so only the later speed edit is counted.
        host.clear();
        panel->putSetMessage({panelMessageNumber(ItemPrintPower, 80)});
        QCOMPARE(find<QLabel>(ON::ItemPowerLabel)->text(), QStringLiteral("40%"));
        panel->putSetMessage({panelMessageNumber(ItemPrintSpeed, 120)});
        spin(ON::ItemSpeedSpin)->setValue(25);
        QCOMPARE(find<QLabel>(ON::ItemSpeedLabel)->text(), QStringLiteral("30mm/s"));
        // Only the speed box's own edit reached the scene, not the messages.
        QCOMPARE(onlyEdit(), QStringLiteral("lumacraft:scanSpeed=25"));
    }

    void badMessagesChangeNothing_data()
    {
        QTest::addColumn<QString>("text");
        // Rows cover a missing value, nan, a code the panel does not act on, an empty string, and
        // hardware messages whose text is missing or unparseable.
        QTest::newRow("too few") << QStringLiteral("set:1");
        QTest::newRow("nan") << QStringLiteral("set:1 value:nan");
        QTest::newRow("unknown code") << QStringLiteral("set:7 value:3");
        QTest::newRow("empty") << QString();
        QTest::newRow("hardware without value") << QStringLiteral("set:2 value:");
        QTest::newRow("hardware garbage") << QStringLiteral("set:2 value:x.y");
    }

    void badMessagesChangeNothing()
    {
        QFETCH(QString, text);
        // None of them may move the power label, change the hardware version from its initial
        // 0.0.0, or send an edit.
        const QString before = find<QLabel>(ON::ItemPowerLabel)->text();
        panel->putSetMessage({text});
        QCOMPARE(find<QLabel>(ON::ItemPowerLabel)->text(), before);
        QCOMPARE(panel->hardwareVersion(), QStringLiteral("0.0.0"));
        QVERIFY(host.itemEdits.isEmpty());
    }

    void factoryDefaultsPerLine_data()
    {
        QTest::addColumn<QString>("hardware");
        QTest::addColumn<QList<double>>("expected"); // over-scan, scan, X, Y
        QTest::newRow("1.0.0") << "1.0.0" << QList<double>{6, -0.2, -0.08, -0.05};
        QTest::newRow("2.0.0") << "2.0.0" << QList<double>{6, -0.15, -0.02, -0.02};
        // The stored version selects the factory values: for 1.0.0 and 2.0.0 the reset replaces
        // the stored errors and over-scan, while 3.0.0 keeps what was stored. In every row the
        // line gap resets to 0.025 despite the stored 0.5.
        QTest::newRow("3.0.0 keeps") << "3.0.0" << QList<double>{1.5, 0.3, 0.1, 0.2};
    }

    void factoryDefaultsPerLine()
    {
        QFETCH(QString, hardware);
        QFETCH(QList<double>, expected);
        panel.reset(); // it would write its own values on the way out
        // All values are written while no panel exists, so the new panel reads them when it is
        // built.
        store("itemProperty/lowerHardWareVersion", hardware);
        store("itemProperty/overScanSize", 1.5);
        store("itemProperty/scanErr", 0.3);
        store("itemProperty/engraveXErr", 0.1);
        store("itemProperty/engraveYErr", 0.2);
        store("itemProperty/scanGap", 0.5);
        makePanel();
        find<QPushButton>(ON::FactoryDefaultsButton)->click();
        QCOMPARE(panel->defaultOverScan(), expected.at(0));
        QCOMPARE(panel->defaultScanErr(), expected.at(1));
        QCOMPARE(panel->defaultXErr(), expected.at(2));
        QCOMPARE(panel->defaultYErr(), expected.at(3));
        QCOMPARE(panel->defaultScanGap(), 0.025);
        QCOMPARE(spin(ON::OverScanSpin)->value(), expected.at(0));
        // The reset also reaches the scene as a DefaultParameters edit carrying the new scan
        // error.
        QCOMPARE(host.lastEdit("DefaultParameters:scanError"), QString::number(expected.at(1)));
    }

    void hardwareChangeTouchesDefaultsOnly()
    {
        // A selection with its own scanError is shown first, so any write to it would appear as a
        // non-default edit below.
        panel->setSelectItemParms({{"scanError", "0.5"}}, QRectF(0, 0, 10, 10));
        panel->putSetMessage({panelMessageText(ItemHardwareVersion, "1.0.0")});
        QCOMPARE(panel->hardwareVersion(), QStringLiteral("1.0.0"));
        QCOMPARE(panel->defaultScanErr(), -0.2);
        // Only the scene's defaults changed; no attribute of the selection.
        for (const auto &edit : host.itemEdits)
            QVERIFY2(edit.first.first().startsWith("DefaultParameters:"), qPrintable(edit.first.first()));
        QCOMPARE(host.lastEdit("DefaultParameters:scanError"), QStringLiteral("-0.2"));
        host.clear();
        // Repeating the same version sends no edits at all.
        panel->putSetMessage({panelMessageText(ItemHardwareVersion, "1.0.0")}); // same version again
        QVERIFY(host.itemEdits.isEmpty());
    }

    void selectionShowsGroups()
    {
        auto *character = find<QGroupBox>(ON::CharacterGroup);
        auto *image = find<QGroupBox>(ON::ImageGroup);
        // Shown so that isVisible can report true; it stays false for children of an unshown
        // window.
        panel->show();
        panel->setSelectItemParms({{"word", "1"}, {"alignment", "AlignRight"}, {"textDirection", "V"}},
                                  QRectF(0, 0, 10, 10));
        QVERIFY(character->isVisible());
        QVERIFY(!image->isVisible());
        // AlignRight is index 2 and V is index 1, the same indices controlSendsAttribute selects
        // to send them.
        QCOMPARE(list(ON::TextAlignmentList)->currentIndex(), 2);
        QCOMPARE(list(ON::TextDirectionList)->currentIndex(), 1);
        panel->setSelectItemParms({{"image", "gray"}, {"fill", "none"}}, QRectF(0, 0, 10, 10));
        QVERIFY(!character->isVisible());
        QVERIFY(image->isVisible());
        // gray is image index 2, and fill none shows as engrave mode 0.
        QCOMPARE(list(ON::ImageModeList)->currentIndex(), 2);
        QCOMPARE(list(ON::EngraveModeList)->currentIndex(), 0);
        panel->setSelectItemParms({{"image", "atkinson"}, {"imageBrightness", "12"}, {"imageContrast", "-7"},
                                   {"imageGamma", "2.2"}, {"imageNegative", "1"}, {"imageMinPower", "10"},
                                   {"imageMaxPower", "90"}, {"airAssist", "on"}, {"laserMode", "M3"}},
                                  QRectF(0, 0, 10, 10));
        // atkinson is index 6; airAssist on checks the box and M3 selects laser mode 1.
        QCOMPARE(list(ON::ImageModeList)->currentIndex(), 6);
        QCOMPARE(spin(ON::ImageBrightnessSpin)->value(), 12.0);
        QCOMPARE(spin(ON::ImageContrastSpin)->value(), -7.0);
        QCOMPARE(spin(ON::ImageGammaSpin)->value(), 2.2);
        QCOMPARE(spin(ON::ImageMinPowerSpin)->value(), 10.0);
        QCOMPARE(spin(ON::ImageMaxPowerSpin)->value(), 90.0);
        QVERIFY(find<QCheckBox>(ON::ImageNegativeBox)->isChecked());
        QVERIFY(find<QCheckBox>(ON::AirAssistBox)->isChecked());
        QCOMPARE(list(ON::LaserModeList)->currentIndex(), 1);
        panel->setSelectItemParms({{"image", "gray"}, {"airAssist", "default"}, {"laserMode", "M4"}},
                                  QRectF(0, 0, 10, 10));
        // airAssist default unchecks the box, and M4 selects index 0.
        QVERIFY(!find<QCheckBox>(ON::AirAssistBox)->isChecked());
        QCOMPARE(list(ON::LaserModeList)->currentIndex(), 0);
        panel->setSelectItemParms({{"fill", "#000"}, {"fillPattern", "crosshatch"}, {"kerfWidth", "0.2"}},
                                  QRectF(0, 0, 10, 10));
        QCOMPARE(list(ON::FillPatternList)->currentIndex(), 2);
        QCOMPARE(spin(ON::KerfWidthSpin)->value(), 0.2);
        // Items that differ leave the list as it was.
        panel->setSelectItemParms({{"fill", "#000"}, {"fillPattern", "err"}}, QRectF(0, 0, 10, 10));
        // "err" marks items that differ, so the list stays on the crosshatch row.
        QCOMPARE(list(ON::FillPatternList)->currentIndex(), 2);
        panel->setSelectItemParms({{"fill", "#000"}, {"fillPattern", "offset"}, {"kerfWidth", "0"}},
                                  QRectF(0, 0, 10, 10));
        QCOMPARE(list(ON::FillPatternList)->currentIndex(), 3);
        QCOMPARE(spin(ON::KerfWidthSpin)->value(), 0.0);

        // Fill and cut shows as the third mode; leaving it clears it in the
        // same edit, other selections change the fill only.
        panel->setSelectItemParms({{"fill", "#000"}, {"fillAndCut", "1"}}, QRectF(0, 0, 10, 10));
        QCOMPARE(list(ON::EngraveModeList)->currentIndex(), 2);
        // Leaving fill and cut for plain filling sends the fill and lumacraft:fillAndCut=0 in one
        // edit.
        list(ON::EngraveModeList)->setCurrentIndex(1);
        QCOMPARE(onlyEdit(), QStringLiteral("fill=#80000000 lumacraft:fillAndCut=0"));
        host.itemEdits.clear();
        panel->setSelectItemParms({{"fill", "none"}, {"fillAndCut", "1"}}, QRectF(0, 0, 10, 10));
        QCOMPARE(list(ON::EngraveModeList)->currentIndex(), 0);
        list(ON::EngraveModeList)->setCurrentIndex(1);
        // An item shown as mode 0 gets only the fill, even though it carried fillAndCut.
        QCOMPARE(onlyEdit(), QStringLiteral("fill=#80000000"));
        host.itemEdits.clear();
        // Unknown list values keep the earlier indices (gray 2, AlignRight 2); nan and an empty
        // power leave the power box at 100; nothing here is sent back to the scene.
        panel->setSelectItemParms({{"image", "sepia"}, {"alignment", "AlignJustify"}, {"scanPower", "nan"},
                                   {"scanSpeed", ""}, {"scanTimes", "1e308"}},
                                  QRectF(0, 0, 10, 10));
        QCOMPARE(list(ON::ImageModeList)->currentIndex(), 2);
        QCOMPARE(list(ON::TextAlignmentList)->currentIndex(), 2);
        QCOMPARE(spin(ON::ItemPowerSpin)->value(), 100.0);
        QCOMPARE(spin(ON::PassesSpin)->value(), 100.0); // clamped to the box
        QVERIFY(host.itemEdits.isEmpty());
    }

    void damagedSettingsFallBack_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text") << QVariant(QStringLiteral("garbage"));
        QTest::newRow("nan") << QVariant(qQNaN());
        QTest::newRow("huge") << QVariant(1e308);
        QTest::newRow("negative") << QVariant(-1e308);
    }

    void damagedSettingsFallBack()
    {
        QFETCH(QVariant, stored);
        panel.reset();
        // Every key gets the same damaged value, so each key has to fall back on its own.
        for (const char *key : {"lowerHardWareVersion", "whLock", "sceneRealRatio", "referencePoint", "scanGap",
                                "scanTimes", "scanAngle", "scanErr", "overScanSize", "engraveXErr", "engraveYErr"})
            store(QStringLiteral("itemProperty/") + key, stored);
        makePanel();
        QCOMPARE(panel->hardwareVersion(), QStringLiteral("0.0.0"));
        QCOMPARE(panel->defaultScanGap(), 0.025);
        QCOMPARE(panel->defaultScanTimes(), 1);
        QCOMPARE(panel->defaultScanAngle(), 180);
        QCOMPARE(panel->defaultScanErr(), 0.0);
        QCOMPARE(spin(ON::LineGapSpin)->value(), 0.025);
        // The fallbacks are aspect lock on and reference point 4, the centre.
        QVERIFY(find<QPushButton>(ON::AspectLockButton)->isChecked());
        QVERIFY(panel->findChild<QPushButton *>(QStringLiteral("referencePoint4"))->isChecked());
        panel->setSpinBoxRectF(QRectF(100, 100, 50, 50));
        QCOMPARE(spin(ON::ItemWidthSpin)->value(), 4.0); // the factory 0.08 mm per unit
    }

    void savedDefaultsRoundTrip()
    {
        spin(ON::ScanErrorSpin)->setValue(-0.35);
        // Values typed into the boxes are stored with the save button; makePanel destroys and
        // rebuilds the panel, which reads them back.
        spin(ON::PassesSpin)->setValue(4);
        find<QPushButton>(ON::SaveDefaultsButton)->click();
        QCOMPARE(panel->defaultScanErr(), -0.35);
        makePanel();
        QCOMPARE(panel->defaultScanErr(), -0.35);
        QCOMPARE(panel->defaultScanTimes(), 4);
    }

    void testDesignButton()
    {
        // The test design goes to the host's svgClicked by its resource path; the panel does not
        // load it itself.
        find<QPushButton>(ON::TestDesignButton)->click();
        QCOMPARE(host.clickedDesigns, QStringList{QStringLiteral(":/parameter_svg/interpolation_v0.1.svg")});
    }

    void testDesignCarriesEveryParameter()
    {
        QFile file(QStringLiteral(":/parameter_svg/interpolation_v0.1.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        // Namespace processing is on, so parameters can be looked up with hasAttributeNS and
        // attributeNS.
        QVERIFY(document.setContent(&file, true));
        const QString ns = QStringLiteral("http://www.lumacraft.net/scribo");
        const QStringList parameters{"scanPower", "scanSpeed", "scanTimes", "scanBuffer", "scanAccuracy",
                                     "scanAngle", "scanError", "XMotorMovementError", "YMotorMovementError"};
        const QDomNodeList rects = document.elementsByTagName(QStringLiteral("rect"));
        int filled = 0;
        int cut = 0;
        QSet<QString> scanErrors;
        QSet<QString> cutErrors;
        for (int i = 0; i < rects.size(); ++i) {
            const QDomElement rect = rects.at(i).toElement();
            for (const QString &parameter : parameters)
                QVERIFY2(rect.hasAttributeNS(ns, parameter), qPrintable(parameter));
            // Rects with fill none are counted as cut squares, all others as filled squares.
            if (rect.attribute("fill") == QLatin1String("none")) {
                ++cut;
                cutErrors.insert(rect.attributeNS(ns, "XMotorMovementError"));
            } else {
                ++filled;
                scanErrors.insert(rect.attributeNS(ns, "scanError"));
            }
        }
        QVERIFY(filled >= 5);
        QVERIFY(cut >= 5);
        // Set sizes equal to the counts mean no two filled squares share a scanError and no two
        // cut squares share an X motor error.
        QCOMPARE(scanErrors.size(), filled); // each square its own value
        QCOMPARE(cutErrors.size(), cut);
    }

    void materialPresetsApplyAsOneEdit()
    {
        // Found by type, without an object name.
        auto *presets = panel->findChild<MaterialPresets *>();
        QVERIFY(presets);
        // Fields in order: name, power, speed, passes, line gap, as the expected edit below shows.
        MaterialPresets::Preset plywood{QStringLiteral("plywood 3 mm"), 90, 15, 2, 0.1};
        presets->savePreset(plywood);
        // The old panel and its presets widget are gone, so the widget is looked up again in the
        // rebuilt panel.
        makePanel(); // stored and read back
        presets = panel->findChild<MaterialPresets *>();
        QCOMPARE(presets->presets().size(), 1);
        QCOMPARE(presets->presets().first().name, plywood.name);
        // Applying sends power, speed, passes and line gap together as one edit.
        find<QPushButton>(ON::PresetApplyButton)->click();
        QCOMPARE(onlyEdit(), QStringLiteral("lumacraft:scanPower=90 lumacraft:scanSpeed=15 lumacraft:scanTimes=2 "
                                            "lumacraft:scanAccuracy=0.1"));
    }

    void presetSavedFromTypedName()
    {
        spin(ON::ItemPowerSpin)->setValue(70);
        spin(ON::ItemSpeedSpin)->setValue(20);
        spin(ON::PassesSpin)->setValue(3);
        auto *names = list(ON::PresetList);
        // The spaces around the typed name are trimmed when it is saved.
        names->setEditText(QStringLiteral("  acrylic 2 mm "));
        find<QPushButton>(ON::PresetSaveButton)->click();
        const auto presets = panel->findChild<MaterialPresets *>()->presets();
        QCOMPARE(presets.size(), 1);
        QCOMPARE(presets.first().name, QStringLiteral("acrylic 2 mm"));
        QCOMPARE(presets.first().power, 70.0);
        QCOMPARE(presets.first().passes, 3);
        // Deleting the only preset empties the list and disables applying.
        find<QPushButton>(ON::PresetDeleteButton)->click();
        QVERIFY(panel->findChild<MaterialPresets *>()->presets().isEmpty());
        QVERIFY(!find<QPushButton>(ON::PresetApplyButton)->isEnabled());
    }

    void presetSavedWithoutANameGetsOne()
    {
        spin(ON::ItemPowerSpin)->setValue(70);
        spin(ON::ItemSpeedSpin)->setValue(20);
        spin(ON::PassesSpin)->setValue(3);
        auto *names = list(ON::PresetList);
        // A name of only spaces counts as none; the generated name must contain the power, speed
        // and passes values 70, 20 and 3.
        names->setEditText(QStringLiteral("   "));
        QTest::mouseClick(find<QPushButton>(ON::PresetSaveButton), Qt::LeftButton);
        auto presets = panel->findChild<MaterialPresets *>()->presets();
        QCOMPARE(presets.size(), 1);
        const QString name = presets.first().name;
        QVERIFY2(name.contains("70") && name.contains("20") && name.contains("3"), qPrintable(name));
        QCOMPARE(presets.first().power, 70.0);
        // The list shows the name it was given, ready to apply.
        QCOMPARE(names->currentText(), name);
        QVERIFY(find<QPushButton>(ON::PresetApplyButton)->isEnabled());

        // Other values without a name make a second preset.
        spin(ON::ItemPowerSpin)->setValue(45);
        names->setEditText(QString());
        QTest::mouseClick(find<QPushButton>(ON::PresetSaveButton), Qt::LeftButton);
        presets = panel->findChild<MaterialPresets *>()->presets();
        QCOMPARE(presets.size(), 2);
        QVERIFY(presets.at(1).name != name);
    }

    void parameterHelpOpensTheManualInAnyLanguage_data()
    {
        QTest::addColumn<QString>("stored"); // empty: no language chosen in the menu
        QTest::addColumn<QString>("systemLocale");
        QTest::addColumn<QString>("page");
        // A stored language wins over the system locale. Chinese, chosen or from the system, opens
        // the /zh/ manual; the other rows, Korean included, open /en/.
        QTest::newRow("nothing chosen, English system") << "" << "en_GB" << "/en/";
        QTest::newRow("nothing chosen, Chinese system") << "" << "zh_CN" << "/zh/";
        QTest::newRow("nothing chosen, Korean system") << "" << "ko_KR" << "/en/";
        QTest::newRow("Korean chosen") << "Korean" << "zh_CN" << "/en/";
        QTest::newRow("Chinese chosen") << "Chinese" << "en_GB" << "/zh/";
    }

    void parameterHelpOpensTheManualInAnyLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, systemLocale);
        QFETCH(QString, page);
        clearSettings();
        if (!stored.isEmpty())
            store(QStringLiteral("languages/language"), stored);
        // The default locale and the https handler are restored before any QCOMPARE, so a failing
        // comparison, which returns from the test, cannot leak them into later tests.
        const QLocale before;
        QLocale::setDefault(QLocale(systemLocale));
        UrlCatcher catcher;
        // https links go to the catcher's open slot instead of the desktop; the advanced button is
        // pressed before the help button.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        find<QPushButton>(ON::PrintAdvancedButton)->click();
        QTest::mouseClick(find<QPushButton>(ON::ParameterHelpButton), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QLocale::setDefault(before);
        QCOMPARE(catcher.urls.size(), 1);
        QVERIFY2(catcher.urls.first().toString().contains(page), qPrintable(catcher.urls.first().toString()));
    }

    void damagedPresetsAreSkipped()
    {
        // As in factoryDefaultsPerLine, the panel is destroyed before the settings are written.
        panel.reset();
        QSettings settings(QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application));
        // Two presets are written directly, one with power nan and one valid; only the valid one
        // may load.
        settings.beginWriteArray("materialPresets", 2);
        settings.setArrayIndex(0);
        settings.setValue("name", "broken");
        settings.setValue("power", "nan");
        settings.setValue("speed", 10);
        settings.setValue("passes", 1);
        settings.setValue("lineGap", 0.1);
        settings.setArrayIndex(1);
        settings.setValue("name", "good");
        settings.setValue("power", 10);
        settings.setValue("speed", 10);
        settings.setValue("passes", 1);
        settings.setValue("lineGap", 0.1);
        settings.endArray();
        // sync writes the array out before the new panel reads it.
        settings.sync();
        makePanel();
        const auto presets = panel->findChild<MaterialPresets *>()->presets();
        QCOMPARE(presets.size(), 1);
        QCOMPARE(presets.first().name, QStringLiteral("good"));
    }
};

SCRIBO_TEST_MAIN(TestItemProperty)
#include "test_itemproperty.moc"
