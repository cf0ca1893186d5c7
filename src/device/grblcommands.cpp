/*
 * Builds the byte strings the device link writes: laser pointer lines, jogs, machine settings,
 * tool commands, the frame program and real-time override sequences. The line commands end with
 * '\n', while the override bytes have none. Numbers go through number(), so they share one
 * six-significant-digit form.
 */
#include "device/grblcommands.h"
#include "common/designunits.h"

#include "device/panelmessage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace GrblCommand {

QByteArray number(double value)
{
    // Format 'g' with precision 6 switches to exponent form for large values, so 1234567 becomes
    // "1.23457e+06".
    return QByteArray::number(value, 'g', 6);
}

QList<QByteArray> openLaser(double percent, double maxLaserPowerValue)
{
    QList<QByteArray> lines;
    // Above 6 % the fan line also sets power 0 before the M3 line sets the real power; 50 % of
    // 1000 gives S500.
    lines.append(percent > 6 ? QByteArrayLiteral("M106 G1F100 S0\n") : QByteArrayLiteral("M107\n"));
    lines.append("M3 G1F100 S" + number(percent * 0.01 * maxLaserPowerValue) + '\n');
    return lines;
}

QList<QByteArray> closeLaser()
{
    return {QByteArrayLiteral("S0 G0 M5\n"), QByteArrayLiteral("M107\n")};
}

QByteArray move(double speed, double distance, int direction, double feedFactor)
{
    const QByteArray feed = number(speed * feedFactor);
    switch (direction) {
    case 1:
        // Direction 1 jogs toward negative Y and 3 toward negative X; G91 makes each jog relative
        // to where the head stands.
        return "$J=G21G91X0Y" + number(-distance) + 'F' + feed + '\n';
    case 2:
        return "$J=G21G91X0Y" + number(distance) + 'F' + feed + '\n';
    case 3:
        return "$J=G21G91X" + number(-distance) + "Y0F" + feed + '\n';
    case 4:
        return "$J=G21G91X" + number(distance) + "Y0F" + feed + '\n';
    default:
        return QByteArray();
    }
}

QByteArray setPosition(double speed, double x, double y, double feedFactor)
{
    return "$J=G21G90X" + number(x) + 'Y' + number(y) + 'F' + number(speed * feedFactor) + '\n';
}

QByteArray runParameter(const QString &text, double rateFactorX, double rateFactorY)
{
    const QStringList numbers = getNumbersFromStr(text);
    if (numbers.isEmpty())
        return QByteArray();
    bool isNumber = false;
    const double value = numbers.first().toDouble(&isNumber);
    if (!isNumber)
        return QByteArray();
    // n keeps the number as written for settings passed through unscaled, while speeds are
    // rescaled and reformatted; "speedX100" with rateFactorX 60 gives "$110=6000".
    const QByteArray n = numbers.first().toLatin1();

    // Names are tested in this order and the first one contained in the text wins.
    if (text.contains(QLatin1String("workWidth")))
        return "$130=" + n + '\n';
    if (text.contains(QLatin1String("workHeight")))
        return "$131=" + n + '\n';
    if (text.contains(QLatin1String("speedX")))
        return "$110=" + number(value * rateFactorX) + '\n';
    if (text.contains(QLatin1String("speedY")))
        return "$111=" + number(value * rateFactorY) + '\n';
    if (text.contains(QLatin1String("accX")))
        return "$120=" + n + '\n';
    if (text.contains(QLatin1String("accY")))
        return "$121=" + n + '\n';
    if (text.contains(QLatin1String("direction")))
        return "$3=" + n + '\n';
    return QByteArray();
}

QByteArray locTool(int n)
{
    return "$@LOC=" + QByteArray::number(n) + '\n';
}

QByteArray stepEx(int n)
{
    return "$@STEX=" + QByteArray::number(n) + '\n';
}

QList<QByteArray> frameProgram(const QRectF &bound, double moveSpeed, double feedFactor, const QPointF *returnTo)
{
    const QByteArray feed = number(moveSpeed * feedFactor);
    // Bounds are scaled from design units to millimetres, so a left edge of 125 units becomes X10.
    const QByteArray x0 = number(bound.left() * MillimetresPerDesignUnit);
    const QByteArray y0 = number(bound.top() * MillimetresPerDesignUnit);
    const QByteArray x1 = number((bound.left() + bound.width()) * MillimetresPerDesignUnit);
    const QByteArray y1 = number((bound.top() + bound.height()) * MillimetresPerDesignUnit);
    // Travels from (x0,y0) along X, then Y, then back along X and Y to close the rectangle; only
    // the first G1 carries F, which later lines reuse modally.
    QList<QByteArray> program{
        QByteArrayLiteral("G00 G17 G40 G21 G54\n"),
        QByteArrayLiteral("G90\n"),
        "G0X" + x0 + 'Y' + y0 + '\n',
        "G1X" + x1 + 'F' + feed + '\n',
        "G1Y" + y1 + '\n',
        "G1X" + x0 + '\n',
        "G1Y" + y0 + '\n',
        QByteArrayLiteral("G0\n"),
        QByteArrayLiteral("G90\n"),
    };
    // returnTo is already in millimetres, so it is written unscaled.
    if (returnTo)
        program.append("G0X" + number(returnTo->x()) + 'Y' + number(returnTo->y()) + '\n');
    return program;
}

QByteArray overrideBytes(bool feed, double percent)
{
    // A NaN or infinite percent counts as 100; rounding comes before clamping, so 250 becomes 200
    // and 9.4 becomes 10.
    const int target = std::clamp(int(std::lround(std::isfinite(percent) ? percent : 100.0)), 10, 200);
    const char reset = feed ? char(0x90) : char(0x99);
    const char plusTen = feed ? char(0x91) : char(0x9A);
    const char minusTen = feed ? char(0x92) : char(0x9B);
    const char plusOne = feed ? char(0x93) : char(0x9C);
    const char minusOne = feed ? char(0x94) : char(0x9D);
    // Starting from the reset byte makes the result independent of the controller's current
    // override. For 73 the change is -27, giving the reset, two minusTen and seven minusOne bytes,
    // ten in all; 100 gives the reset byte alone.
    QByteArray bytes(1, reset);
    const int change = target - 100;
    const int tens = std::abs(change) / 10;
    const int ones = std::abs(change) % 10;
    bytes.append(QByteArray(tens, change > 0 ? plusTen : minusTen));
    bytes.append(QByteArray(ones, change > 0 ? plusOne : minusOne));
    return bytes;
}

} // namespace GrblCommand
