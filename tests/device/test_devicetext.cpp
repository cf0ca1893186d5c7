// The device link's text: panel messages, command lines, reply lines, stored
// machine settings and job packages. No port involved.
#include "common/testenvironment.h"

#include "device/charactercounter.h"
#include "device/devicejobrunner.h"
#include "device/gcodefile.h"
#include "device/grblcodes.h"
#include "device/grblcommands.h"
#include "device/grblreply.h"
#include "device/jobpackage.h"
#include "device/jobqueue.h"
#include "device/machinesettings.h"
#include "device/panelmessage.h"

#include <QSettings>
#include <zlib.h>

// Checks, without any port, the text the device link builds and reads: panel messages, Grbl
// command lines and override bytes, classified and parsed reply lines, stored machine settings,
// G-code file reading and compressed job packages. Each private slot is a Qt Test function, and
// QTest runs every row filled by a slot ending in _data through the slot of the same name without
// that suffix, fetching columns by name. Most functions under test are called without an object,
// so their rows share no state. The exceptions build a local CharacterCounter, JobQueue,
// ProgressSteps or GrblMachineSettings and drive it in a fixed order of calls, and
// storedSettingsRoundTrip reads and writes a real QSettings store.
class TestDeviceText : public QObject
{
    Q_OBJECT
private slots:
    void numbersFromText_data();
    void numbersFromText();
    void panelMessageForm_data();
    void panelMessageForm();

    void laserLines_data();
    void laserLines();
    void jogLines_data();
    void jogLines();
    void machineSettingLines_data();
    void machineSettingLines();
    void frameProgramIsNineCountedLines();

    void replyKinds_data();
    void replyKinds();
    void overrideSteps_data();
    void overrideSteps();
    void versions_data();
    void versions();
    void bufferSizeOfOptionLine_data();
    void bufferSizeOfOptionLine();
    void settingLines_data();
    void settingLines();
    void statusPositionTakesFirstTwoNumbers();
    void workPositionFromStatus_data();
    void workPositionFromStatus();
    void coolantLines_data();
    void coolantLines();
    void hardwareLinesMatchExactly_data();
    void hardwareLinesMatchExactly();

    void settingsFromControllerReachPanel_data();
    void settingsFromControllerReachPanel();
    void storedSettingsRoundTrip();

    void counterKeepsBudget();

    void packagesHoldWholeLinesAndDecompress_data();
    void packagesHoldWholeLinesAndDecompress();
    void streamRulesKeepReserveAndThreshold_data();
    void streamRulesKeepReserveAndThreshold();
    void progressSteps_data();
    void progressSteps();
    void announcementText();

    void gcodeFileLinesGoAsWritten_data();
    void gcodeFileLinesGoAsWritten();
    void gcodeFileRefusesWhatCannotBeSent_data();
    void gcodeFileRefusesWhatCannotBeSent();
    void fanLinesAndCodes_data();
    void fanLinesAndCodes();
};

// Numbers come out in order of appearance, keeping a leading minus sign and the decimal point,
// whatever separates them: in the status report the 0 after Hold: is a field just like the
// coordinates. An empty text, or one without digits, gives an empty list.
void TestDeviceText::numbersFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("code and value") << "set:5 value:3" << QStringList{"5", "3"};
    QTest::newRow("position") << "set:21 value:value:x12.5,y40" << QStringList{"21", "12.5", "40"};
    QTest::newRow("negative") << "set:21 value:value:x-1.5,y-2" << QStringList{"21", "-1.5", "-2"};
    QTest::newRow("status report") << "<Hold:0|MPos:10.000,20.000,0.000|FS:0,0>"
                                   << QStringList{"0", "10.000", "20.000", "0.000", "0", "0"};
    QTest::newRow("setting") << "$110=6000.000\r\n" << QStringList{"110", "6000.000"};
    // Besides numbers, the characters ?, (, ) and + come back as fields of their own, while
    // letters are dropped.
    QTest::newRow("kept characters") << "a?b(c)d+e" << QStringList{"?", "(", ")", "+"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("no numbers") << "ok\r\n" << QStringList{};
}

void TestDeviceText::numbersFromText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QCOMPARE(getNumbersFromStr(text), fields);
}

// A numeric panel message is set:<code> value:<number>, with the number in at most six significant
// digits: 1/3 becomes 0.333333, 100.0 loses its fraction and 12345678 turns into 1.23457e+07. The
// rows also fix the codes: progress 5, maximum X speed 13, work width 11.
void TestDeviceText::panelMessageForm_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("fraction") << int(PanelProgress) << 37.5 << "set:5 value:37.5";
    QTest::newRow("whole") << int(PanelProgress) << 100.0 << "set:5 value:100";
    QTest::newRow("six digits") << int(PanelMaxSpeedX) << 1.0 / 3.0 << "set:13 value:0.333333";
    QTest::newRow("large") << int(PanelWorkWidth) << 12345678.0 << "set:11 value:1.23457e+07";
}

void TestDeviceText::panelMessageForm()
{
    QFETCH(int, code);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(panelMessageNumber(code, value), text);
    // The text form puts the given text after value: untouched, so a value that itself starts with
    // value: shows the word twice, and the %1 %2 placeholders are not filled in.
    QCOMPARE(panelMessageText(PanelPosition, "value:x10,y20"), QString("set:19 value:value:x10,y20"));
    QCOMPARE(panelMessageValueText("set:10 value:/tmp/a b"), QString("/tmp/a b"));
    QCOMPARE(panelMessageText(PanelConnected, "%1 %2"), QString("set:1 value:%1 %2"));
}

void TestDeviceText::laserLines_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("maxPower");
    QTest::addColumn<QByteArray>("fan");
    QTest::addColumn<QByteArray>("power");
    QTest::newRow("6 % keeps the fan off") << 6.0 << 1000.0 << QByteArray("M107\n") << QByteArray("M3 G1F100 S60\n");
    QTest::newRow("6.5 % turns it on") << 6.5 << 1000.0 << QByteArray("M106 G1F100 S0\n")
                                       << QByteArray("M3 G1F100 S65\n");
    QTest::newRow("5 % of 1000") << 5.0 << 1000.0 << QByteArray("M107\n") << QByteArray("M3 G1F100 S50\n");
    QTest::newRow("fraction") << 33.3 << 255.0 << QByteArray("M106 G1F100 S0\n")
                              << QByteArray("M3 G1F100 S84.915\n");
}

void TestDeviceText::laserLines()
{
    QFETCH(double, percent);
    QFETCH(double, maxPower);
    QFETCH(QByteArray, fan);
    QFETCH(QByteArray, power);
    QCOMPARE(GrblCommand::openLaser(percent, maxPower), (QList<QByteArray>{fan, power}));
    QCOMPARE(GrblCommand::closeLaser(), (QList<QByteArray>{"S0 G0 M5\n", "M107\n"}));
}

// Directions 1 to 4 are up, down, left and right as a relative jog of the given distance, up being
// negative Y and left negative X. Any other direction, here 0 and 5, gives an empty line, so
// nothing is sent.
void TestDeviceText::jogLines_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("up") << 1 << QByteArray("$J=G21G91X0Y-5F16000\n");
    QTest::newRow("down") << 2 << QByteArray("$J=G21G91X0Y5F16000\n");
    QTest::newRow("left") << 3 << QByteArray("$J=G21G91X-5Y0F16000\n");
    QTest::newRow("right") << 4 << QByteArray("$J=G21G91X5Y0F16000\n");
    QTest::newRow("none") << 0 << QByteArray();
    QTest::newRow("beyond") << 5 << QByteArray();
}

void TestDeviceText::jogLines()
{
    QFETCH(int, direction);
    QFETCH(QByteArray, line);
    // The feed F16000 is the first argument times the last, 200 × 80, in both the relative jog and
    // the absolute setPosition line.
    QCOMPARE(GrblCommand::move(200, 5, direction, 80), line);
    QCOMPARE(GrblCommand::setPosition(200, 10.5, 20, 80), QByteArray("$J=G21G90X10.5Y20F16000\n"));
}

// runParameter turns a word followed by a number into a $ line: workWidth to $130, workHeight to
// $131, accX and accY to $120 and $121, direction to $3, number as given. Speeds are scaled:
// speedX100 with 80 gives $110=8000, speedY100 with 100 gives $111=10000.
void TestDeviceText::machineSettingLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("width") << "workWidth150" << QByteArray("$130=150\n");
    QTest::newRow("height") << "workHeight120.5" << QByteArray("$131=120.5\n");
    QTest::newRow("speed x") << "speedX100" << QByteArray("$110=8000\n");
    QTest::newRow("speed y") << "speedY100" << QByteArray("$111=10000\n");
    QTest::newRow("acc x") << "accX3000" << QByteArray("$120=3000\n");
    QTest::newRow("acc y") << "accY2500" << QByteArray("$121=2500\n");
    QTest::newRow("direction") << "direction3" << QByteArray("$3=3\n");
    // An unknown word, a missing number or one that does not parse all give an empty line.
    QTest::newRow("unknown word") << "depth3" << QByteArray();
    QTest::newRow("no number") << "workWidth" << QByteArray();
    QTest::newRow("not a number") << "workWidth?" << QByteArray();
}

void TestDeviceText::machineSettingLines()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, line);
    QCOMPARE(GrblCommand::runParameter(text, 80, 100), line);
}

// The expected lines trace the rectangle in millimetres: a rapid to the corner (1, 2), then X to 1
// + 10 = 11 at F16000 (200 × 80), Y to 2 + 20 = 22, back to X1 and Y2, closed by G0 and G90.
void TestDeviceText::frameProgramIsNineCountedLines()
{
    // 125 x 250 design units from (12.5, 25): 1 mm, 2 mm, 10 mm wide, 20 mm high.
    const QList<QByteArray> program = GrblCommand::frameProgram(QRectF(12.5, 25, 125, 250), 200, 80);
    const QList<QByteArray> expected{"G00 G17 G40 G21 G54\n", "G90\n", "G0X1Y2\n", "G1X11F16000\n", "G1Y22\n",
                                     "G1X1\n", "G1Y2\n", "G0\n", "G90\n"};
    QCOMPARE(program, expected);
}

// classify must match the whole reply: ok exactly, error: or ALARM: with digits only, a complete
// bracketed message, a $n=value setting, a complete status report or the help banner. The transfer
// kind is a message asking for a package, apart from other [MSG:...] lines.
void TestDeviceText::replyKinds_data()
{
    using K = GrblReply::Kind;
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::newRow("ok") << "ok\r\n" << int(K::Ok);
    QTest::newRow("error") << "error:20\r\n" << int(K::Error);
    QTest::newRow("transfer") << "[MSG:msg@printing ask package]\r\n" << int(K::Transfer);
    QTest::newRow("message") << "[MSG:Pgm End]\r\n" << int(K::Message);
    QTest::newRow("alarm") << "ALARM:1\r\n" << int(K::Alarm);
    QTest::newRow("setting") << "$110=6000.000\r\n" << int(K::Setting);
    QTest::newRow("status") << "<Idle|MPos:1.000,2.000,0.000|FS:0,0>\r\n" << int(K::Status);
    QTest::newRow("banner") << "Grbl 1.1h ['$' for help]\r\n" << int(K::HelpBanner);
    // A leading space is enough to leave ok unrecognised, and bytes outside ASCII fall to Other.
    QTest::newRow("ok not at start") << " ok\r\n" << int(K::Other);
    QTest::newRow("garbage") << QString::fromLatin1("\xff\xfe\x01zz\r\n") << int(K::Other);
    // Only whole replies count: noise that merely begins like one does not.
    QTest::newRow("ok with more") << "okay\r\n" << int(K::Other);
    QTest::newRow("error without code") << "error:\r\n" << int(K::Other);
    QTest::newRow("error with letters") << "error:2x\r\n" << int(K::Other);
    QTest::newRow("alarm without code") << "ALARM:\r\n" << int(K::Other);
    QTest::newRow("half a status") << "<Idle|MPos:1.000,2.000\r\n" << int(K::Other);
    QTest::newRow("half a message") << "[MSG:Pgm\r\n" << int(K::Other);
    QTest::newRow("dollar noise") << "$$$\r\n" << int(K::Other);
    // Trailing sections such as Ov: after FS: still make a status report.
    QTest::newRow("status with overrides") << "<Run|MPos:1.000,2.000,0.000|FS:0,0|Ov:120,100,85>\r\n" << int(K::Status);
}

void TestDeviceText::replyKinds()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QCOMPARE(int(GrblReply::classify(line)), kind);
}

void TestDeviceText::overrideSteps_data()
{
    // From 100 % by tens and ones, after the reset to 100 %; the controller
    // takes 10 to 200 % only.
    QTest::addColumn<bool>("feed");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("feed 100") << true << 100.0 << QByteArray("\x90");
    // Traced: 123 is the reset byte, two steps of ten up and three of one up; 88 is the reset, one
    // ten down and two ones down; power 85 is the reset, one ten down and five ones down; 130.4
    // counts as 130, three tens up.
    QTest::newRow("feed 123") << true << 123.0 << QByteArray("\x90\x91\x91\x93\x93\x93");
    QTest::newRow("feed 88") << true << 88.0 << QByteArray("\x90\x92\x94\x94");
    QTest::newRow("power 85") << false << 85.0 << QByteArray("\x99\x9b\x9d\x9d\x9d\x9d\x9d");
    QTest::newRow("power 130.4") << false << 130.4 << QByteArray("\x99\x9a\x9a\x9a");
    // Targets outside 10 to 200 % are clamped first: 3 % becomes 10 %, nine tens down, and 500 %
    // becomes 200 %, ten tens up.
    QTest::newRow("feed below 10") << true << 3.0 << QByteArray("\x90") + QByteArray(9, '\x92');
    QTest::newRow("power above 200") << false << 500.0 << QByteArray("\x99") + QByteArray(10, '\x9a');
}

void TestDeviceText::overrideSteps()
{
    QFETCH(bool, feed);
    QFETCH(double, percent);
    QFETCH(QByteArray, bytes);
    QCOMPARE(GrblCommand::overrideBytes(feed, percent), bytes);
}

// versionAfter reads the dotted version after the tag up to a comma or the closing bracket; an
// empty or non-numeric version gives a null version whose text is empty.
void TestDeviceText::versions_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("version");
    QTest::newRow("firmware") << "[VER:0.1.4,kx2020]" << "VER:" << "0.1.4";
    QTest::newRow("no comma") << "[VER:0.2.2]" << "VER:" << "0.2.2";
    QTest::newRow("hardware") << "[HARDVER:3.0.0]\r\n" << "HARDVER:" << "3.0.0";
    QTest::newRow("empty") << "[VER:]" << "VER:" << "";
    QTest::newRow("garbage") << "[VER:abc,1]" << "VER:" << "";
}

void TestDeviceText::versions()
{
    QFETCH(QString, line);
    QFETCH(QString, tag);
    QFETCH(QString, version);
    QCOMPARE(GrblReply::versionAfter(line, tag).toString(), version);
}

// The buffer size is the third comma-separated number of an OPT line, read as an int; fewer than
// three numbers, or one too large for an int, makes the call return false.
void TestDeviceText::bufferSizeOfOptionLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("size");
    QTest::newRow("1024") << "[OPT:V,15,1024]\r\n" << true << 1024;
    QTest::newRow("1023") << "[OPT:V,15,1023]\r\n" << true << 1023;
    QTest::newRow("stock grbl") << "[OPT:V,15,128]\r\n" << true << 128;
    QTest::newRow("one number") << "[OPT:V,15]\r\n" << false << 0;
    QTest::newRow("no numbers") << "[OPT:]\r\n" << false << 0;
    QTest::newRow("huge") << "[OPT:V,15,99999999999]\r\n" << false << 0;
}

void TestDeviceText::bufferSizeOfOptionLine()
{
    QFETCH(QString, line);
    QFETCH(bool, read);
    QFETCH(int, size);
    int found = 0;
    QCOMPARE(GrblReply::optBufferSize(line, &found), read);
    if (read)
        QCOMPARE(found, size);
}

// settingLine accepts only $<number>=<value> followed by the line end: trailing text, a missing
// value or the jog echo $J= all return false.
void TestDeviceText::settingLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("value");
    QTest::newRow("rate") << "$110=6000.000\r\n" << true << 110 << 6000.0;
    QTest::newRow("mask") << "$3=2\r\n" << true << 3 << 2.0;
    QTest::newRow("third number") << "$110=6000.000 (x 1)\r\n" << false << 0 << 0.0;
    QTest::newRow("no value") << "$110=\r\n" << false << 0 << 0.0;
    QTest::newRow("jog echo") << "$J=G21G91X0Y-5F16000\r\n" << false << 0 << 0.0;
}

void TestDeviceText::settingLines()
{
    QFETCH(QString, line);
    QFETCH(bool, read);
    QFETCH(int, number);
    QFETCH(double, value);
    int n = 0;
    double v = 0;
    QCOMPARE(GrblReply::settingLine(line, &n, &v), read);
    if (read) {
        QCOMPARE(n, number);
        QCOMPARE(v, value);
    }
}

// statusPosition takes the first two numbers of the whole report, so with a Hold:0 state the 0
// becomes x and the first machine coordinate y; with fewer than two numbers it returns false.
void TestDeviceText::statusPositionTakesFirstTwoNumbers()
{
    QString x;
    QString y;
    QVERIFY(GrblReply::statusPosition("<Hold:0|MPos:10.000,20.000,0.000>", &x, &y));
    QCOMPARE(x, QString("0"));
    QCOMPARE(y, QString("10.000"));
    QVERIFY(!GrblReply::statusPosition("<Idle|MPos:>", &x, &y));
}

// statusWorkPosition returns WPos as it is, otherwise MPos less the work offset. A WCO field in
// the same report replaces the kept offset before the subtraction; without one the offset is left
// unchanged.
void TestDeviceText::workPositionFromStatus_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QPointF>("offsetBefore");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPointF>("work");
    QTest::addColumn<QPointF>("offsetAfter");
    const QPointF kept(10, 5);
    QTest::newRow("work position given") << "<Idle|WPos:1.500,2.500,0.000|FS:0,0>" << kept << true
                                         << QPointF(1.5, 2.5) << kept;
    // With the kept offset (10, 5): 20 − 10 = 10 and 20 − 5 = 15.
    QTest::newRow("machine position less the kept offset") << "<Idle|MPos:20.000,20.000,0.000|FS:0,0>" << kept
                                                           << true << QPointF(10, 15) << kept;
    // WCO replaces the offset first: 20 − 5 = 15 and 20 − (−5) = 25, and the new offset is left in
    // the caller's variable.
    QTest::newRow("offset in the same report")
        << "<Idle|MPos:20.000,20.000,0.000|FS:0,0|WCO:5.000,-5.000,0.000>" << kept << true << QPointF(15, 25)
        << QPointF(5, -5);
    // Unlike statusPosition, the number after Hold: is not read as a coordinate here.
    QTest::newRow("sub-state number is not a coordinate")
        << "<Hold:0|MPos:10.000,20.000,0.000>" << QPointF() << true << QPointF(10, 20) << QPointF();
    QTest::newRow("no position") << "<Idle|FS:0,0>" << kept << false << QPointF() << kept;
    // A damaged coordinate fails the whole report and leaves the offset as it was.
    QTest::newRow("damaged numbers") << "<Idle|MPos:1x,2,0>" << kept << false << QPointF() << kept;
}

void TestDeviceText::workPositionFromStatus()
{
    QFETCH(QString, report);
    QFETCH(QPointF, offsetBefore);
    QFETCH(bool, found);
    QFETCH(QPointF, work);
    QFETCH(QPointF, offsetAfter);
    QPointF offset = offsetBefore;
    QPointF position;
    QCOMPARE(GrblReply::statusWorkPosition(report, &offset, &position), found);
    if (found)
        QCOMPARE(position, work);
    QCOMPARE(offset, offsetAfter);
}

// isCoolantLine is true only for a lone M7, M8 or M9 word; lower case, inner spaces and leading
// zeros are allowed, but another word on the line, M80 or another M code give false.
void TestDeviceText::coolantLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("coolant");
    QTest::newRow("M8") << QByteArray("M8\n") << true;
    QTest::newRow("M09") << QByteArray("M09\n") << true;
    QTest::newRow("m 7 spaced") << QByteArray(" m 7 \n") << true;
    QTest::newRow("with a move") << QByteArray("M8 G1X5\n") << false;
    QTest::newRow("M80") << QByteArray("M80\n") << false;
    QTest::newRow("spindle") << QByteArray("M4\n") << false;
}

void TestDeviceText::coolantLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, coolant);
    QCOMPARE(GcodeFile::isCoolantLine(line), coolant);
}

// hardwareLineOf finds a hardware version by exact equality and returns null for anything not
// listed. Versions 3.0.0 and 4.0.0 use package mode and share newest firmware 0.2.2; 1.0.0 and
// 2.0.0 do not.
void TestDeviceText::hardwareLinesMatchExactly_data()
{
    QTest::addColumn<QString>("hardware");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("packageMode");
    QTest::addColumn<QString>("newest");
    QTest::newRow("1.0.0") << "1.0.0" << true << false << "0.1.5";
    QTest::newRow("2.0.0") << "2.0.0" << true << false << "0.1.6";
    QTest::newRow("3.0.0") << "3.0.0" << true << true << "0.2.2";
    QTest::newRow("4.0.0") << "4.0.0" << true << true << "0.2.2";
    // QVersionNumber keeps the segment count, so 1.0 is not equal to 1.0.0 and finds no row.
    QTest::newRow("1.0 is not 1.0.0") << "1.0" << false << false << "";
    QTest::newRow("5.0.0") << "5.0.0" << false << false << "";
}

void TestDeviceText::hardwareLinesMatchExactly()
{
    QFETCH(QString, hardware);
    QFETCH(bool, known);
    QFETCH(bool, packageMode);
    QFETCH(QString, newest);
    const HardwareLine *row = hardwareLineOf(QVersionNumber::fromString(hardware));
    QCOMPARE(row != nullptr, known);
    if (row) {
        QCOMPARE(row->packageMode, packageMode);
        QCOMPARE(QString(row->newestFirmware), newest);
    }
}

// apply stores a setting's value and, for those the panel shows, adds one update of panel code and
// value. Maximum rates are divided by their axis's steps per mm, 6000 / 80 = 75 and 8000 / 80 =
// 100; accelerations, travels and the direction mask pass unchanged.
void TestDeviceText::settingsFromControllerReachPanel_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("panel");
    QTest::addColumn<double>("panelValue");
    QTest::newRow("max rate x") << 110 << 6000.0 << int(PanelMaxSpeedX) << 75.0;
    QTest::newRow("max rate y") << 111 << 8000.0 << int(PanelMaxSpeedY) << 100.0;
    QTest::newRow("acc x") << 120 << 500.0 << int(PanelAccX) << 500.0;
    QTest::newRow("acc y") << 121 << 600.0 << int(PanelAccY) << 600.0;
    QTest::newRow("travel x") << 130 << 400.0 << int(PanelWorkWidth) << 400.0;
    QTest::newRow("travel y") << 131 << 300.0 << int(PanelWorkHeight) << 300.0;
    QTest::newRow("direction") << 3 << 2.0 << int(PanelDirection) << 2.0;
    // In the panel column -1 means stored but shown nowhere, apply returning true with no update,
    // and -2 means an unknown number, for which apply returns false.
    QTest::newRow("stored only") << 0 << 10.0 << -1 << 0.0;
    QTest::newRow("unknown") << 7 << 1.0 << -2 << 0.0;
}

void TestDeviceText::settingsFromControllerReachPanel()
{
    QFETCH(int, number);
    QFETCH(double, value);
    QFETCH(int, panel);
    QFETCH(double, panelValue);
    GrblMachineSettings settings;
    // Steps per mm are set first because the rate conversion divides by them.
    settings.grbl_steps_per_mmX = 80;
    settings.grbl_steps_per_mmY = 80;
    QList<QPair<int, double>> updates;
    QCOMPARE(settings.apply(number, value, &updates), panel != -2);
    if (panel >= 0) {
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.first().first, panel);
        QCOMPARE(updates.first().second, panelValue);
    } else {
        QVERIFY(updates.isEmpty());
    }
}

void TestDeviceText::storedSettingsRoundTrip()
{
    QSettings settings("lumacraft", "controlApp");
    settings.beginGroup("lowerGrbl");
    GrblMachineSettings fresh;
    // A value no default has, so the checks below prove read overwrote it.
    fresh.grbl_max_rateX = 1;
    fresh.read(settings); // nothing stored: the indexed defaults
    QCOMPARE(fresh.grbl_max_rateX, 20000.0);
    QCOMPARE(fresh.grbl_dir_invert_mask, 3);
    QCOMPARE(fresh.grbl_arc_tolerance, 0.002);

    // Integer settings truncate toward zero.
    QVERIFY(fresh.apply(23, -2.7, nullptr));
    QCOMPARE(fresh.grbl_homing_dir_mask, -2);
    // Setting 100 lands in grbl_steps_per_mmX, as the read-back shows, and keeps its fraction.
    fresh.apply(100, 87.5, nullptr);
    fresh.write(settings);
    settings.sync();

    GrblMachineSettings readBack;
    readBack.read(settings);
    QCOMPARE(readBack.grbl_homing_dir_mask, -2);
    QCOMPARE(readBack.grbl_steps_per_mmX, 87.5);
    // The mask is stored as an int, so its type survives the round trip.
    QCOMPARE(settings.value("grbl_homing_dir_mask").type(), QVariant::Int);
    settings.endGroup();
}

// CharacterCounter keeps a byte budget and a queue of taken lengths: take succeeds only if one
// byte stays free afterwards, and each recoverOnce returns the oldest length. Traced: after
// reset(10), taking 4 and 5 leaves 1; recovering gives back 4, then 5, reaching 10.
void TestDeviceText::counterKeepsBudget()
{
    CharacterCounter counter;
    QVERIFY(!counter.take("x")); // nothing known yet: nothing fits
    counter.reset(10);
    QVERIFY(counter.take("xxxx"));
    QVERIFY(counter.take("xxxxx"));
    QVERIFY(!counter.take("x")); // one byte must stay free
    QCOMPARE(counter.available(), 1);
    QVERIFY(counter.recoverOnce());
    QCOMPARE(counter.available(), 5);
    QVERIFY(counter.recoverOnce());
    QVERIFY(!counter.recoverOnce()); // a stray "ok" frees nothing
    QCOMPARE(counter.available(), 10);
}

// takePart moves whole lines from the queue into a part until its text reaches
// JobPackage::PackageMinimumText, 153 600 by these rows; the last part holds what remains.
void TestDeviceText::packagesHoldWholeLinesAndDecompress_data()
{
    QTest::addColumn<int>("lineLength"); // with its line feed
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("partLines");
    // 250 lines of 1600 characters, 400 000 in all: 96 lines reach 153 600
    // exactly, so three parts of 96, 96 and 58 lines.
    QTest::newRow("exact boundary") << 1600 << 250 << QList<int>{96, 96, 58};
    // 95 lines of 1601 stay below the minimum, the 96th passes it.
    QTest::newRow("past the boundary") << 1601 << 250 << QList<int>{96, 96, 58};
    QTest::newRow("one short part") << 100 << 10 << QList<int>{10};
    // 97 lines fill one 96-line part and leave a single line for the last part.
    QTest::newRow("last part of one line") << 1600 << 97 << QList<int>{96, 1};
}

void TestDeviceText::packagesHoldWholeLinesAndDecompress()
{
    QFETCH(int, lineLength);
    QFETCH(int, lines);
    QFETCH(QList<int>, partLines);
    QList<QByteArray> text;
    QByteArray expectedText;
    // Each line is G1X and its index padded with zeros to lineLength − 1 characters plus a line
    // feed, so all lines are equally long yet differ.
    for (int i = 0; i < lines; ++i) {
        QByteArray line = "G1X" + QByteArray::number(i);
        line += QByteArray(lineLength - line.size() - 1, '0') + '\n';
        text.append(line);
        expectedText += line;
    }
    JobQueue queue;
    queue.setLines(text, {});

    QByteArray received;
    QList<int> parts;
    JobPackage::Part part;
    while (JobPackage::takePart(&queue, &part)) {
        parts.append(part.records);
        // Whole lines, at least the minimum except the last part, and never
        // a line more than needed.
        QCOMPARE(part.uncompressedSize, part.records * lineLength);
        // The minimum is checked only on parts that leave lines behind: such a part reaches it,
        // and the same part without its last line would not.
        if (!queue.isEmpty()) {
            QVERIFY(part.uncompressedSize >= JobPackage::PackageMinimumText);
            QVERIFY(part.uncompressedSize - lineLength < JobPackage::PackageMinimumText);
        }
        // uncompressedSize is both the expected length and the buffer size given to zlib's
        // uncompress, which must fill it exactly.
        QByteArray unpacked(part.uncompressedSize, '\0');
        uLongf length = uLongf(unpacked.size());
        QCOMPARE(uncompress(reinterpret_cast<Bytef *>(unpacked.data()), &length,
                            reinterpret_cast<const Bytef *>(part.payload.constData()), uLong(part.payload.size())),
                 Z_OK);
        QCOMPARE(int(length), part.uncompressedSize);
        // RFC 1950 header at the default level.
        QCOMPARE(quint8(part.payload.at(0)), quint8(0x78));
        QCOMPARE(quint8(part.payload.at(1)), quint8(0x9c));
        received += unpacked;
    }
    QCOMPARE(parts, partLines);
    // The unpacked parts joined must equal the original text, so no line is split, lost or
    // repeated across parts.
    QVERIFY(received == expectedText);
    QVERIFY(queue.isEmpty());
    QVERIFY(!JobPackage::takePart(&queue, &part));
}

// With a 1024-byte buffer the rules refill once 300 bytes are free and let a line in only if 100
// bytes stay free after it: 400 − 300 = 100 fits, 400 − 301 = 99 does not; likewise 924 and 925
// against 1024.
void TestDeviceText::streamRulesKeepReserveAndThreshold_data()
{
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("refill");
    QTest::addColumn<bool>("fits");
    QTest::newRow("299 free: no refill") << 299 << 20 << false << true;
    QTest::newRow("300 free: refill") << 300 << 20 << true << true;
    QTest::newRow("line leaves exactly the reserve") << 400 << 300 << true << true;
    QTest::newRow("line would eat into the reserve") << 400 << 301 << true << false;
    QTest::newRow("full buffer") << 1024 << 924 << true << true;
    QTest::newRow("full buffer, one more") << 1024 << 925 << true << false;
}

void TestDeviceText::streamRulesKeepReserveAndThreshold()
{
    QFETCH(int, available);
    QFETCH(int, length);
    QFETCH(bool, refill);
    QFETCH(bool, fits);
    const StreamRules rules = StreamRules::forBuffer(1024, false);
    QCOMPARE(rules.mayRefill(available), refill);
    QCOMPARE(rules.lineFits(available, length), fits);
    // A maker's board keeps the same rules in standard mode; a stock board
    // streams into its whole buffer, always leaving one byte free.
    QCOMPARE(StreamRules::forBuffer(2048, true).lineFits(available, length), fits);
    // With 128 and true, refill is allowed with one free byte, and a line fits while shorter than
    // the free space: 127 of 128 fits, 128 does not.
    const StreamRules stock = StreamRules::forBuffer(128, true);
    QVERIFY(stock.mayRefill(1));
    QVERIFY(stock.lineFits(128, 127));
    QVERIFY(!stock.lineFits(128, 128));
}

// An empty report list selects the computed check below instead of an exact list; with 4 lines
// every line reports its 25 % share.
void TestDeviceText::progressSteps_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<double>>("reports");
    QTest::newRow("under a hundred: every line") << 4 << QList<double>{25, 50, 75, 100};
    QTest::newRow("a hundredth per step") << 300 << QList<double>{};
    QTest::newRow("uneven: last line reported") << 250 << QList<double>{};
}

void TestDeviceText::progressSteps()
{
    QFETCH(int, total);
    QFETCH(QList<double>, reports);
    ProgressSteps steps;
    steps.start(total);
    QList<double> seen;
    for (int i = 0; i < total; ++i) {
        double percent = -1;
        if (steps.advance(1, &percent))
            seen.append(percent);
    }
    // The early return matters: below 100 lines the step would be zero and the division by it
    // would fail.
    if (!reports.isEmpty()) {
        QCOMPARE(seen, reports);
        return;
    }
    // total / 100 lines per step (truncated), and the last line always.
    const int step = total / 100;
    // Traced: 300 lines give a step of 3 and 100 reports, the first at 1 %; 250 lines give a step
    // of 2 and 125 reports, the first at 0.8 %.
    QCOMPARE(seen.size(), total / step + (total % step ? 1 : 0));
    QCOMPARE(seen.first(), double(step) / total * 100.0);
    QCOMPARE(seen.last(), 100.0);
    double dummy = 0;
    QVERIFY(!steps.advance(0, &dummy));
}

// The announcement is one $@file@ line naming part<n>.gzip with the compressed and uncompressed
// sizes, ended by a line feed.
void TestDeviceText::announcementText()
{
    QCOMPARE(JobPackage::announcement(1, 21034, 153650),
             QByteArray("$@file@name=part1.gzip@size=21034@uncompress_size=153650\n"));
}

// read keeps each line as written except comments and surrounding whitespace, ends each kept line
// with one line feed and records its 1-based source line. hasProgramEnd is set when a line holds
// an M2, M02 or M30 word.
void TestDeviceText::gcodeFileLinesGoAsWritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("sent");   // the lines sent, joined
    QTest::addColumn<QList<int>>("sources"); // their line numbers in the file
    QTest::addColumn<bool>("programEnd");
    QTest::newRow("program's own job") << QByteArray("G00\nG1X10.0000Y20.0000S500.0000F3000.0000\nM2\n")
                                       << QByteArray("G00\nG1X10.0000Y20.0000S500.0000F3000.0000\nM2\n")
                                       << QList<int>{1, 2, 3} << true;
    // Semicolon and parenthesised comments, blank lines and a lone % are dropped, CR LF becomes
    // LF, and the source numbers 3, 4 and 7 skip what was dropped.
    QTest::newRow("comments and blanks") << QByteArray("; header\n\nG21 (mm)\n  G90 ; absolute  \n(only)\r\n%\nM30\n")
                                         << QByteArray("G21\nG90\nM30\n") << QList<int>{3, 4, 7} << true;
    QTest::newRow("arcs, dwell, Z, number formats")
        << QByteArray("G2 X10 Y.5 I-5 J+0.25 F600\r\nG4 P0.5\nG0 Z-1.\ng1x1y2\n")
        << QByteArray("G2 X10 Y.5 I-5 J+0.25 F600\nG4 P0.5\nG0 Z-1.\ng1x1y2\n") << QList<int>{1, 2, 3, 4} << false;
    // An unclosed parenthesis drops only the rest of its own line; the next line is read normally.
    QTest::newRow("unclosed comment runs to the end") << QByteArray("G1 X1 (note\nG1 X2\n")
                                                      << QByteArray("G1 X1\nG1 X2\n") << QList<int>{1, 2} << false;
    QTest::newRow("no final line feed") << QByteArray("G1 X1\nM02") << QByteArray("G1 X1\nM02\n")
                                        << QList<int>{1, 2} << true;
    // Goes as written: the controller answers an unknown command itself.
    QTest::newRow("huge G number") << QByteArray("G99999999999999999999\nM99999999999999999999\n")
                                   << QByteArray("G99999999999999999999\nM99999999999999999999\n")
                                   << QList<int>{1, 2} << false;
    // M20, M300 and M3.0 are not the end words M2 and M30.
    QTest::newRow("M20 and M300 end nothing") << QByteArray("M20\nM300\nM3.0\n") << QByteArray("M20\nM300\nM3.0\n")
                                              << QList<int>{1, 2, 3} << false;
    QTest::newRow("end among other words") << QByteArray("M5 M30\n") << QByteArray("M5 M30\n") << QList<int>{1}
                                           << true;
}

void TestDeviceText::gcodeFileLinesGoAsWritten()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, sent);
    QFETCH(QList<int>, sources);
    QFETCH(bool, programEnd);
    const GcodeFile::Content content = GcodeFile::read(file);
    QVERIFY2(content.usable, qPrintable(content.diagnostics.join('\n')));
    QCOMPARE(content.lines.join(), sent);
    QCOMPARE(content.sourceLines, sources);
    QCOMPARE(content.hasProgramEnd, programEnd);
}

// Rows where read refuses the whole file: the first diagnostic names the line and problem, and no
// lines come back.
void TestDeviceText::gcodeFileRefusesWhatCannotBeSent_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("diagnostic");
    QTest::newRow("feed hold outside a comment") << QByteArray("G1 X1\nG1 X2 !\n") << "line 2: '!'";
    QTest::newRow("status query") << QByteArray("G1 X1?\n") << "line 1: '?'";
    QTest::newRow("resume") << QByteArray("~\n") << "line 1: '~'";
    QTest::newRow("soft reset byte") << QByteArray("G1\x18X1\n") << "line 1: byte 0x18";
    QTest::newRow("binary") << QByteArray("G1 X1\n\x89PNG\n") << "line 2: byte 0x89";
    // 304 counts the characters without the line feed: four for G1 X plus 300 digits.
    QTest::newRow("overlong line") << QByteArray("G1 X" + QByteArray(300, '1') + "\n") << "line 1: 304 characters";
    // Empty files and those with only comments or blanks get a file-wide message instead of a line
    // number.
    QTest::newRow("only comments") << QByteArray("; nothing\n(at all)\n\n") << "no G-code lines";
    QTest::newRow("empty") << QByteArray() << "no G-code lines";
}

void TestDeviceText::gcodeFileRefusesWhatCannotBeSent()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, diagnostic);
    const GcodeFile::Content content = GcodeFile::read(file);
    QVERIFY(!content.usable);
    QVERIFY(content.lines.isEmpty());
    QVERIFY(!content.diagnostics.isEmpty());
    // Only the start of the first diagnostic is compared; later diagnostics are not checked.
    QVERIFY2(content.diagnostics.first().startsWith(diagnostic), qPrintable(content.diagnostics.first()));
}

// isFanLine is true only for a lone M106 or M107 word, so the fan line from openLaser, which also
// carries a move, is not one.
void TestDeviceText::fanLinesAndCodes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("fan");
    QTest::newRow("M106") << QByteArray("M106\n") << true;
    QTest::newRow("m107 spaced") << QByteArray(" m 107 \n") << true;
    QTest::newRow("pointer line keeps its move") << QByteArray("M106 G1F100 S0\n") << false;
    QTest::newRow("M1060") << QByteArray("M1060\n") << false;
    QTest::newRow("huge") << QByteArray("M99999999999999999106\n") << false;
}

void TestDeviceText::fanLinesAndCodes()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, fan);
    QCOMPARE(GcodeFile::isFanLine(line), fan);
    // replyCode reads the number after error: or ALARM:, with or without the line end, and gives
    // -1 when it is missing or too large.
    QCOMPARE(GrblCodes::replyCode("error:20\r\n"), 20);
    QCOMPARE(GrblCodes::replyCode("ALARM:9"), 9);
    QCOMPARE(GrblCodes::replyCode("error:99999999999999999999"), -1);
    QCOMPARE(GrblCodes::replyCode("error:"), -1);
    // Meanings are fixed texts per code; an unknown code such as -1 gives unknown error.
    QCOMPARE(GrblCodes::errorMeaning(5), QString("homing is not enabled in the settings"));
    QCOMPARE(GrblCodes::alarmMeaning(9), QString("homing failed: limit switch not found within the search distance"));
    QCOMPARE(GrblCodes::errorMeaning(-1), QString("unknown error"));
}

SCRIBO_TEST_CORE_MAIN(TestDeviceText)
#include "test_devicetext.moc"
