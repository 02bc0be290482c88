/*
 * Draws a text progress bar and writes it to the debug output stream.
 */
#include "common/ProgressBar.h"

#include "platform/core/KorDebug.h"

#include <QTextStream>

namespace ZUN::CLI {

namespace {
constexpr int BarCells = 50;
}

QString ProgressBar::text(int percent) {
    // Only the bar is clamped: 120 fills all 50 cells, but the number still reads 120.
    const int shown = qBound(0, percent, 100);
    // Adding 0.5 rounds to the nearest cell: 33 percent gives 16.5, so 17 cells.
    const int filled = static_cast<int>(shown * BarCells / 100.0 + 0.5);
    return QStringLiteral("[") + QString(filled, QLatin1Char('#')) +
           QString(BarCells - filled, QLatin1Char(' ')) + QStringLiteral("] ") + QString::number(percent) +
           QStringLiteral(" %\r");
}

void ProgressBar::print(int percent) {
    QTextStream& console = KOR::KorDebug("").output();
    console << text(percent);
    console.flush();
}

} // namespace ZUN::CLI
